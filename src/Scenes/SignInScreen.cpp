/*
 * Builds the sign-in screen and its panels, and wires them to one AuthManager. Control runs both
 * ways: listeners on the buttons and fields call the manager, and the manager receives pointers to
 * the objects it works on. The button group, the busy line and the hints start hidden and both
 * confirm buttons start disabled, so what the player sees next depends on the manager. Pointers
 * are handed over only once the widgets they name exist.
 */
#include "Scenes/SignInScreen.hpp"

#include "Account/AuthManager.hpp"
#include "Account/PlayerTextFilter.hpp"
#include "Framework/LocalizedText.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/InputField.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/LanguageChoice.hpp"
#include "Scenes/RecoverSessionPanel.hpp"
#include "Scenes/Widgets.hpp"

#include <string>

namespace Vellum::Scenes {

using namespace Platform;
using namespace Widgets;

namespace {

constexpr Vec2 kSignInButton{340, 84};
// For two buttons side by side: together they take 380 of the transfer panel's 480, before spacing
// and padding.
constexpr Vec2 kPairButton{190, 84};

// "登入中" with dots that come and go while a sign-in runs.
class BusyDots : public Component {
public:
    Ref<Text> text;

protected:
    void Update() override {
        if (!text) return;
        // Three steps a second, wrapping after four: at 2.5 seconds 7.5 becomes 7, and 7 % 4 gives
        // three dots. Unscaled time keeps the dots moving while game time is stopped.
        int dots = static_cast<int>(engine().time().unscaledTime() * 3) % 4;
        // Built afresh from the translated text at each update, so the dots do not pile up and a
        // change of language shows at once.
        text->text = Tr("SignIn.Busy") + std::string(static_cast<std::size_t>(dots), '.');
    }
};

// A field for what the player types: its text and its hint at the kit's size.
InputField& entryField(SceneObject& parent, const char* name, const char* hintKey, Vec2 size) {
    InputField& input = inputField(parent, name, std::string(), size);
    // The kit's field must have a "Placeholder" child, as it is used without a check; only the
    // Text on it may be absent.
    if (Text* hint = input.sceneObject().findChild("Placeholder")->getComponent<Text>()) {
        SetText(*hint, hintKey);
        hint->fontSize = 30;
    }
    input.textComponent->fontSize = 30;
    // One line only, so that a long entry is cut at its start instead of running on below.
    input.textComponent->wrap = false;
    input.textComponent->fit = TextFit::CutStart;  // a long entry shows its latest characters
    return input;
}

// Another device's player continues here: the code from that device's settings screen.
void buildTransferCodePanel(SceneObject& canvas, AuthManager& auth) {
    // The listeners outlive this function, so they hold a Ref by value and test it at each call
    // instead of capturing `auth`.
    Ref<AuthManager> manager(&auth);
    Modal panel = modal(canvas, kTransferCodePanel, Key("Transfer.Enter"), {480, 560});
    label(panel.body, "TransferCodeIntro", Key("Transfer.Explain")).alignment = TextAnchor::MiddleCenter;

    InputField& input = entryField(panel.body, kTransferCodeField, "Transfer.Placeholder", {380, 70});
    input.characterLimit = 14;  // 12 characters and two dashes
    // Runs at each change of the field, so the manager judges partial codes too, not just finished
    // ones.
    input.onValueChanged.AddListener([manager](const std::string& value) {
        if (manager) manager->ValidateTransferCode(value);
    });

    auto& hint = lineLabel(panel.body, kTransferCodeHint, Key("Transfer.LettersDigitsOnly"), TextStyle::Body,
                           theme(canvas).warning);
    hint.sceneObject().SetActive(false);
    auto& message = label(panel.body, kTransferCodeMessage, std::string(), TextStyle::Body, theme(canvas).warning);
    message.alignment = TextAnchor::MiddleCenter;
    message.sceneObject().SetActive(false);
    spacer(panel.body);

    SceneObject& buttons = dialogButtons(panel);
    button(buttons, kCancelTransferButton, Key("Common.Cancel"), ButtonArt::Secondary, kPairButton)
        .onClick.AddListener([manager] {
            if (manager) manager->CloseTransferCodePanel();
        });
    auto& confirm = button(buttons, kConfirmTransferButton, Key("Common.OK"), ButtonArt::Primary, kPairButton);
    // Nothing has been typed yet, so there is no code to confirm. The manager gets this button
    // below and decides when it may be pressed.
    confirm.interactable = false;
    confirm.onClick.AddListener([manager] {
        if (manager) manager->ConfirmTransferCode();
    });

    // The hint goes over as a scene object, because its wording is fixed and it is only shown or
    // hidden. The message goes over as its label, because its text starts empty and has to be
    // written.
    auth.TransferCodePanel = &panel.root;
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
    SceneObject& screen = filling(canvasObject, "SignInScreen");
    panelBacking(screen, theme(canvasObject).cream);

    // The logo in the upper part; below it the sign-in buttons (shown when there is no cached
    // sign-in) or the busy line.
    SceneObject& layout = column(screen, "SignInLayout", 16, {0, 0, 120, 40});
    picture(layout, "TitleLogo", theme(canvasObject).art("title_logo.png"), {420, 260});
    element(layout, "Gap", {0, 90});
    SceneObject& group = element(layout, kSignInButtonGroup, {kSignInButton.x, 0});
    stack(group, Axis::Vertical, 16);
    // The number tells OnClickSignIn which way was chosen: 1 for guest, 2 for the games platform,
    // 3 for social. It must stay in step with the manager when buttons are added or reordered.
    button(group, kAnonymousSignInButton, Key("SignIn.Guest"), ButtonArt::Primary, kSignInButton)
        .onClick.AddListener([manager] {
            if (manager) manager->OnClickSignIn(1);
        });
    button(group, kGamesPlatformSignInButton, Key("SignIn.GamesPlatform"), ButtonArt::Secondary, kSignInButton)
        .onClick.AddListener([manager] {
            if (manager) manager->OnClickSignIn(2);
        });
    button(group, kSocialSignInButton, Key("SignIn.Social"), ButtonArt::Secondary, kSignInButton)
        .onClick.AddListener([manager] {
            if (manager) manager->OnClickSignIn(3);
        });
    auto& transferButton = button(group, kTransferCodeButton, Key("SignIn.UseTransferCode"), ButtonArt::Secondary,
                                  kSignInButton);
    transferButton.onClick.AddListener([manager] {
        if (manager) manager->OnClickTransferCode();
    });
    transferButton.sceneObject().SetActive(false);  // the sign-in manager shows it where codes exist
    // Hidden along with the busy line below, so the layout opens with the logo alone.
    group.SetActive(false);

    spacer(layout);
    auto& busyText = lineLabel(layout, kSignInLoadingIndicator, Key("SignIn.Busy"), TextStyle::Heading);
    SceneObject& busy = busyText.sceneObject();
    busy.addComponent<BusyDots>().text = &busyText;
    busy.SetActive(false);

    // The terms of service.
    Modal tos = modal(canvasObject, kTOSPanel, Key("SignIn.TermsOfService"), {480, 720});
    // Clear of the frame's paw prints at its corners.
    tos.body.getComponent<Platform::BoxLayout>()->padding = {16, 16, 10, 0};
    auto& terms = label(tos.body, "TermsText", Key("SignIn.TermsText"));
    terms.alignment = TextAnchor::UpperLeft;
    // Translations differ in length: the terms fill the space above the button and shrink to fit
    // it, down to size 16.
    terms.fit = TextFit::Shrink;
    terms.minFontSize = 16;
    flexible(terms.sceneObject(), 1, 1);
    button(tos.body, kAcceptToSButton, Key("SignIn.Agree"), ButtonArt::Primary, kSignInButton)
        .onClick.AddListener([manager] {
            if (manager) manager->AcceptTos();
        });

    // The display name.
    Modal namePanel = modal(canvasObject, kChooseNamePanel, Key("SignIn.ChooseName"), {480, 380});
    InputField& input = entryField(namePanel.body, kNameInputField, "SignIn.NamePlaceholder", {360, 70});
    // Characters the font cannot draw are kept out of the name. The refusal raises
    // onCharactersRefused, which shows the hint below without going through the manager.
    input.refuseMissingGlyphs = true;
    // Taken from the filter's own limit, so the field and the filter cannot disagree about the
    // longest name.
    input.characterLimit = static_cast<int>(PlayerTextFilter::kMaxNameCharacters);
    auto& hint = lineLabel(namePanel.body, kNameHint, Key("SignIn.NameRefused"), TextStyle::Body, theme(canvasObject).warning);
    hint.sceneObject().SetActive(false);
    Ref<SceneObject> hintObject(&hint.sceneObject());
    input.onCharactersRefused.AddListener([hintObject](const std::string&) {
        if (hintObject) hintObject->SetActive(true);
    });
    // Separate from the refusal above: this passes the text that did get into the field to the
    // manager for checking.
    input.onValueChanged.AddListener([manager](const std::string& value) {
        if (manager) manager->ValidateName(value);
    });
    spacer(namePanel.body);
    auto& confirm = button(namePanel.body, kConfirmNameButton, Key("Common.OK"), ButtonArt::Primary, kSignInButton);
    // Disabled because the field starts empty and no change has been reported yet; the manager
    // receives the button at the end of this function.
    confirm.interactable = false;
    confirm.onClick.AddListener([manager] {
        if (manager) manager->SetNameDone();
    });

    // The panels hang on the canvas beside the screen, not in its column, so the column does not
    // lay them out. Later ones are drawn over earlier ones, which makes the order of these calls
    // matter.
    buildTransferCodePanel(canvasObject, auth);
    buildRecoverSessionPanel(engine, canvasObject, auth);
    // Last, so its panel is drawn over the others.
    buildLanguageButton(engine, screen, canvasObject);

    // The transfer panel has already set its own fields. These are set last, so the panel builders
    // called above must not count on them.
    auth.signInButtonGroup = &group;
    auth.TransferCodeButton = &transferButton.sceneObject();
    auth.loadingIndicator = &busy;
    auth.TOSPanel = &tos.root;
    auth.ChooseNamePanel = &namePanel.root;
    auth.ConfirmNameButton = &confirm;
}

}  // namespace Vellum::Scenes
