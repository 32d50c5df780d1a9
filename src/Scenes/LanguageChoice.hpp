#pragma once

namespace Vellum::Platform {
class Engine;
class SceneObject;
}  // namespace Vellum::Platform

namespace Vellum::Scenes {

// A row of two buttons that switch the game's language ("LanguageChoicezhTW" 繁體中文,
// "LanguageChoiceenUS" English), centred on `parent`; the chosen one shows pressed.
Platform::SceneObject& buildLanguageChoice(Platform::Engine& engine, Platform::SceneObject& parent);

// The sign-in screen's language button "LanguageButton" (top right of `screen`), so a first
// session can be played in either language: it opens "LanguagePanel" over `canvas` with the
// same choice as Settings; choosing a language stores it and closes the panel, and
// "CloseLanguagePanelButton" closes it unchanged.
Platform::SceneObject& buildLanguageButton(Platform::Engine& engine, Platform::SceneObject& screen,
                                           Platform::SceneObject& canvas);

}  // namespace Vellum::Scenes
