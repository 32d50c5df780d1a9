#include "Scenes/RecoverSessionPanel.hpp"

#include "Account/AuthManager.hpp"
#include "Framework/LocalizedText.hpp"
#include "Platform/Engine.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/Widgets.hpp"

#include <nlohmann/json.hpp>

namespace Vellum::Scenes {

using namespace Platform;

namespace W = Widgets;

namespace {

constexpr Vec2 kFrameSize{480, 640};
constexpr float kCornerArt = 68;  // the frame's paw prints, from its edges

// One of the two ways on: a wide button, its caption clear of the rounded ends.
Button& choice(SceneObject& parent, const char* name, W::ButtonArt art, LocalText caption) {
    Button& button = W::button(parent, name, std::move(caption), art, {380, 84});
    if (auto* label = button.sceneObject().findChild("Label")) {
        auto* rect = label->getComponent<RectTransform>();
        rect->sizeDelta = {-70, rect->sizeDelta.y};
    }
    return button;
}

}  // namespace

void buildRecoverSessionPanel(Engine& engine, SceneObject& canvas, AuthManager& auth) {
    (void)engine;
    const W::Theme& t = W::theme(canvas);
    Ref<AuthManager> manager(&auth);
    W::Modal dialog = W::modal(canvas, kRecoverSessionPanel, Key("Recover.Title"), kFrameSize);
    SceneObject& panel = dialog.root;
    // No close button here (the player must choose): the title may take the frame's width
    // between its corner paws.
    if (auto* title = dialog.title.sceneObject().getComponent<RectTransform>()) {
        title->sizeDelta.x = kFrameSize.x - 2 * kCornerArt;
    }
    dialog.title.minFontSize = t.type.caption;
    // What happened, the player the save names, the two ways on, and where the old file went.
    auto& intro = W::label(dialog.body, kRecoverSessionText, Key("Recover.Explain"));
    intro.alignment = TextAnchor::MiddleCenter;
    intro.fit = TextFit::Shrink;
    intro.minFontSize = 16;
    W::preferSize(intro.sceneObject(), {0, 170});
    auto& saved = W::lineLabel(dialog.body, kSavedPlayerText, {}, W::TextStyle::Heading);
    saved.fontSize = 26;
    W::preferSize(saved.sceneObject(), {0, 50});
    W::spacer(dialog.body);
    auto& keep = choice(dialog.body, kContinueSavedPlayerButton, W::ButtonArt::Primary, Key("Recover.ContinueSaved"));
    keep.interactable = false;  // until the saved player is known
    keep.onClick.AddListener([manager] {
        if (manager) manager->ContinueSavedPlayer();
    });
    choice(dialog.body, kStartNewPlayerButton, W::ButtonArt::Secondary, Key("Recover.StartNew"))
        .onClick.AddListener([manager] {
            if (manager) manager->StartNewPlayer();
        });
    auto& note = W::label(dialog.body, "KeptAsideNote", Key("Recover.FileKept"), W::TextStyle::Caption, t.hint);
    note.alignment = TextAnchor::MiddleCenter;
    note.fit = TextFit::Shrink;
    note.minFontSize = 14;
    W::preferLineHeight(note.sceneObject());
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
