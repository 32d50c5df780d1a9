#include "Scenes/SignInScreen.hpp"

#include "Account/AuthManager.hpp"
#include "Account/PlayerTextFilter.hpp"
#include "Framework/LocalizedText.hpp"
#include "Scenes/LanguageChoice.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/InputField.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/RecoverSessionPanel.hpp"

#include <string>

namespace Vellum::Scenes {

using namespace Platform;

namespace {

constexpr const char* kUiArt = "Assets/Resources_moved/UI/";
constexpr Color kInk{0.36f, 0.24f, 0.18f, 1};
// Button captions: dark enough to read on the peach and blue buttons when pressed too.
constexpr Color kButtonInk{0.24f, 0.15f, 0.1f, 1};
constexpr Color kCream{0.99f, 0.95f, 0.88f, 1};

std::string art(const char* file) { return std::string(kUiArt) + file; }

SceneObject& element(Engine& engine, const char* name, SceneObject& parent, Vec2 position, Vec2 size) {
    SceneObject& object = engine.createObject(name, &parent);
    auto& rect = object.addComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

SceneObject& filling(Engine& engine, const char* name, SceneObject& parent) {
    SceneObject& object = engine.createObject(name, &parent);
    object.addComponent<RectTransform>().stretch();
    return object;
}

// A text showing the wording of `key` (none: empty, filled in later).
Text& label(Engine& engine, const char* name, SceneObject& parent, Vec2 position, Vec2 size, const char* key,
            int fontSize, Color color = kInk) {
    auto& t = element(engine, name, parent, position, size).addComponent<Text>();
    if (*key) SetText(t, key);
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

Button& button(Engine& engine, const char* name, SceneObject& parent, Vec2 position, const char* picture,
               const char* caption, Color captionColor = kButtonInk) {
    SceneObject& object = element(engine, name, parent, position, {320, 84});
    auto& image = object.addComponent<Image>();
    image.spritePath = art(picture);
    auto& b = object.addComponent<Button>();
    b.targetGraphic = &image;
    auto& text = label(engine, "Label", object, {0, 0}, {300, 84}, caption, 30, captionColor);
    text.wrap = false;
    text.fit = TextFit::Shrink;
    return b;
}

// A modal panel: a shade over the screen and a framed card with a title.
SceneObject& modal(Engine& engine, const char* name, SceneObject& parent, const char* title, Vec2 size) {
    SceneObject& root = filling(engine, name, parent);
    root.addComponent<Image>().color = {0.2f, 0.14f, 0.1f, 0.45f};
    SceneObject& frame = element(engine, "Frame", root, {0, 0}, size);
    frame.addComponent<Image>().spritePath = art("panel_frame.png");
    label(engine, "Title", frame, {0, size.y / 2 - 60}, {size.x - 60, 60}, title, 36);
    root.SetActive(false);
    return root;
}

// "登入中" with dots that come and go while a sign-in runs.
class BusyDots : public Component {
public:
    Ref<Text> text;

protected:
    void Update() override {
        if (!text) return;
        int dots = static_cast<int>(engine().time().unscaledTime() * 3) % 4;
        text->text = Tr("SignIn.Busy") + std::string(static_cast<std::size_t>(dots), '.');
    }
};

// Another device's player continues here: the code from that device's settings screen.
void buildTransferCodePanel(Engine& engine, SceneObject& canvas, AuthManager& auth) {
    Ref<AuthManager> manager(&auth);
    SceneObject& panel = modal(engine, kTransferCodePanel, canvas, "Transfer.Enter", {480, 560});
    SceneObject& frame = *panel.findChild("Frame");
    auto& intro = label(engine, "TransferCodeIntro", frame, {0, 135}, {400, 70},
                        "Transfer.Explain", 22);
    intro.alignment = TextAnchor::MiddleCenter;

    SceneObject& field = element(engine, kTransferCodeField, frame, {0, 55}, {380, 70});
    field.addComponent<Image>().color = {1, 1, 1, 1};
    auto& input = field.addComponent<InputField>();
    input.characterLimit = 14;  // 12 characters and two dashes
    auto& fieldText = label(engine, "Text", field, {0, 0}, {350, 70}, "", 30);
    fieldText.alignment = TextAnchor::MiddleLeft;
    fieldText.wrap = false;
    fieldText.fit = TextFit::CutStart;
    auto& placeholder = label(engine, "Placeholder", field, {0, 0}, {350, 70}, "Transfer.Placeholder", 30,
                              {0.62f, 0.56f, 0.52f, 1});
    placeholder.alignment = TextAnchor::MiddleLeft;
    input.textComponent = &fieldText;
    input.placeholder = &placeholder;
    input.onValueChanged.AddListener([manager](const std::string& value) {
        if (manager) manager->ValidateTransferCode(value);
    });

    auto& hint = label(engine, kTransferCodeHint, frame, {0, -10}, {420, 36}, "Transfer.LettersDigitsOnly", 22,
                       {0.62f, 0.16f, 0.12f, 1});
    hint.sceneObject().SetActive(false);
    auto& message = label(engine, kTransferCodeMessage, frame, {0, -75}, {420, 70}, "", 22, {0.62f, 0.16f, 0.12f, 1});
    message.sceneObject().SetActive(false);

    auto& cancel = button(engine, kCancelTransferButton, frame, {-105, -175}, "button_secondary.png", "Common.Cancel");
    cancel.sceneObject().getComponent<RectTransform>()->sizeDelta = {190, 84};
    cancel.onClick.AddListener([manager] {
        if (manager) manager->CloseTransferCodePanel();
    });
    auto& confirm = button(engine, kConfirmTransferButton, frame, {105, -175}, "button_primary.png", "Common.OK");
    confirm.sceneObject().getComponent<RectTransform>()->sizeDelta = {190, 84};
    confirm.interactable = false;
    confirm.onClick.AddListener([manager] {
        if (manager) manager->ConfirmTransferCode();
    });

    auth.TransferCodePanel = &panel;
    auth.TransferCodeField = &input;
    auth.ConfirmTransferButton = &confirm;
    auth.TransferCodeHint = &hint.sceneObject();
    auth.TransferCodeMessage = &message;
}

}  // namespace

void buildSignInScreen(Engine& engine) {
    auto& auth = engine.createObject("AuthManager").addComponent<AuthManager>();
    Ref<AuthManager> manager(&auth);

    SceneObject& canvasObject = engine.createObject("SignInCanvas");
    canvasObject.addComponent<Canvas>();
    SceneObject& screen = filling(engine, "SignInScreen", canvasObject);
    screen.addComponent<Image>().color = kCream;

    auto& logo = element(engine, "TitleLogo", screen, {0, 230}, {420, 260}).addComponent<Image>();
    logo.spritePath = art("title_logo.png");
    logo.preserveAspect = true;

    // The sign-in buttons, shown when there is no cached sign-in.
    SceneObject& group = filling(engine, kSignInButtonGroup, screen);
    button(engine, kAnonymousSignInButton, group, {0, -60}, "button_primary.png", "SignIn.Guest")
        .onClick.AddListener([manager] {
            if (manager) manager->OnClickSignIn(1);
        });
    button(engine, kGamesPlatformSignInButton, group, {0, -160}, "button_secondary.png", "SignIn.GamesPlatform")
        .onClick.AddListener([manager] {
            if (manager) manager->OnClickSignIn(2);
        });
    button(engine, kSocialSignInButton, group, {0, -260}, "button_secondary.png", "SignIn.Social")
        .onClick.AddListener([manager] {
            if (manager) manager->OnClickSignIn(3);
        });
    auto& transferButton =
        button(engine, kTransferCodeButton, group, {0, -360}, "button_secondary.png", "SignIn.UseTransferCode");
    transferButton.onClick.AddListener([manager] {
        if (manager) manager->OnClickTransferCode();
    });
    transferButton.sceneObject().SetActive(false);  // the sign-in manager shows it where codes exist
    group.SetActive(false);

    SceneObject& busy = element(engine, kSignInLoadingIndicator, screen, {0, -440}, {300, 50});
    auto& busyText = busy.addComponent<Text>();
    SetText(busyText, "SignIn.Busy");
    busyText.fontSize = 28;
    busyText.color = kInk;
    busy.addComponent<BusyDots>().text = &busyText;
    busy.SetActive(false);

    // The terms of service.
    SceneObject& tos = modal(engine, kTOSPanel, canvasObject, "SignIn.TermsOfService", {480, 720});
    SceneObject& tosFrame = *tos.findChild("Frame");
    auto& terms = label(engine, "TermsText", tosFrame, {0, 20}, {400, 480}, "SignIn.TermsText", 22);
    terms.alignment = TextAnchor::UpperLeft;
    button(engine, kAcceptToSButton, tosFrame, {0, -280}, "button_primary.png", "SignIn.Agree")
        .onClick.AddListener([manager] {
            if (manager) manager->AcceptTos();
        });

    // The display name.
    SceneObject& namePanel = modal(engine, kChooseNamePanel, canvasObject, "SignIn.ChooseName", {480, 420});
    SceneObject& nameFrame = *namePanel.findChild("Frame");
    SceneObject& field = element(engine, kNameInputField, nameFrame, {0, 20}, {360, 70});
    field.addComponent<Image>().color = {1, 1, 1, 1};
    auto& input = field.addComponent<InputField>();
    auto& fieldText = label(engine, "Text", field, {0, 0}, {330, 70}, "", 30);
    fieldText.alignment = TextAnchor::MiddleLeft;
    fieldText.wrap = false;
    fieldText.fit = TextFit::CutStart;  // a long name shows its latest characters
    auto& placeholder = label(engine, "Placeholder", field, {0, 0}, {330, 70}, "SignIn.NamePlaceholder", 30, {0.42f, 0.36f, 0.32f, 1});
    placeholder.alignment = TextAnchor::MiddleLeft;
    input.textComponent = &fieldText;
    input.placeholder = &placeholder;
    input.refuseMissingGlyphs = true;
    input.characterLimit = static_cast<int>(PlayerTextFilter::kMaxNameCharacters);
    auto& hint = label(engine, kNameHint, nameFrame, {0, -38}, {400, 36}, "SignIn.NameRefused", 22,
                       {0.62f, 0.16f, 0.12f, 1});
    hint.sceneObject().SetActive(false);
    Ref<SceneObject> hintObject(&hint.sceneObject());
    input.onCharactersRefused.AddListener([hintObject](const std::string&) {
        if (hintObject) hintObject->SetActive(true);
    });
    input.onValueChanged.AddListener([manager](const std::string& value) {
        if (manager) manager->ValidateName(value);
    });
    auto& confirm = button(engine, kConfirmNameButton, nameFrame, {0, -110}, "button_primary.png", "Common.OK");
    confirm.interactable = false;
    confirm.onClick.AddListener([manager] {
        if (manager) manager->SetNameDone();
    });

    buildTransferCodePanel(engine, canvasObject, auth);
    buildRecoverSessionPanel(engine, canvasObject, auth);
    // Last, so its panel is drawn over the others.
    buildLanguageButton(engine, screen, canvasObject);

    auth.signInButtonGroup = &group;
    auth.TransferCodeButton = &transferButton.sceneObject();
    auth.loadingIndicator = &busy;
    auth.TOSPanel = &tos;
    auth.ChooseNamePanel = &namePanel;
    auth.ConfirmNameButton = &confirm;
}

}  // namespace Vellum::Scenes
