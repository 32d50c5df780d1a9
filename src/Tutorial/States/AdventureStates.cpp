// The tutorial's third phase: the first adventure, which finds the missing cat.
#include "Account/PlayerDataManager.hpp"
#include "Framework/LocalizedText.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Log.hpp"
#include "Platform/SceneObject.hpp"
#include "Tutorial/Tutorial.hpp"
#include "Tutorial/TutorialPhases.hpp"
#include "Tutorial/TutorialStates.hpp"

namespace Vellum::GameFlowSystem {

using namespace Platform;

namespace {

void hideMask() {
    if (SceneObject* mask = Tutorial::Instance().ScreenMask()) mask->SetActive(false);
}

// The lesson's own run needs a ticket: a player who resumes here with none (or spent the
// market's on a run that was cut short) is given one, so the lesson can never strand them.
void makeSureOfATicket() {
    if (!PlayerDataManager::IsInitialized()) return;
    auto& balances = PlayerDataManager::Instance();
    if (balances.Balance(BalanceType::adventureTicket) >= 1) return;
    Log::info("Tutorial: no adventure ticket for the first adventure; giving one");
    balances.IncrementBalance(BalanceType::adventureTicket, 1);
}

}  // namespace

void gotoAdventure::OnEnter(FlowGraph&) { start(lesson()); }

Routine gotoAdventure::lesson() {
    // Coming from the market, the home screen is still being built.
    co_await waitForHome();
    tutorial().DisableAllButton("HomeView");
    tutorial().RegainAccessToButton("AdventureButton");
    listenClick("AdventureButton", isButtonClicked);
    hideMask();
    tutorial().ShowTeacherSpeech(Key("Tutorial.TapAdventure"));
    tutorial().DismissTeacher();
    co_await waitFlag(isButtonClicked);
    removeRuntimeListeners("AdventureButton");
    makeSureOfATicket();
    co_await waitSeconds(0.21);
    co_await waitLoaded();
    finish();
}

void ReadyAdventure::OnEnter(FlowGraph&) {
    Log::info("Ready fot frist time Adventure");
    // The home screen's task line is done with: the player is on the adventure screen.
    tutorial().DismissTeacherSpeech();
    tutorial().Say(Key("Tutorial.PressExplore"));
    attach(Events::QuestEvent);
    tutorial().SetButtonInteractable("StartAdventureButton", false);
    hideMask();
    start(lesson());
}

void ReadyAdventure::OnEvent(const std::string& eventName, EventArgs& args) {
    if (eventName != Events::QuestEvent || questText(args) != QuestKeys::StartAdventure) return;
    tutorial().HowPlay("house", 3);
    // The lesson goes on once a run has really started, not on the press alone: a start the
    // adventure refused would leave the player with a locked way back.
    questCompleted = true;
}

Routine ReadyAdventure::lesson() {
    tutorial().SetButtonInteractable("BackToMain", false);
    co_await waitTouch();
    // The dialog's card would cover the start button it asks the player to press.
    tutorial().DismissTeacher();
    tutorial().SetButtonInteractable("StartAdventureButton", true);
    listenClick("StartAdventureButton", startClicked_);
    co_await waitFlag(questCompleted);
    removeRuntimeListeners("StartAdventureButton");
    detach(Events::QuestEvent);
    tutorial().DismissTeacher();
    finish();
}

void FindCatVer2::OnEnter(FlowGraph&) {
    Log::info("Search for Era.");
    attach(Events::QuestEvent);
    attach(Events::RewardConfirmed);
    hideMask();
    start(lesson());
}

void FindCatVer2::OnEvent(const std::string& eventName, EventArgs& args) {
    if (eventName == Events::RewardConfirmed) {
        isRewardConfirmed = true;
        return;
    }
    if (eventName == Events::QuestEvent && questText(args) == QuestKeys::StartAdventure) tutorial().HowPlay("house", 3);
}

Routine FindCatVer2::lesson() {
    co_await waitFlag(isRewardConfirmed);
    tutorial().SetButtonInteractable("StartAdventureButton", false);
    tutorial().Say(Key("Tutorial.FoundIra"));
    co_await waitSeconds(3);
    co_await waitTouch();
    tutorial().DismissTeacher();
    tutorial().SetButtonInteractable("BackToMain", true);
    tutorial().ShowTeacherSpeech(Key("Tutorial.BackLeft"));
    co_await pressedThenLoaded("BackToMain", isBackToMainPage);
    detach(Events::QuestEvent);
    detach(Events::RewardConfirmed);
    tutorial().SaveProgressToCloud(TutorialPhases::Phase3_4);
    finish();
}

void FindCat::OnEnter(FlowGraph&) {
    Log::info("Search for Era.");
    attach(Events::RewardConfirmed);
    hideMask();
    start(startRoutine());
}

void FindCat::OnEvent(const std::string& eventName, EventArgs&) {
    if (eventName == Events::RewardConfirmed) isRewardConfirmed = true;
}

Routine FindCat::startRoutine() {
    co_await NextFrame{};
    tutorial().SetButtonInteractable("BackToMain", false);
    tutorial().HowPlay("house", 5);
    co_await questRoutine();
}

Routine FindCat::questRoutine() {
    co_await waitFlag(isRewardConfirmed);
    detach(Events::RewardConfirmed);
    tutorial().SetButtonInteractable("StartAdventureButton", false);
    tutorial().Say(Key("Tutorial.FoundIra"));
    co_await waitSeconds(3);
    co_await waitTouch();
    tutorial().DismissTeacher();
    tutorial().SetButtonInteractable("BackToMain", true);
    co_await pressedThenLoaded("BackToMain", isBackToMainPage);
    tutorial().SaveProgressToCloud(TutorialPhases::Phase3_4);
    finish();
}

}  // namespace Vellum::GameFlowSystem
