#pragma once

#include "Framework/Singleton.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"

#include <memory>
#include <string>

namespace Vellum::Platform {
class Button;
class InputField;
class ServiceHub;
class Text;
enum class PlatformSignInStatus;
struct SocialLoginResult;
}  // namespace Vellum::Platform

// Signs the player in, finds out whether they are new, resuming the tutorial or
// returning, walks a new player through the terms and the name, loads their cats
// and gifts, and then lets the main flow go on. Keeps the display name and the
// profile note, and signs the player out.
class AuthManager : public Vellum::Singleton<AuthManager> {
public:
    // The state of the main flow in which the sign-in runs.
    static constexpr const char* kTitleLoadingUI = "TitleLoadingUI";

    Vellum::Platform::Ref<Vellum::Platform::SceneObject> signInButtonGroup;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> signedInIndicator;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> loadingIndicator;
    bool isFirstTimePlay = false;
    bool isInTutorial = false;
    std::string tutorialPhase;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> TOSPanel;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> ChooseNamePanel;
    Vellum::Platform::Ref<Vellum::Platform::Button> ConfirmNameButton;
    bool isAcceptedToS = false;
    bool isNameValid = false;
    bool isNameSet = true;
    std::string DisplayName;
    std::string PlayerNote;

    // Continuing on this device as a player of another one, by the transfer code made on
    // that device's settings screen. The button shows only when the services offer codes.
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> TransferCodeButton;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> TransferCodePanel;
    Vellum::Platform::Ref<Vellum::Platform::InputField> TransferCodeField;
    Vellum::Platform::Ref<Vellum::Platform::Button> ConfirmTransferButton;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> TransferCodeHint;
    Vellum::Platform::Ref<Vellum::Platform::Text> TransferCodeMessage;

    // How the player signed in on this device ("anonymous", "gamesPlatform", "social"), kept
    // in the preferences; a save from before it was kept counts as anonymous.
    static constexpr const char* kSignInMethodKey = "signInMethod";
    // The player signed in anonymously (or by a transfer code): only a transfer code or a
    // save file reaches this save again once signed out.
    bool SignedInAnonymously() const;

    // The way back from a damaged cached session (embedded backend): shown when the sign-in
    // found the session file damaged; continue as the player this device's save holds, or
    // start a new one.
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> RecoverSessionPanel;
    Vellum::Platform::Ref<Vellum::Platform::Text> SavedPlayerText;
    Vellum::Platform::Ref<Vellum::Platform::Button> ContinueSavedPlayerButton;

    // 1 anonymous, 2 games platform, 3 social network; anything else starts nothing.
    void OnClickSignIn(int loginType);
    void OnClickStart();
    void autoSignIn();
    void OnClickSignOut();

    void AcceptTos();
    void ValidateName(const std::string& value);
    void SetNameDone();

    void OnClickTransferCode();
    // Keeps what may be part of a code (shown in upper case) and enables the confirm
    // button once the field holds a whole code.
    void ValidateTransferCode(const std::string& value);
    void ConfirmTransferCode();
    void CloseTransferCodePanel();
    void ContinueSavedPlayer();
    void StartNewPlayer();

    // Builds the game again from "Startup", which signs in with the cached session: after a
    // save file brought another player onto this device.
    void RestartWithCachedSignIn();

    void changeDisplayName(const std::string& value);
    void changePlayerNote(const std::string& value);

    Vellum::Platform::Routine checkPlayerStatus();
    Vellum::Platform::Routine firstTimeSetup();

protected:
    void Start() override;

private:
    Vellum::Platform::Routine startWhenFlowReachesSignIn();
    Vellum::Platform::Routine handleAnonymousSignIn(bool autoContinue);
    Vellum::Platform::Routine signInWithSocialToken(std::string accessToken);
    Vellum::Platform::Routine signInWithTransferCode(std::string code);
    void showTransferCodeMessage(const std::string& message);
    // After a failed sign-in: true (and the recovery panel up) when the cached session was damaged.
    bool offerSessionRecovery();
    Vellum::Platform::Routine findSavedPlayer();
    Vellum::Platform::Routine recoverSession(bool asSavedPlayer);
    Vellum::Platform::Routine signInThenCheckStatus();
    void handleGamesPlatformSignIn();
    void handleSocialSignIn();
    void onSocialLogin(const Vellum::Platform::SocialLoginResult& result);
    void validateSignIn(bool isSuccess);
    void validateGamesPlatformSignIn(Vellum::Platform::PlatformSignInStatus status);
    void logSignedInUser();
    void signInFailed();
    void setSignInBusy(bool busy);
    Vellum::Platform::Routine askNameIfMissing();
    Vellum::Platform::Routine askName();
    void authenticateLocalUser();
    void markNewPlayer();
    void raiseProgress(float amount);
    Vellum::Platform::Routine startTutorialFromTheBeginning();
    void finishFlow();
    Vellum::Platform::Routine signOutLater();
    void rebuildFromStartup();
    void saveToCloud(const std::string& key, const std::string& value);
    void rememberSignInMethod(const char* method);

    Vellum::Platform::ServiceHub* services() const;
    bool flowAtSignIn() const;

    bool signingIn_ = false;
    std::string savedPlayerId_;
    std::shared_ptr<bool> statusCheckRunning_ = std::make_shared<bool>(false);
};
