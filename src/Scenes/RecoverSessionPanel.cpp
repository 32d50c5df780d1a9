#include "Scenes/RecoverSessionPanel.hpp"

#include "Account/AuthManager.hpp"
#include "Framework/Localization.hpp"
#include "Platform/Engine.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/UiParts.hpp"

#include <nlohmann/json.hpp>

namespace Vellum::Scenes {

using namespace Platform;

namespace {

constexpr Color kButtonInk{0.24f, 0.15f, 0.1f, 1};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kFrameSize{480, 640};

// The sign-in screen is built before the localization table loads: the panel's texts follow
// the player's language from the moment it shows.
Text& translated(Text& text) {
    auto& translation = text.sceneObject().addComponent<TranslatedText>();
    translation.target = &text;
    translation.source = text.text;
    return text;
}

Button& choice(Engine& engine, const char* name, SceneObject& parent, Vec2 position, const char* picture,
               const char* caption) {
    auto& button = Ui::pictureButton(engine, name, parent, kCentre, position, {380, 84}, Ui::uiArt(picture), caption,
                                     28, kButtonInk);
    if (SceneObject* caption = button.sceneObject().findChild("Label")) {
        // Clear of the button's rounded ends, in either language.
        caption->getComponent<RectTransform>()->sizeDelta = {310, 84};
        if (auto* text = caption->getComponent<Text>()) {
            translated(*text);
            text->wrap = false;
            text->fit = TextFit::Shrink;
        }
    }
    return button;
}

}  // namespace

void buildRecoverSessionPanel(Engine& engine, SceneObject& canvas, AuthManager& auth) {
    Ref<AuthManager> manager(&auth);
    SceneObject& panel = Ui::filling(engine, kRecoverSessionPanel, canvas);
    panel.addComponent<Image>().color = {0.2f, 0.14f, 0.1f, 0.45f};
    SceneObject& frame = Ui::element(engine, "Frame", panel, kCentre, {0, 0}, kFrameSize);
    frame.addComponent<Image>().spritePath = Ui::uiArt("panel_frame.png");

    auto& title = Ui::label(engine, "Title", frame, kCentre, {0, 250}, {330, 60}, "登入資料已損毀", 34);
    translated(title);
    title.wrap = false;
    title.fit = TextFit::Shrink;
    auto& intro = Ui::label(engine, kRecoverSessionText, frame, kCentre, {0, 130}, {400, 170},
                            "這台裝置保存的登入資料已損毀，無法自動登入。你的遊戲進度仍保存在這台裝置上。", 24);
    translated(intro).alignment = TextAnchor::MiddleCenter;
    auto& saved = Ui::label(engine, kSavedPlayerText, frame, kCentre, {0, 10}, {400, 60}, "", 26);
    saved.alignment = TextAnchor::MiddleCenter;
    saved.wrap = false;
    saved.fit = TextFit::Shrink;

    auto& keep = choice(engine, kContinueSavedPlayerButton, frame, {0, -90}, "button_primary.png", "以保存的玩家繼續");
    keep.interactable = false;  // until the saved player is known
    keep.onClick.AddListener([manager] {
        if (manager) manager->ContinueSavedPlayer();
    });
    choice(engine, kStartNewPlayerButton, frame, {0, -190}, "button_secondary.png", "開始新玩家")
        .onClick.AddListener([manager] {
            if (manager) manager->StartNewPlayer();
        });
    auto& note = Ui::label(engine, "KeptAsideNote", frame, kCentre, {0, -262}, {400, 40},
                           "損毀的檔案會保留下來，不會刪除。", 20, {0.45f, 0.36f, 0.3f, 1});
    translated(note).alignment = TextAnchor::MiddleCenter;
    panel.SetActive(false);

    // "sessionRecovery" in the runner's dump: whether the panel is up, the saved player it names.
    Ref<SceneObject> shown(&panel);
    Ref<Text> savedText(&saved);
    Ref<Button> continueButton(&keep);
    stateDump(engine).add("sessionRecovery", [shown, savedText, continueButton] {
        nlohmann::json state{{"shown", shown && shown->activeInHierarchy()},
                             {"savedPlayer", savedText ? savedText->text : std::string()},
                             {"canContinue", continueButton && continueButton->interactable}};
        return state.dump();
    });

    auth.RecoverSessionPanel = &panel;
    auth.SavedPlayerText = &saved;
    auth.ContinueSavedPlayerButton = &keep;
}

}  // namespace Vellum::Scenes
