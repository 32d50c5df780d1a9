#include "Account/SaveTransferController.hpp"
#include "Account/SettingViewController.hpp"
#include "Framework/LocalizedText.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Layout.hpp"
#include "Platform/UI/Slider.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/LanguageChoice.hpp"
#include "Scenes/QuestScreens.hpp"
#include "Scenes/Widgets.hpp"

namespace Vellum::Scenes {

using namespace Platform;
using namespace Widgets;

namespace {

// Tall enough for a save file's path on four lines with the message under it.
constexpr Vec2 kPanelSize{480, 830};
constexpr Vec2 kRowButton{190, 64};
constexpr Vec2 kDialogButton{180, 72};

template <class Controller>
auto listenerOf(Controller& target) {
    Ref<Controller> controller(&target);
    return [controller](Button& b, void (Controller::*action)()) {
        b.onClick.AddListener([controller, action] {
            if (controller) (controller.get()->*action)();
        });
        return &b;
    };
}

// A switch row: the caption on the left, the switch on the right. The switch is a
// button whose picture shows on or off, over a slider used as the 1/0 indicator.
Button& switchRow(SceneObject& body, const char* name, const char* captionKey, Ref<Slider>& indicator,
                  Ref<Image>& picture) {
    SceneObject& line = row(body, std::string(name) + "Row", 12, {30, 20, 0, 0});
    auto& caption = lineLabel(line, std::string(name) + "Caption", Key(captionKey), TextStyle::Heading);
    caption.alignment = TextAnchor::MiddleLeft;
    flexible(caption.sceneObject(), 1, 0);
    SceneObject& object = element(line, name, {130, 62});
    auto& image = object.addComponent<Image>();
    image.spritePath = theme(body).art("switch_on.png");
    auto& slider = object.addComponent<Slider>();
    slider.interactable = false;
    slider.wholeNumbers = true;
    auto& button = object.addComponent<Button>();
    button.targetGraphic = &image;
    indicator = &slider;
    picture = &image;
    return button;
}

// What the last transfer step gave, beside its copy button (each shown when it applies).
Text& resultRow(SceneObject& body, const char* rowName, const char* textName, const char* copyName, int fontSize,
                Button*& copy) {
    SceneObject& line = row(body, rowName, 10);
    auto& shown = label(line, textName, std::string(), TextStyle::Caption);
    shown.fontSize = fontSize;
    shown.alignment = TextAnchor::MiddleLeft;
    flexible(shown.sceneObject(), 1, 0);
    shown.sceneObject().SetActive(false);
    copy = &button(line, copyName, Key("Common.Copy"), ButtonArt::Primary, {88, 56});
    copy->sceneObject().SetActive(false);
    return shown;
}

// Taking the save to another device: a transfer code with the hosted server, a save file
// with the embedded backend (the controller shows the row that applies).
SaveTransferController& buildSaveTransferSection(SceneObject& panel, SceneObject& body) {
    auto& transfer = panel.addComponent<SaveTransferController>();
    auto listen = listenerOf(transfer);
    lineLabel(body, "SaveTransferCaption", Key("Transfer.MoveSave"), TextStyle::Heading);

    SceneObject& codeRow = row(body, kTransferCodeRow);
    transfer.makeTransferCodeButton = listen(button(codeRow, kMakeTransferCodeButton, Key("Transfer.GetCode"),
                                                    ButtonArt::Secondary, {280, 64}),
                                             &SaveTransferController::MakeTransferCode);
    SceneObject& fileRow = row(body, kSaveFileRow);
    transfer.exportSaveButton = listen(button(fileRow, kExportSaveButton, Key("Save.Export"), ButtonArt::Secondary, kRowButton),
                                       &SaveTransferController::ExportSave);
    transfer.importSaveButton = listen(button(fileRow, kImportSaveButton, Key("Save.Import"), ButtonArt::Secondary, kRowButton),
                                       &SaveTransferController::ImportSave);
    codeRow.SetActive(false);
    fileRow.SetActive(false);
    transfer.transferCodeRow = &codeRow;
    transfer.saveFileRow = &fileRow;

    // What the last step gave: the code, or a file's place, each with its copy button; or a message.
    Button* copyCode = nullptr;
    transfer.transferCodeText = &resultRow(body, "TransferCodeResult", kTransferCodeText, kCopyTransferCodeButton, 21, copyCode);
    listen(*copyCode, &SaveTransferController::CopyTransferCode);
    transfer.copyTransferCodeButton = &copyCode->sceneObject();
    Button* copyPath = nullptr;
    transfer.pathText = &resultRow(body, "SaveFilePathResult", kSaveFilePathText, kCopySaveFilePathButton, 17, copyPath);
    listen(*copyPath, &SaveTransferController::CopyPath);
    transfer.copyPathButton = &copyPath->sceneObject();

    auto& note = label(body, kSaveTransferMessage, std::string(), TextStyle::Small, theme(body).warning);
    note.alignment = TextAnchor::MiddleCenter;
    note.sceneObject().SetActive(false);
    transfer.message = &note;

    // Importing replaces the save on this device: the player confirms first.
    Modal confirm = modal(panel, kImportSavePanel, Key("Save.Import"), {460, 460});
    auto& which = label(confirm.body, kImportSaveText, std::string(), TextStyle::Body);
    which.alignment = TextAnchor::MiddleCenter;
    flexible(which.sceneObject(), 1, 1);
    transfer.importPanelText = &which;
    SceneObject& buttons = dialogButtons(confirm);
    listen(button(buttons, kCancelImportButton, Key("Common.Cancel"), ButtonArt::Secondary, kDialogButton),
           &SaveTransferController::CancelImport);
    transfer.confirmImportButton = listen(button(buttons, kConfirmImportButton, Key("Common.Import"), ButtonArt::Primary,
                                                 kDialogButton),
                                          &SaveTransferController::ConfirmImport);
    transfer.importPanel = &confirm.root;
    return transfer;
}

// An anonymous player's save is reached again only by a transfer code or a save file: the
// player confirms the sign-out, and is offered the one the services support first.
void buildSignOutConfirmation(SceneObject& panel, SettingViewController& view) {
    auto listen = listenerOf(view);
    Modal confirm = modal(panel, kSignOutConfirmPanel, Key("Settings.SignOut"), {460, 560});
    auto& warning = label(confirm.body, kSignOutConfirmText, std::string(), TextStyle::Body);
    warning.alignment = TextAnchor::MiddleCenter;
    flexible(warning.sceneObject(), 1, 1);
    view.signOutConfirmText = &warning;
    auto& offer = button(confirm.body, kSignOutOfferButton, Key("Save.Export"), ButtonArt::Secondary, {300, 68});
    listen(offer, &SettingViewController::OfferSaveTransfer);
    view.signOutOfferCaption = offer.sceneObject().getComponentInChildren<Text>(/*includeInactive=*/true);
    SceneObject& buttons = dialogButtons(confirm);
    listen(button(buttons, kCancelSignOutButton, Key("Common.Cancel"), ButtonArt::Secondary, kDialogButton),
           &SettingViewController::CancelSignOut);
    listen(button(buttons, kConfirmSignOutButton, Key("Settings.SignOut"), ButtonArt::Primary, kDialogButton),
           &SettingViewController::ConfirmSignOut);
    view.signOutConfirmPanel = &confirm.root;
}

// The game's own terms or privacy notice, shipped with it: a panel over the settings with
// the text in a scroll view and a close button.
SceneObject& buildLegalPanel(SceneObject& parent, const std::string& name, const char* titleKey, const char* bodyKey) {
    namespace W = Widgets;
    W::Modal legal = W::modal(parent, name, Key(titleKey), {480, 860});
    // Clear of the frame's paw prints at its corners, as the sign-in screen's terms are.
    legal.body.getComponent<Platform::BoxLayout>()->padding = {16, 16, 10, 0};
    SceneObject& area = W::element(legal.body, "TextArea", {0, 0});
    W::flexible(area, 1, 1);
    SceneObject& content = W::scrollColumn(area, name + "View", name + "Content", 0, W::Padding::symmetric(6, 4));
    Text& body = W::label(content, "Body", Key(bodyKey), W::TextStyle::Caption);
    body.fontSize = 19;
    body.alignment = TextAnchor::UpperLeft;
    Ref<SceneObject> panelRef(&legal.root);
    W::button(legal.body, name.substr(0, name.size() - 5) + "CloseButton", Key("Common.Close"), W::ButtonArt::Primary, {260, 76})
        .onClick.AddListener([panelRef] {
            if (panelRef) panelRef->SetActive(false);
        });
    return legal.root;
}

}  // namespace

SceneObject& buildSettingsPanel(Engine& engine, SceneObject& canvasRoot) {
    Modal settings = modal(canvasRoot, kSettingsPanel, Key("Home.Settings"), kPanelSize);
    SceneObject& panel = settings.root;
    SceneObject& body = settings.body;
    auto& view = panel.addComponent<SettingViewController>();
    auto listen = listenerOf(view);

    listen(switchRow(body, kMusicToggle, "Settings.Music", view.musicIndicator, view.musicSwitch),
           &SettingViewController::SetMusicActive);
    listen(switchRow(body, kSFXToggle, "Settings.SoundEffects", view.sfxIndicator, view.sfxSwitch),
           &SettingViewController::SetSFXActive);
    // The language choice: 繁體中文 or English.
    buildLanguageChoice(engine, element(body, kLanguageRow, {400, 70}));

    SceneObject& links = row(body, "Links");
    Ref<SceneObject> privacy(&buildLegalPanel(canvasRoot, "PrivacyPolicyPanel", "Legal.PrivacyTitle", "Legal.PrivacyBody"));
    Ref<SceneObject> terms(&buildLegalPanel(canvasRoot, "TermsOfServicePanel", "Legal.TermsTitle", "Legal.TermsBody"));
    button(links, "PrivacyPolicyButton", Key("SignIn.PrivacyPolicy"), ButtonArt::Secondary, kRowButton)
        .onClick.AddListener([privacy] {
            if (privacy) privacy->SetActive(true);
        });
    button(links, "TermsOfServiceButton", Key("SignIn.TermsOfService"), ButtonArt::Secondary, kRowButton)
        .onClick.AddListener([terms] {
            if (terms) terms->SetActive(true);
        });
    view.saveTransfer = &buildSaveTransferSection(panel, body);

    spacer(body);
    listen(button(body, kSignOutButton, Key("Settings.SignOut"), ButtonArt::Primary, {280, 76}),
           &SettingViewController::OnClickSignOut);

    buildSignOutConfirmation(panel, view);
    closeButton(settings, kSettingsCloseButton);
    return panel;
}

}  // namespace Vellum::Scenes
