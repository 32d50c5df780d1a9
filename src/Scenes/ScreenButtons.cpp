/*
 * Builds two picture buttons: one pinned to a screen's top left corner that finishes the screen,
 * and one for a side column with a caption on a pill. Both put an Image and a Button on one object
 * and make that image the button's target graphic. The first is wired here, through a navigator on
 * its own object; the second comes back without a listener and does nothing until the caller adds
 * one.
 */
#include "Scenes/ScreenButtons.hpp"

#include "GameFlowSystem/BottomNavigator.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/Widgets.hpp"

namespace Vellum::Scenes {

using namespace Platform;

namespace {

constexpr float kSideButtonSize = 76;

}  // namespace

Button& addBackButton(Engine& engine, SceneObject& canvasRoot, const std::string& name) {
    (void)engine;
    // The top left corner of every screen.
    SceneObject& corner = Widgets::pinned(canvasRoot, name, Widgets::Anchor::TopLeft, {14, -14}, {80, 80});
    auto& image = corner.addComponent<Image>();
    image.spritePath = Widgets::theme(canvasRoot).art("arrow_left.png");
    image.preserveAspect = true;
    Button& button = corner.addComponent<Button>();
    button.targetGraphic = &image;
    auto& navigator = corner.addComponent<GameFlowSystem::BottomNavigator>();
    Ref<GameFlowSystem::BottomNavigator> target(&navigator);
    // The listener holds a Ref and tests it, so a press that arrives once the navigator is gone
    // does nothing.
    button.onClick.AddListener([target] {
        if (target) target->SceneFinish();
    });
    return button;
}

Button& addHomeSideButton(Engine& engine, SceneObject& homeSideButtons, const std::string& name,
                          const std::string& iconPath, LocalText caption) {
    (void)engine;
    // The column places the buttons one under another.
    SceneObject& object = Widgets::element(homeSideButtons, name, {kSideButtonSize, kSideButtonSize});
    auto& image = object.addComponent<Image>();
    image.spritePath = iconPath;
    image.preserveAspect = true;
    Button& button = object.addComponent<Button>();
    button.targetGraphic = &image;
    // A soft pill under the caption keeps it readable over the room's pictures.
    SceneObject& backing = Widgets::pinned(object, "CaptionBacking", Widgets::Anchor::Bottom, {0, -24}, {84, 26});
    auto& pill = backing.addComponent<Image>();
    pill.spritePath = Widgets::theme(object).art(Widgets::theme(object).counterArt);  // part of the button: a tap on it presses it
    // With 6 kept free at each side, the 84 wide pill leaves the caption 72, slightly less than
    // the 76 wide picture.
    SceneObject& line = Widgets::filling(backing, "Line", Widgets::Padding::symmetric(6, 1));
    Text& text = Widgets::lineLabel(line, "Caption", std::move(caption), Widgets::TextStyle::Small);
    text.sceneObject().getComponent<RectTransform>()->stretch();
    text.minFontSize = 11;
    return button;
}

}  // namespace Vellum::Scenes
