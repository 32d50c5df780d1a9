#include "Scenes/RecoverSessionPanel.hpp"

#include "Account/AuthManager.hpp"
#include "Framework/LocalizedText.hpp"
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

Button& choice(Engine& engine, const char* name, SceneObject& parent, Vec2 position, const char* picture,
               LocalText caption) {
    auto& button = Ui::pictureButton(engine, name, parent, kCentre, position, {380, 84}, Ui::uiArt(picture),
                                     std::move(caption), 28, kButtonInk);
    if (SceneObject* caption = button.sceneObject().findChild("Label")) {
        // Clear of the button's rounded ends, in either language.
        caption->getComponent<RectTransform>()->sizeDelta = {310, 84};
        if (auto* text = caption->getComponent<Text>()) {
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

    auto& title = Ui::label(engine, "Title", frame, kCentre, {0, 250}, {330, 60}, Key("Recover.Title"), 34);
    title.wrap = false;
    title.fit = TextFit::Shrink;
    auto& intro = Ui::label(engine, kRecoverSessionText, frame, kCentre, {0, 130}, {400, 170},
                            Key("Recover.Explain"), 24);
    intro.alignment = TextAnchor::MiddleCenter;
    auto& saved = Ui::label(engine, kSavedPlayerText, frame, kCentre, {0, 10}, {400, 60}, {}, 26);
    saved.alignment = TextAnchor::MiddleCenter;
    saved.wrap = false;
    saved.fit = TextFit::Shrink;

    auto& keep = choice(engine, kContinueSavedPlayerButton, frame, {0, -90}, "button_primary.png", Key("Recover.ContinueSaved"));
    keep.interactable = false;  // until the saved player is known
    keep.onClick.AddListener([manager] {
        if (manager) manager->ContinueSavedPlayer();
    });
    choice(engine, kStartNewPlayerButton, frame, {0, -190}, "button_secondary.png", Key("Recover.StartNew"))
        .onClick.AddListener([manager] {
            if (manager) manager->StartNewPlayer();
        });
    auto& note = Ui::label(engine, "KeptAsideNote", frame, kCentre, {0, -262}, {400, 40},
                           Key("Recover.FileKept"), 20, {0.45f, 0.36f, 0.3f, 1});
    note.alignment = TextAnchor::MiddleCenter;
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
