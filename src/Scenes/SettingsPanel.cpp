#include "Account/SaveTransferController.hpp"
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

constexpr Vec2 kPanelSize{480, 880};
constexpr Color kWarning{0.62f, 0.16f, 0.12f, 1};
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

// Taking the save to another device: a transfer code with the hosted server, a save file
// with the embedded backend (the controller shows the row that applies).
SaveTransferController& buildSaveTransferSection(Engine& engine, SceneObject& panel, SceneObject& frame, float top) {
    auto& transfer = panel.addComponent<SaveTransferController>();
    Ref<SaveTransferController> controller(&transfer);
    auto listen = [controller](Button& b, void (SaveTransferController::*action)()) {
        b.onClick.AddListener([controller, action] {
            if (controller) (controller.get()->*action)();
        });
        return &b;
    };
    label(engine, "SaveTransferCaption", frame, {0, top}, {420, 40}, "轉移存檔到其他裝置", 26);

    SceneObject& codeRow = element(engine, kTransferCodeRow, frame, {0, top - 60}, {440, 70});
    transfer.makeTransferCodeButton = listen(button(engine, kMakeTransferCodeButton, codeRow, {0, 0}, "button_secondary.png",
                                                    "取得轉移碼", kInk, {280, 64}, 26),
                                             &SaveTransferController::MakeTransferCode);
    SceneObject& fileRow = element(engine, kSaveFileRow, frame, {0, top - 60}, {440, 70});
    transfer.exportSaveButton = listen(button(engine, kExportSaveButton, fileRow, {-105, 0}, "button_secondary.png",
                                              "匯出存檔", kInk, {200, 64}, 24),
                                       &SaveTransferController::ExportSave);
    transfer.importSaveButton = listen(button(engine, kImportSaveButton, fileRow, {105, 0}, "button_secondary.png",
                                              "匯入存檔", kInk, {200, 64}, 24),
                                       &SaveTransferController::ImportSave);
    codeRow.SetActive(false);
    fileRow.SetActive(false);
    transfer.transferCodeRow = &codeRow;
    transfer.saveFileRow = &fileRow;

    // What the last step gave: the code, or a file's place, each with its copy button; or a message.
    auto& code = label(engine, kTransferCodeText, frame, {-45, top - 150}, {300, 110}, "", 21);
    code.sceneObject().SetActive(false);
    transfer.transferCodeText = &code;
    auto& copyCode = button(engine, kCopyTransferCodeButton, frame, {155, top - 150}, "button_primary.png", "複製", kInk,
                            {88, 56}, 22);
    listen(copyCode, &SaveTransferController::CopyTransferCode);
    copyCode.sceneObject().SetActive(false);
    transfer.copyTransferCodeButton = &copyCode.sceneObject();

    auto& path = label(engine, kSaveFilePathText, frame, {-45, top - 150}, {300, 100}, "", 17);
    path.alignment = TextAnchor::MiddleLeft;
    path.sceneObject().SetActive(false);
    transfer.pathText = &path;
    auto& copyPath = button(engine, kCopySaveFilePathButton, frame, {155, top - 150}, "button_primary.png", "複製", kInk,
                            {88, 56}, 22);
    listen(copyPath, &SaveTransferController::CopyPath);
    copyPath.sceneObject().SetActive(false);
    transfer.copyPathButton = &copyPath.sceneObject();

    auto& note = label(engine, kSaveTransferMessage, frame, {0, top - 225}, {420, 48}, "", 18, kWarning);
    note.sceneObject().SetActive(false);
    transfer.message = &note;

    // Importing replaces the save on this device: the player confirms first.
    SceneObject& confirmPanel = modal(engine, kImportSavePanel, panel, "匯入存檔", {460, 460});
    SceneObject& confirmFrame = *confirmPanel.findChild("Frame");
    auto& which = label(engine, kImportSaveText, confirmFrame, {0, 25}, {400, 170}, "", 22);
    transfer.importPanelText = &which;
    listen(button(engine, kCancelImportButton, confirmFrame, {-100, -140}, "button_secondary.png", "取消", kInk,
                  {180, 72}, 26),
           &SaveTransferController::CancelImport);
    transfer.confirmImportButton = listen(button(engine, kConfirmImportButton, confirmFrame, {100, -140},
                                                 "button_primary.png", "匯入", kInk, {180, 72}, 26),
                                          &SaveTransferController::ConfirmImport);
    transfer.importPanel = &confirmPanel;
    return transfer;
}

// An anonymous player's save is reached again only by a transfer code or a save file: the
// player confirms the sign-out, and is offered the one the services support first.
void buildSignOutConfirmation(Engine& engine, SceneObject& panel, SettingViewController& view) {
    Ref<SettingViewController> controller(&view);
    auto listen = [controller](Button& b, void (SettingViewController::*action)()) {
        b.onClick.AddListener([controller, action] {
            if (controller) (controller.get()->*action)();
        });
    };
    SceneObject& confirm = modal(engine, kSignOutConfirmPanel, panel, "登出", {460, 560});
    SceneObject& frame = *confirm.findChild("Frame");
    view.signOutConfirmText = &label(engine, kSignOutConfirmText, frame, {0, 70}, {400, 200}, "", 22);
    auto& offer = button(engine, kSignOutOfferButton, frame, {0, -80}, "button_secondary.png", "匯出存檔", kInk,
                         {300, 68}, 24);
    listen(offer, &SettingViewController::OfferSaveTransfer);
    view.signOutOfferCaption = offer.sceneObject().getComponentInChildren<Text>();
    listen(button(engine, kCancelSignOutButton, frame, {-100, -190}, "button_secondary.png", "取消", kInk, {180, 72}, 26),
           &SettingViewController::CancelSignOut);
    listen(button(engine, kConfirmSignOutButton, frame, {100, -190}, "button_primary.png", "登出", kInk, {180, 72}, 26),
           &SettingViewController::ConfirmSignOut);
    view.signOutConfirmPanel = &confirm;
}

}  // namespace

SceneObject& buildSettingsPanel(Engine& engine, SceneObject& canvasRoot) {
    SceneObject& panel = modal(engine, kSettingsPanel, canvasRoot, "設定", kPanelSize);
    SceneObject& frame = *panel.findChild("Frame");
    auto& view = panel.addComponent<SettingViewController>();
    Ref<SettingViewController> controller(&view);

    switchRow(engine, kMusicToggle, frame, 265, "音樂", view.musicIndicator, view.musicSwitch)
        .onClick.AddListener([controller] {
            if (controller) controller->SetMusicActive();
        });
    switchRow(engine, kSFXToggle, frame, 180, "音效", view.sfxIndicator, view.sfxSwitch)
        .onClick.AddListener([controller] {
            if (controller) controller->SetSFXActive();
        });
    // The language choice: 繁體中文 or English.
    buildLanguageChoice(engine, element(engine, kLanguageRow, frame, {0, 95}, {440, 70}));

    button(engine, "PrivacyPolicyButton", frame, {-105, 10}, "button_secondary.png", "隱私權政策", kInk, {200, 64}, 24)
        .onClick.AddListener([controller] {
            if (controller) controller->openURL(kPrivacyUrl);
        });
    button(engine, "TermsOfServiceButton", frame, {105, 10}, "button_secondary.png", "服務條款", kInk, {200, 64}, 24)
        .onClick.AddListener([controller] {
            if (controller) controller->openURL(kTermsUrl);
        });
    view.saveTransfer = &buildSaveTransferSection(engine, panel, frame, -65);

    button(engine, kSignOutButton, frame, {0, -355}, "button_primary.png", "登出", kInk, {280, 76}, 30)
        .onClick.AddListener([controller] {
            if (controller) controller->OnClickSignOut();
        });

    buildSignOutConfirmation(engine, panel, view);

    Ref<SceneObject> panelRef(&panel);
    button(engine, kSettingsCloseButton, frame, {kPanelSize.x / 2 - 44, kPanelSize.y / 2 - 44}, "button_close.png", "",
           kInk, {64, 64})
        .onClick.AddListener([panelRef] {
            if (panelRef) panelRef->SetActive(false);
        });
    return panel;
}

}  // namespace Vellum::Scenes
