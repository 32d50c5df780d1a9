/*
 * Common ground for the lesson states: event and click listeners that are recorded so they can be
 * undone, waits built as routines, and the paying of rewards. Bus events arrive at onBus and go on
 * to the state's OnEvent, while clicks raise a bool that waitFlag watches. Routines run on the
 * Tutorial object, so it must exist before start is called.
 */
#include "Tutorial/TutorialState.hpp"

#include "Account/BalanceType.hpp"
#include "Account/PlayerDataManager.hpp"
#include "Framework/Global.hpp"
#include "Framework/NotificationCenter.hpp"
#include "GameFlowSystem/LoadingManager.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Button.hpp"
#include "Summon/RewardController.hpp"
#include "Tutorial/Tutorial.hpp"
#include "Tutorial/TutorialRecord.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Quests/RewardGrant.hpp"

#include <algorithm>

namespace Vellum::GameFlowSystem {

using namespace Platform;

// Bus callbacks hold this state's address, so each recorded one must be detached before the state
// goes. A button that no longer exists is skipped.
TutorialState::~TutorialState() {
    for (const auto& name : attached_) {
        NotificationCenter::DetachListener(name, EventCallback::Bind<&TutorialState::onBus>(this));
    }
    for (auto& listener : clickListeners_) {
        if (auto* button = listener.button.get()) button->onClick.RemoveListener(listener.id);
    }
}

Tutorial& TutorialState::tutorial() { return Tutorial::Instance(); }

void TutorialState::start(Routine routine) { tutorial().StartRoutine(std::move(routine)); }

// The tutorial may already have removed itself, in which case there is no flow left to finish.
void TutorialState::finish() {
    if (Tutorial::IsInitialized()) Tutorial::Instance().GameFlow().Finish();
}

void TutorialState::attach(const char* eventName) {
    // One entry per name means a repeated attach does not deliver an event twice, and one detach
    // is enough.
    if (std::find(attached_.begin(), attached_.end(), eventName) != attached_.end()) return;
    NotificationCenter::AttachListener(eventName, EventCallback::Bind<&TutorialState::onBus>(this));
    attached_.emplace_back(eventName);
}

void TutorialState::detach(const char* eventName) {
    auto found = std::find(attached_.begin(), attached_.end(), eventName);
    if (found == attached_.end()) return;
    NotificationCenter::DetachListener(eventName, EventCallback::Bind<&TutorialState::onBus>(this));
    attached_.erase(found);
}

void TutorialState::onBus(EventArgs& args) { OnEvent(args.EventName, args); }

bool TutorialState::listenClick(const std::string& buttonName, bool& flag) {
    Button* button = tutorial().FindButton(buttonName);
    if (!button) return false;
    return listenClick(*button, flag);
}

bool TutorialState::listenClick(Button& button, bool& flag) {
    // The listener keeps the flag's address, so the flag must outlive the listener. A press sets
    // it to true and nothing here resets it.
    bool* target = &flag;
    int id = button.onClick.AddListener([target] { *target = true; });
    clickListeners_.push_back({Ref<Button>(&button), button.sceneObject().name(), id});
    return true;
}

void TutorialState::removeRuntimeListeners(const std::string& buttonName) {
    // Drops each listener recorded under the name, including those whose button is already gone.
    std::erase_if(clickListeners_, [&](ClickListener& listener) {
        if (listener.buttonName != buttonName) return false;
        if (auto* button = listener.button.get()) button->onClick.RemoveListener(listener.id);
        return true;
    });
}

// The name is copied but the flag is held by reference, so the flag must live until the routine
// ends.
Routine TutorialState::pressedThenLoaded(std::string buttonName, bool& flag) {
    listenClick(buttonName, flag);
    co_await waitFlag(flag);
    removeRuntimeListeners(buttonName);
    // waitLoaded ends at once if progress already stands at 1, so this pause comes before progress
    // is read.
    co_await waitSeconds(0.21);
    co_await waitLoaded();
}

Routine TutorialState::waitSeconds(double seconds) {
    const WaitForSecondsRealtime pause{seconds};
    co_await pause;
}

Routine TutorialState::waitTouch() {
    // Tests for a touch being present, not for a new one: a finger already down ends the wait.
    auto touched = [] { return Input::anyTouchCount() > 0; };
    co_await WaitUntil(touched);
}

// The overlay passes 0.8 while the new screen is still being put up (it holds at 0.9 until
// the scene is active): a lesson waits for the bar's end, when the screen's objects exist.
Routine TutorialState::waitLoaded() {
    auto loaded = [] { return !Global::IsInitialized() || Global::Instance().loadingManager.Progress() >= 1.0f; };
    co_await WaitUntil(loaded);
}

Routine TutorialState::waitNoOverlay() {
    auto closed = [] { return !Global::IsInitialized() || !Global::Instance().loadingManager.IsLoading(); };
    co_await WaitUntil(closed);
}

Routine TutorialState::waitForHome() {
    auto homeUp = [] { return Engine::current().find("HomeView") != nullptr; };
    co_await WaitUntil(homeUp);
}

Routine TutorialState::waitFlag(const bool& flag) {
    const bool* watched = &flag;
    auto raised = [watched] { return *watched; };
    co_await WaitUntil(raised);
}

void TutorialState::showAndCreditRewards(const std::vector<RewardModel>& rewards,
                                         std::map<std::string, std::string> phaseRecord) {
    SceneObject* panel = Engine::current().find("RewardControl");
    RewardController* controller = panel ? panel->getComponent<RewardController>() : nullptr;
    if (controller) {
        controller->ShowRewards(rewards, nullptr);
    } else {
        Log::error("Tutorial: no reward panel \"RewardControl\" on this screen; the reward is credited unseen");
    }
    // Read before the record is moved into the operation below; a record without "progress" is
    // labelled "?".
    const std::string phase = phaseRecord.count("progress") ? phaseRecord.at("progress") : std::string("?");
    PlayerOperation operation("Tutorial phase " + phase + " reward");
    RewardGrant grant;
    for (const auto& reward : rewards) {
        // Other kinds of reward are shown on the panel but not credited here.
        if (reward.rewardType != RewardType::balance) continue;
        if (!grant.stageCurrency(operation, reward)) Log::error("Tutorial: the reward \"" + reward.name + "\" is no currency");
    }
    // The phase travels in the same operation as the currency, so it is not saved apart from the
    // reward. Without a PlayerDataManager neither is sent.
    operation.writeCloud(kTutorialRecordKey, std::move(phaseRecord));
    if (!PlayerDataManager::IsInitialized()) {
        Log::error("Tutorial: no balances to credit; " + operation.label() + " is not paid");
        return;
    }
    // The phase name is captured by value because the result can arrive after this function has
    // returned.
    PlayerDataManager::Instance().Apply(operation).then([phase](const ServiceTask<OperationResult>& done) {
        if (done.IsFaulted()) {
            Log::error("Tutorial: the reward of phase " + phase + " and its record were refused: " + done.errorMessage());
        } else {
            Log::info("Tutorial: the reward of phase " + phase + " paid and the phase recorded");
        }
    });
}

// An event that carries no text gives an empty string.
std::string TutorialState::questText(const EventArgs& args) {
    const std::string* text = args.text();
    return text ? *text : std::string();
}

}  // namespace Vellum::GameFlowSystem
