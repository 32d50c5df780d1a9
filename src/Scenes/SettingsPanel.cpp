#include "Account/SettingViewController.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Slider.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/LanguageChoice.hpp"
#include "Scenes/QuestScreens.hpp"
#include "Scenes/SummonWidgets.hpp"

namespace Vellum::Scenes {

using namespace Platform;
using namespace SummonWidgets;

namespace {

constexpr Vec2 kPanelSize{480, 700};
constexpr const char* kPrivacyUrl = "https://vellum.example/隱私權政策";
constexpr const char* kTermsUrl = "https://vellum.example/服務條款";

// A switch row: the caption on the left, the switch on the right. The switch is a
// button whose picture shows on or off, over a slider used as the 1/0 indicator.
Button& switchRow(Engine& engine, const char* name, SceneObject& frame, float y, const char* caption,
                  Ref<Slider>& indicator, Ref<Image>& picture) {
    auto& text = label(engine, std::string(name) + "Caption", frame, {-90, y}, {220, 50}, caption, 28);
    text.alignment = TextAnchor::MiddleLeft;
    SceneObject& object = element(engine, name, frame, {120, y}, {130, 62});
    auto& image = object.addComponent<Image>();
    image.spritePath = uiArt("switch_on.png");
    auto& slider = object.addComponent<Slider>();
    slider.interactable = false;
    slider.wholeNumbers = true;
    auto& button = object.addComponent<Button>();
    button.targetGraphic = &image;
    indicator = &slider;
    picture = &image;
    return button;
}

}  // namespace

SceneObject& buildSettingsPanel(Engine& engine, SceneObject& canvasRoot) {
    SceneObject& panel = modal(engine, kSettingsPanel, canvasRoot, "設定", kPanelSize);
    SceneObject& frame = *panel.findChild("Frame");
    auto& view = panel.addComponent<SettingViewController>();
    Ref<SettingViewController> controller(&view);

    switchRow(engine, kMusicToggle, frame, 170, "音樂", view.musicIndicator, view.musicSwitch)
        .onClick.AddListener([controller] {
            if (controller) controller->SetMusicActive();
        });
    switchRow(engine, kSFXToggle, frame, 80, "音效", view.sfxIndicator, view.sfxSwitch)
        .onClick.AddListener([controller] {
            if (controller) controller->SetSFXActive();
        });
    // The language choice: 繁體中文 or English.
    buildLanguageChoice(engine, element(engine, kLanguageRow, frame, {0, -10}, {440, 70}));

    button(engine, "PrivacyPolicyButton", frame, {-105, -110}, "button_secondary.png", "隱私權政策", kInk, {200, 64}, 24)
        .onClick.AddListener([controller] {
            if (controller) controller->openURL(kPrivacyUrl);
        });
    button(engine, "TermsOfServiceButton", frame, {105, -110}, "button_secondary.png", "服務條款", kInk, {200, 64}, 24)
        .onClick.AddListener([controller] {
            if (controller) controller->openURL(kTermsUrl);
        });
    button(engine, kSignOutButton, frame, {0, -220}, "button_primary.png", "登出", kInk, {280, 76}, 30)
        .onClick.AddListener([controller] {
            if (controller) controller->OnClickSignOut();
        });

    Ref<SceneObject> panelRef(&panel);
    button(engine, kSettingsCloseButton, frame, {kPanelSize.x / 2 - 44, kPanelSize.y / 2 - 44}, "button_close.png", "",
           kInk, {64, 64})
        .onClick.AddListener([panelRef] {
            if (panelRef) panelRef->SetActive(false);
        });
    return panel;
}

}  // namespace Vellum::Scenes
