#include "Account/AuthManager.hpp"

#include "Account/PlayerTextFilter.hpp"
#include "Account/TransferCodeInput.hpp"
#include "Framework/LocalizedText.hpp"
#include "Framework/NotificationCenter.hpp"

#include "GameFlowSystem/MainFlowStates.hpp"

#include "Framework/ServiceRetry.hpp"
#include "Cats/CatDataManager.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Quests/DailyQuestManager.hpp"
#include "Quests/QuestManager.hpp"
#include "Framework/Global.hpp"
#include "GameFlowSystem/UILoading.hpp"
#include "Platform/Engine.hpp"
#include "Tutorial/TutorialRecord.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Log.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/GamesPlatform.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/Services/SessionRecovery.hpp"
#include "Platform/Services/SocialSdk.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/InputField.hpp"
#include "Platform/UI/Text.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

// These names are used in the cloud save, and all but the tutorial's in the device's preferences
// too. Changing one would leave values that players have already saved unread.
constexpr const char* kTutorialKey = "tutorial";
constexpr const char* kDisplayNameKey = "displayName";
constexpr const char* kAcceptedToSKey = "isAcceptedToS";
constexpr const char* kPlayerNoteKey = "playerNote";

constexpr const char* kTransferCodeRefused = "Transfer.Refused";

const WaitForSecondsRealtime kShortPause{0.3};
const WaitForSecondsRealtime kLongPause{1.0};
const WaitForSeconds kSignOutDelay{0.21};

// A reference that is not set is passed over, so callers need not check which parts of the screen
// exist.
void setActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The running Global, or null when the game runs without its persistent root.
Vellum::Global* findGlobal(const Engine& engine) {
    // Instance() is reached only once a Global is known to exist, because asking for an instance
    // can create one.
    if (Vellum::Global::IsInitialized()) return &Vellum::Global::Instance();
    return engine.findObjectOfType<Vellum::Global>() ? &Vellum::Global::Instance() : nullptr;
}

GameFlowSystem::LoadingManager* loadingManagerOf(const Engine& engine) {
    auto* global = findGlobal(engine);
    return global ? &global->loadingManager : nullptr;
}

}  // namespace

// Returns null, after logging it, when the engine has no hub, so callers have to check the result.
ServiceHub* AuthManager::services() const {
    auto* hub = engine().facility<ServiceHub>();
    if (!hub) Log::error("AuthManager: the game runs without its hosted services");
    return hub;
}

bool AuthManager::flowAtSignIn() const {
    auto* global = findGlobal(engine());
    // Without a Global or a graph there is no flow to wait for. Answering false here would leave
    // startWhenFlowReachesSignIn waiting for good.
    if (!global) return true;
    auto* graph = global->gameFlow.graph.get();
    if (!graph) return true;
    // The sign-in step is the state carrying SignInStep, whatever the graph calls it.
    for (auto* behaviour : graph->BehavioursOf(graph->CurrentStateName())) {
        if (dynamic_cast<GameFlowSystem::SignInStep*>(behaviour)) return true;
    }
    return false;
}

void AuthManager::Start() { StartRoutine(startWhenFlowReachesSignIn()); }

// The services are ready once the main flow reaches the sign-in step.
Routine AuthManager::startWhenFlowReachesSignIn() {
    auto atSignIn = [this] { return flowAtSignIn(); };
    if (!flowAtSignIn()) co_await WaitUntil(atSignIn);
    auto* hub = services();
    if (hub && hub->auth().sessionTokenExists()) {
        Log::info("Attempt to auto-login with cached user");
        // This start leaves the buttons as they are; if it fails, signInFailed brings them up.
        StartRoutine(handleAnonymousSignIn(true));
    } else {
        Log::info("No cached sign-in: showing the sign-in buttons");
        setActive(TransferCodeButton, hub && hub->auth().transferCodesSupported());
        setActive(signInButtonGroup, true);
    }
}

void AuthManager::autoSignIn() { StartRoutine(handleAnonymousSignIn(true)); }

// Sets the flag, the indicator and the buttons together. The flag comes first, so the guards
// against a second tap work even when there is no button group.
void AuthManager::setSignInBusy(bool busy) {
    signingIn_ = busy;
    setActive(loadingIndicator, busy);
    if (!signInButtonGroup) return;
    // The buttons stay in view but dimmed and deaf while the sign-in runs.
    for (Button* button : buttonsBelow(*signInButtonGroup)) button->interactable = !busy;
}

void AuthManager::OnClickSignIn(int loginType) {
    if (signingIn_) return;  // a second tap while one sign-in runs starts nothing
    // Unknown types are turned away before the screen is marked busy, since no routine would be
    // started that could release it again.
    if (loginType < 1 || loginType > 3) return;
    setSignInBusy(true);
    switch (loginType) {
        case 1:
            StartRoutine(handleAnonymousSignIn(true));
            break;
        case 2:
            handleGamesPlatformSignIn();
            break;
        case 3:
            handleSocialSignIn();
            break;
        default:
            break;
    }
}

// Goes on only with an open session; without one the player is sent back to the sign-in buttons.
void AuthManager::OnClickStart() {
    auto* hub = services();
    if (!hub || !hub->auth().isSignedIn()) {
        setActive(signInButtonGroup, true);
        return;
    }
    authenticateLocalUser();
}

Routine AuthManager::handleAnonymousSignIn(bool autoContinue) {
    auto* hub = services();
    if (!hub) {
        signInFailed();
        co_return;
    }
    const bool cached = hub->auth().sessionTokenExists();
    const auto task = co_await hub->auth().signInAnonymously();
    if (task.IsFaulted()) {
        Log::error("Anonymous sign-in failed: " + task.errorMessage());
        if (!offerSessionRecovery()) signInFailed();
        co_return;
    }
    // The cached session keeps the way it was first signed in.
    if (!cached) rememberSignInMethod("anonymous");
    if (autoContinue) authenticateLocalUser();
}

void AuthManager::authenticateLocalUser() {
    auto* hub = services();
    if (!hub) return;
    // The answer may arrive after this component is gone, so the callback holds a Ref and tests it
    // before use.
    Ref<AuthManager> self(this);
    hub->gamesPlatform().authenticateLocalUser([self](bool success) {
        if (self) self->validateSignIn(success);
    });
}

void AuthManager::validateSignIn(bool isSuccess) {
    Log::info("Validating sign in status");
    if (!isSuccess) {
        Log::error("User signed in failed");
        signInFailed();
        return;
    }
    logSignedInUser();
    // The busy state ends before the status check starts; from there statusCheckRunning_ guards
    // against a second run.
    setSignInBusy(false);
    setActive(signInButtonGroup, false);  // signed in: the buttons have done their part
    StartRoutine(checkPlayerStatus());
}

void AuthManager::logSignedInUser() {
    auto* hub = services();
    if (!hub) return;
    auto& platform = hub->gamesPlatform();
    Log::info("User signed in successfully: " + platform.localUserName() + " (" + platform.localUserId() + ")");
}

// A sign-in that went wrong leaves the buttons up, so the player can try again.
void AuthManager::signInFailed() {
    // Clearing the busy state also makes the buttons interactable again, so they can be used as
    // soon as they are shown.
    setSignInBusy(false);
    setActive(signInButtonGroup, true);
}

void AuthManager::handleGamesPlatformSignIn() {
    auto* hub = services();
    if (!hub) {
        setSignInBusy(false);
        return;
    }
    Ref<AuthManager> self(this);
    // signIn can throw before its callback is ever called. The catch then releases the busy state,
    // which the callback would otherwise have done.
    try {
        hub->gamesPlatform().signIn([self](PlatformSignInStatus status) {
            if (self) self->validateGamesPlatformSignIn(status);
        });
    } catch (const std::exception& e) {
        setSignInBusy(false);
        Log::error(std::string("Games platform sign-in could not start: ") + e.what());
    }
}

void AuthManager::validateGamesPlatformSignIn(PlatformSignInStatus status) {
    Log::info("Validating sign in status");
    if (status == PlatformSignInStatus::Success) {
        rememberSignInMethod("gamesPlatform");
        logSignedInUser();
        setSignInBusy(false);
        setActive(signInButtonGroup, false);
        StartRoutine(signInThenCheckStatus());
        return;
    }
    if (status == PlatformSignInStatus::Canceled) {
        Log::info("Login canceled: User canceled action.");
    } else {
        Log::error("Login error: Internal Error.");
    }
    signInFailed();
    Log::error("User signed in failed");
}

// The games platform names the player but does not sign in to the hosted services;
// without a session the status check could never load anything, so the device's
// player is signed in first.
Routine AuthManager::signInThenCheckStatus() {
    auto* hub = services();
    if (hub && !hub->auth().isSignedIn()) {
        const auto task = co_await hub->auth().signInAnonymously();
        if (task.IsFaulted()) {
            Log::error("Anonymous sign-in failed: " + task.errorMessage());
            if (!offerSessionRecovery()) signInFailed();
            co_return;
        }
    }
    co_await checkPlayerStatus();
}

void AuthManager::handleSocialSignIn() {
    auto* hub = services();
    if (!hub) {
        setSignInBusy(false);
        return;
    }
    Ref<AuthManager> self(this);
    try {
        hub->socialSdk().logInWithReadPermissions({"public_profile", "email"}, [self](const SocialLoginResult& result) {
            if (self) self->onSocialLogin(result);
        });
    } catch (const std::exception& e) {
        setSignInBusy(false);
        Log::error(std::string("Social network log-in could not start: ") + e.what());
    }
}

// The SDK's own logged-in state decides the outcome; the result is read only for its error text.
void AuthManager::onSocialLogin(const SocialLoginResult& result) {
    auto* hub = services();
    if (hub && hub->socialSdk().isLoggedIn()) {
        // The token is a credential: it goes to the sign-in and nowhere else, never to the log.
        std::string token = hub->socialSdk().accessToken();
        Log::info("Social network login succeeded");
        StartRoutine(signInWithSocialToken(std::move(token)));
        return;
    }
    setSignInBusy(false);
    if (!result.error.empty()) Log::error("Social network login failed: " + result.error);
    Log::info("The player cancelled the social network login");
    Log::error("User cancelled login");
}

Routine AuthManager::signInWithSocialToken(std::string accessToken) {
    auto* hub = services();
    if (!hub) co_return;
    const auto signingIn = hub->auth().signInWithSocialToken(accessToken);
    accessToken.assign(accessToken.size(), '\0');
    const auto task = co_await signingIn;
    if (task.IsFaulted()) {
        Log::error("Sign-in with the social network failed: " + task.errorMessage());
        signInFailed();
        co_return;
    }
    rememberSignInMethod("social");
    authenticateLocalUser();
}

void AuthManager::OnClickTransferCode() {
    if (signingIn_) return;
    if (TransferCodeField) TransferCodeField->setText("");
    // Validating an empty text disables the confirm button, so the panel never opens with it
    // enabled from an earlier code.
    ValidateTransferCode("");
    setActive(TransferCodeHint, false);
    showTransferCodeMessage("");
    setActive(TransferCodePanel, true);
}

void AuthManager::ValidateTransferCode(const std::string& value) {
    const auto kept = TransferCodeInput::filter(value);
    setActive(TransferCodeHint, kept.refused);  // says why the last characters typed were left out
    // The field is rewritten only when the filter changed the text, and without notifying, so the
    // correction does not call this handler again.
    if (kept.text != value && TransferCodeField) TransferCodeField->SetTextWithoutNotify(kept.text);
    if (ConfirmTransferButton) {
        ConfirmTransferButton->interactable = !signingIn_ && TransferCodeInput::normalize(kept.text).has_value();
    }
}

void AuthManager::ConfirmTransferCode() {
    if (signingIn_ || !TransferCodeField) return;
    const auto code = TransferCodeInput::normalize(TransferCodeField->text());
    if (!code) return;  // the button is disabled until the field holds a whole code
    showTransferCodeMessage("");
    setSignInBusy(true);
    // setSignInBusy reaches only the buttons below signInButtonGroup, so the confirm button is
    // switched off here as well.
    if (ConfirmTransferButton) ConfirmTransferButton->interactable = false;
    StartRoutine(signInWithTransferCode(*code));
}

void AuthManager::CloseTransferCodePanel() {
    // The panel stays open while a sign-in runs, since its outcome may have to be shown there.
    if (signingIn_) return;
    setActive(TransferCodePanel, false);
}

bool AuthManager::offerSessionRecovery() {
    auto* hub = services();
    auto* recovery = hub ? hub->sessionRecovery() : nullptr;
    if (!recovery || recovery->damagedSessionToken().empty() || !RecoverSessionPanel) return false;
    Log::info("The cached sign-in is damaged: offering to continue as the saved player or to start a new one");
    setSignInBusy(false);
    setActive(signInButtonGroup, false);
    savedPlayerId_.clear();
    if (SavedPlayerText) SetPlainText(*SavedPlayerText, {});
    if (ContinueSavedPlayerButton) ContinueSavedPlayerButton->interactable = false;
    setActive(RecoverSessionPanel, true);
    StartRoutine(findSavedPlayer());
    return true;
}

Routine AuthManager::findSavedPlayer() {
    auto* hub = services();
    auto* recovery = hub ? hub->sessionRecovery() : nullptr;
    if (!recovery) co_return;
    const auto task = co_await recovery->findSavedPlayer();
    if (!task.succeeded()) co_return;  // logged; starting a new player stays possible
    const SavedPlayer& saved = task.result();
    if (saved.playerId.empty()) {
        if (SavedPlayerText) SetText(*SavedPlayerText, "Recover.NoSavedPlayer");
        co_return;
    }
    savedPlayerId_ = saved.playerId;
    if (SavedPlayerText) {
        SetText(*SavedPlayerText, "Recover.SavedPlayer",
                saved.displayName.empty() ? Key("Recover.NoName") : LocalText(saved.displayName));
    }
    if (ContinueSavedPlayerButton) ContinueSavedPlayerButton->interactable = !signingIn_;
}

void AuthManager::ContinueSavedPlayer() {
    if (signingIn_ || savedPlayerId_.empty()) return;
    StartRoutine(recoverSession(true));
}

void AuthManager::StartNewPlayer() {
    if (signingIn_) return;
    StartRoutine(recoverSession(false));
}

Routine AuthManager::recoverSession(bool asSavedPlayer) {
    auto* hub = services();
    auto* recovery = hub ? hub->sessionRecovery() : nullptr;
    if (!recovery) co_return;
    setSignInBusy(true);
    if (ContinueSavedPlayerButton) ContinueSavedPlayerButton->interactable = false;
    // Named, not a conditional expression awaited in place: g++ 12 mishandles temporaries there.
    const auto recovering = asSavedPlayer ? recovery->continueAsSavedPlayer(savedPlayerId_) : recovery->startNewPlayer();
    const auto task = co_await recovering;
    if (!task.succeeded()) {
        Log::error("Recovering the sign-in failed: " + task.errorMessage());
        setSignInBusy(false);
        if (ContinueSavedPlayerButton) ContinueSavedPlayerButton->interactable = !savedPlayerId_.empty();
        co_return;
    }
    setActive(RecoverSessionPanel, false);
    // From here on the same way as a returning player's sign-in (a new player is asked the
    // terms and a name as at a first sign-in).
    authenticateLocalUser();
}

void AuthManager::showTransferCodeMessage(const std::string& messageKey) {
    if (!TransferCodeMessage) return;
    if (messageKey.empty()) {
        SetPlainText(*TransferCodeMessage, {});
    } else {
        SetText(*TransferCodeMessage, messageKey);
    }
    TransferCodeMessage->sceneObject().SetActive(!messageKey.empty());
}

// A code the server refuses is the player's to fix; a server that cannot be reached is asked
// again after the player's tap, as every load the game waits for is.
Routine AuthManager::signInWithTransferCode(std::string code) {
    auto* hub = services();
    if (!hub) {
        signInFailed();
        co_return;
    }
    for (;;) {
        const auto signingIn = hub->auth().signInWithTransferCode(code);
        const auto task = co_await signingIn;
        if (task.succeeded()) break;
        const ServiceErrorCode error = task.errorCode();
        if (error == ServiceErrorCode::NotFound || error == ServiceErrorCode::InvalidArgument) {
            Log::error("Sign-in with a transfer code was refused: " + task.errorMessage());
            setSignInBusy(false);
            ValidateTransferCode(TransferCodeField ? TransferCodeField->text() : std::string());
            showTransferCodeMessage(kTransferCodeRefused);
            co_return;
        }
        Log::error("Sign-in with a transfer code failed: " + task.errorMessage());
        const std::string what = "Signing in with a transfer code";
        co_await WaitForRetryTap(what);
    }
    code.assign(code.size(), '\0');
    Log::info("Signed in with a transfer code");
    rememberSignInMethod("anonymous");
    setActive(TransferCodePanel, false);
    // From here on the same way as a returning player's sign-in.
    authenticateLocalUser();
}

void AuthManager::markNewPlayer() {
    isFirstTimePlay = true;
    // Makes askName show its panel even when a name was loaded. The answer to the terms is left
    // alone, so terms already accepted are not asked for again.
    isNameSet = false;
    tutorialPhase.clear();
}

// Adds to the bar, and does nothing when no loading screen is up. A returning player's steps of
// 0.3, 0.5 and 0.2 add up to a full bar.
void AuthManager::raiseProgress(float amount) {
    auto* loading = loadingManagerOf(engine());
    if (loading && loading->IsLoading()) loading->SetProgress(loading->Progress() + amount);
}

Routine AuthManager::checkPlayerStatus() {
    if (*statusCheckRunning_) {
        Log::error("Checking player's status: a check is already running");
        co_return;
    }
    // Shared with the routine's frame, which may outlive this component by a frame.
    struct Running {
        std::shared_ptr<bool> flag;
        ~Running() { *flag = false; }
    } running{statusCheckRunning_};
    *running.flag = true;

    Log::info("Checking player's status...");
    const std::string overlay = kTitleLoadingUI;
    if (auto* loading = loadingManagerOf(engine())) co_await loading->OpenUI(overlay);
    if (auto* loading = loadingManagerOf(engine()); loading && loading->IsLoading()) {
        loading->SetProgress(0);
        loading->current->SetLoadingText(Tr("Loading.PlayerProgress"));
    }
    auto* hub = services();
    if (!hub) co_return;

    auto listKeys = [hub] { return hub->cloudSave().listKeys(); };
    const std::string listing = "Loading the player's saved keys";
    const auto keysTask = co_await RetryRequest(listing, listKeys);
    const std::vector<std::string> savedKeys = keysTask.result();

    auto runNewPlayerSetup = [this]() -> Routine {
        markNewPlayer();
        raiseProgress(0.2f);
        co_await kShortPause;
        if (auto* loading = loadingManagerOf(engine())) co_await loading->CloseUI();
        co_await firstTimeSetup();
    };

    std::map<std::string, std::string> values;
    if (!savedKeys.empty()) {
        auto loadStatus = [hub] {
            return hub->cloudSave().load({kTutorialKey, kDisplayNameKey, kAcceptedToSKey, kPlayerNoteKey});
        };
        const std::string statusWhat = "Loading the player's status";
        const auto valuesTask = co_await RetryRequest(statusWhat, loadStatus);
        values = valuesTask.result();
    }
    raiseProgress(0.3f);

    // The device's own copy wins over the cloud's.
    auto& prefs = engine().preferences();
    auto cloud = [&values](const char* key) -> const std::string* {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    };
    if (prefs.HasKey(kDisplayNameKey)) {
        DisplayName = prefs.GetString(kDisplayNameKey);
    } else if (auto* name = cloud(kDisplayNameKey)) {
        DisplayName = *name;
    }
    if (prefs.HasKey(kPlayerNoteKey)) {
        PlayerNote = prefs.GetString(kPlayerNoteKey);
    } else if (auto* note = cloud(kPlayerNoteKey)) {
        PlayerNote = *note;
    }
    if (prefs.HasKey(kAcceptedToSKey)) {
        isAcceptedToS = prefs.GetInt(kAcceptedToSKey) == 1;
    } else if (auto* accepted = cloud(kAcceptedToSKey)) {
        isAcceptedToS = *accepted == "true";
    }
    // A player who left on the name panel has no name yet: they are asked again.
    isNameSet = !DisplayName.empty();

    // Whoever signed in, and whichever way the check goes below, their cats and gifts
    // are loaded before the home screen. A load that keeps failing ends early; the
    // player is asked before it runs again, and what it already loaded stays.
    for (;;) {
        co_await Vellum::CatDataManager::Instance().checkPlayerInventory();
        if (!Vellum::CatDataManager::Instance().InventoryLoadFailed()) break;
        const std::string what = "Loading the player's cats";
        co_await WaitForRetryTap(what);
    }
    for (;;) {
        co_await Vellum::GiftDataManager::Instance().checkPlayerInventory();
        if (!Vellum::GiftDataManager::Instance().InventoryLoadFailed()) break;
        const std::string what = "Loading the player's gifts";
        co_await WaitForRetryTap(what);
    }
    // Story quest progress is not worth stopping the sign-in for: a failed read is logged
    // and read again at the next start.
    co_await Vellum::QuestManager::Instance().loadProgress();
    // So are the day's claims of the daily quests (claims wait until they are read).
    if (Vellum::DailyQuestManager::IsInitialized()) co_await Vellum::DailyQuestManager::Instance().loadClaims();

    if (savedKeys.empty() || !isAcceptedToS) {
        co_await runNewPlayerSetup();
        co_return;
    }
    raiseProgress(0.5f);
    co_await kLongPause;

    if (std::find(savedKeys.begin(), savedKeys.end(), kTutorialKey) != savedKeys.end()) {
        const std::string* text = cloud(kTutorialKey);
        std::string damage = "is not a JSON object";
        const auto tutorial = text ? readTutorialRecord(*text, damage) : std::nullopt;
        if (!tutorial) {
            Log::error("The saved tutorial progress " + damage + "; the tutorial starts from the beginning");
            co_await startTutorialFromTheBeginning();
            co_return;
        }
        if (tutorial->completed) {
            isFirstTimePlay = false;
            if (auto* loading = loadingManagerOf(engine())) co_await loading->CloseUI();
            co_await askNameIfMissing();
            finishFlow();
            co_return;
        }
        isFirstTimePlay = true;
        tutorialPhase = tutorial->progress;
        raiseProgress(0.2f);
        co_await kShortPause;
        if (auto* loading = loadingManagerOf(engine())) co_await loading->CloseUI();
        co_await askNameIfMissing();
        finishFlow();
        co_return;
    }

    isFirstTimePlay = true;
    tutorialPhase.clear();
    setActive(signInButtonGroup, false);
    raiseProgress(0.2f);
    co_await kShortPause;
    if (auto* loading = loadingManagerOf(engine())) co_await loading->CloseUI();
    co_await firstTimeSetup();
}

// A returning player whose name was never chosen picks one before going on.
Routine AuthManager::askNameIfMissing() {
    if (isNameSet) co_return;
    co_await askName();
}

Routine AuthManager::askName() {
    Log::info("Showing Change Name panel");
    if (!isNameSet) {
        if (ConfirmNameButton) ConfirmNameButton->interactable = isNameValid;
        setActive(ChooseNamePanel, true);
        auto named = [this] { return isNameSet; };
        // Held here until SetNameDone sets isNameSet.
        co_await WaitUntil(named);
    }
    auto& prefs = engine().preferences();
    // The name is saved even when no panel was shown, so one known only to the device or only to
    // the cloud ends up in both.
    prefs.SetString(kDisplayNameKey, DisplayName);
    prefs.Save();
    saveToCloud(kDisplayNameKey, DisplayName);
    setActive(ChooseNamePanel, false);
}

// Damaged tutorial data: the player is taken through the tutorial again from its start.
Routine AuthManager::startTutorialFromTheBeginning() {
    isFirstTimePlay = true;
    tutorialPhase.clear();
    raiseProgress(0.2f);
    co_await kShortPause;
    if (auto* loading = loadingManagerOf(engine())) co_await loading->CloseUI();
    finishFlow();
}

Routine AuthManager::firstTimeSetup() {
    Log::info("First Time Set Up");
    Log::info("Showing ToS panel");
    // A panel whose answer is already known is passed without showing it, so a
    // returning player sees no panel flash by.
    if (!isAcceptedToS) {
        setActive(TOSPanel, true);
        auto accepted = [this] { return isAcceptedToS; };
        co_await WaitUntil(accepted);
    }
    // Hidden even when it was not shown above, so the panel is off before the name is asked for,
    // whichever way was taken.
    setActive(TOSPanel, false);

    co_await askName();
    Log::info("All done! Finish this state.");
    co_await NextFrame{};
    finishFlow();
}

// Ends the current step of the main flow, which is how the paths through the status check hand
// over to the rest of the game. isFirstTimePlay and tutorialPhase have to be settled before this
// call.
void AuthManager::finishFlow() {
    Log::info(std::string("Is this player first time play this?: ") + (isFirstTimePlay ? "True" : "False"));
    if (auto* global = findGlobal(engine())) {
        global->gameFlow.Finish();
    } else {
        Log::error("AuthManager: no main flow to finish");
    }
}

void AuthManager::AcceptTos() {
    auto& prefs = engine().preferences();
    prefs.SetInt(kAcceptedToSKey, 1);
    prefs.Save();
    saveToCloud(kAcceptedToSKey, "true");
    // Set last because firstTimeSetup waits on it: the flow moves on only after the device's copy
    // is saved. The cloud write is not waited for.
    isAcceptedToS = true;
}

void AuthManager::ValidateName(const std::string& value) {
    DisplayName = PlayerTextFilter::filter(value, PlayerTextFilter::kMaxNameCharacters).text;
    isNameValid = !DisplayName.empty();
    if (ConfirmNameButton) ConfirmNameButton->interactable = isNameValid;
}

namespace {

// A name or note as the game keeps it (what the fields let through, whoever calls).
std::string keptText(const std::string& value, std::size_t maxCharacters, const char* what) {
    auto filtered = PlayerTextFilter::filter(value, maxCharacters);
    if (filtered.refused) {
        Log::error(std::string("The ") + what + " had characters the game does not keep (control or direction "
                   "characters, bytes that are not UTF-8, or more than " + std::to_string(maxCharacters) +
                   " characters); they were left out");
    }
    return std::move(filtered.text);
}

}  // namespace

void AuthManager::SetNameDone() {
    if (DisplayName.empty()) return;  // an empty name is never taken (the button is disabled for it)
    isNameSet = true;
}

void AuthManager::changeDisplayName(const std::string& given) {
    const std::string value = keptText(given, PlayerTextFilter::kMaxNameCharacters, "profile name");
    if (value.empty()) {
        Log::error("The profile name was not changed: nothing of it could be kept");
        return;
    }
    DisplayName = value;
    auto& prefs = engine().preferences();
    prefs.SetString(kDisplayNameKey, value);
    prefs.Save();
    saveToCloud(kDisplayNameKey, value);
    // The currency bar shows the name too: it follows at once, not at the next start.
    NotificationCenter::NotifyEvent(Events::DisplayNameChanged);
}

void AuthManager::changePlayerNote(const std::string& given) {
    const std::string value = keptText(given, PlayerTextFilter::kMaxNoteCharacters, "profile note");
    PlayerNote = value;
    auto& prefs = engine().preferences();
    prefs.SetString(kPlayerNoteKey, value);
    prefs.Save();
    saveToCloud(kPlayerNoteKey, value);
}

// Started and not waited for; a refused write is logged.
void AuthManager::saveToCloud(const std::string& key, const std::string& value) {
    auto* hub = services();
    if (!hub) return;
    // The callback captures a copy of the key and not this component, so it can still run after
    // the component is destroyed.
    hub->cloudSave().save({{key, CloudValue(value)}}).then([key](const ServiceTask<void>& task) {
        if (task.IsFaulted()) {
            Log::error("Saving \"" + key + "\" to the cloud failed: " + task.errorMessage());
        } else {
            Log::info("Saved \"" + key + "\" to the cloud");
        }
    });
}

void AuthManager::rememberSignInMethod(const char* method) {
    auto& prefs = engine().preferences();
    prefs.SetString(kSignInMethodKey, method);
    prefs.Save();
}

bool AuthManager::SignedInAnonymously() const {
    const std::string method = engine().preferences().GetString(kSignInMethodKey, "anonymous");
    return method != "gamesPlatform" && method != "social";
}

void AuthManager::OnClickSignOut() {
    Log::info("Signing out...");
    if (auto* hub = services()) {
        hub->auth().signOut(false);
        // With the token gone, the rebuilt sign-in screen finds no cached session and shows its
        // buttons instead of signing in by itself.
        hub->auth().clearSessionToken();
    }
    auto& prefs = engine().preferences();
    // The device's values win over the cloud's, so leaving them would give the next player to sign
    // in this player's name, note and accepted terms.
    prefs.DeleteAll();
    prefs.Save();
    rebuildFromStartup();
}

// Unlike OnClickSignOut, this leaves the session token and the preferences in place, so the new
// sign-in screen picks up the cached session by itself.
void AuthManager::RestartWithCachedSignIn() {
    Log::info("Starting again as the player of the cached session");
    rebuildFromStartup();
}

void AuthManager::rebuildFromStartup() {
    SceneObject& own = sceneObject().root();
    for (SceneObject* object : engine().liveObjects()) {
        // Only root objects are destroyed here. This component's own root is spared because it
        // still has to run signOutLater.
        if (object->parent() == nullptr && object != &own && !object->isDestroyed()) engine().destroy(*object);
    }
    // Has to come before StartRoutine, or it would stop signOutLater too and the startup scene
    // would never be loaded.
    StopAllRoutines();  // a sign-in or status check still running has nothing left to act on
    StartRoutine(signOutLater());
}

// This object goes before "Startup" is built again, so the new sign-in screen's
// manager is the one that registers.
Routine AuthManager::signOutLater() {
    co_await kSignOutDelay;
    engine().scenes().loadSceneAsync("Startup", LoadSceneMode::Single);
    // Destroys the root that holds this component, so it has to stay the last step; the load is
    // requested before it, while the engine can still be reached from here.
    engine().destroy(sceneObject().root());
}
