// The tutorial's last phase: the found cat summoned from the collection book, and the end.
#include "Cats/CatDataManager.hpp"
#include "Framework/LocalizedText.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/WallClock.hpp"
#include "Summon/GachaManager.hpp"
#include "Summon/GachaTable.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Log.hpp"
#include "Platform/SceneObject.hpp"
#include "Platform/UI/Button.hpp"
#include "Tutorial/Tutorial.hpp"
#include "Tutorial/TutorialPhases.hpp"
#include "Tutorial/TutorialStates.hpp"

#include <algorithm>
#include <optional>

namespace Vellum::GameFlowSystem {

using namespace Platform;

namespace {

void hideMask() {
    if (SceneObject* mask = Tutorial::Instance().ScreenMask()) mask->SetActive(false);
}

SceneObject* firstNamed(const std::string& name) {
    auto found = Tutorial::Instance().FindInActiveObjectsByName(name);
    if (found.empty()) {
        Log::error("Tutorial: no object \"" + name + "\" on this screen");
        return nullptr;
    }
    return found.front();
}

// The collection book's way home stays shut until the lesson has had its cat summoned.
void setBackToMainOpen(bool open) {
    // The search can return several objects of this name, so each one that has a button is set.
    for (SceneObject* back : Tutorial::Instance().FindInActiveObjectsByName("BackToMain")) {
        if (auto* button = back->getComponent<Button>()) button->interactable = open;
    }
}

// Answers false while the cat data is not up or no cat is at home, so a lesson polling it simply
// goes on waiting.
bool foundCatIsHomeCat() {
    if (!CatDataManager::IsInitialized()) return false;
    const CatModel* current = CatDataManager::Instance().CurrentCat;
    return current && current->id == TutorialPhases::FoundCatId;
}

// The end reward covers one ten-draw of this month in the month's currency: the gems raised to
// the ten-draw's price in a month paid in gems, the tickets for it added in a ticket month.
std::vector<RewardModel> withTheMonthsTenDraw(std::vector<RewardModel> rewards) {
    const auto table = Engine::current().assets().readText(GachaManager::kGachaDatabasePath);
    const int month = wallClock(Engine::current()).now().month;
    std::optional<Summon::GachaMonth> entry;
    // An unreadable or damaged table leaves `entry` empty, and the rewards then go out unchanged:
    // a table problem costs the player the extra draw, not the end of the tutorial.
    if (table.success) {
        try {
            entry = Summon::parseGachaMonth(table.text, month);
        } catch (const std::exception& error) {
            Log::error(std::string("Tutorial: the summon table is damaged (") + error.what() +
                       "); the end reward covers no ten-draw");
        }
    }
    // A price of 0 or less is treated like a missing month, since it would yield a worthless or
    // negative reward.
    if (!entry || entry->baseCost <= 0) {
        if (table.success) Log::error("Tutorial: the summon table prices no summon this month; the end reward covers no ten-draw");
        return rewards;
    }
    const std::int32_t tenDraw = 10 * entry->baseCost;
    // These names are the key for finding an existing reward below, so the gem name has to match
    // the one TutorialEnd's constructor uses.
    const char* name = entry->costType == BalanceType::gem ? "水晶" : "召喚券";
    auto same = std::find_if(rewards.begin(), rewards.end(),
                             [name](const RewardModel& r) { return r.rewardType == RewardType::balance && r.name == name; });
    if (same != rewards.end()) {
        // Raised, never added or lowered: against the constructor's 500 gems, a base cost of 150
        // makes the ten-draw 1500 and the reward becomes 1500, while a base cost of 30 makes it
        // 300 and the reward stays 500.
        same->count = std::max(same->count, tenDraw);
    } else {
        // Nothing in the list is in this currency yet, so a new entry is appended: a base cost of
        // 1 ticket adds 10 tickets beside the cookies and gems.
        RewardModel tickets;
        tickets.rewardType = RewardType::balance;
        tickets.name = name;
        tickets.count = tenDraw;
        rewards.push_back(tickets);
    }
    return rewards;
}

}  // namespace

void gotoCollection::OnEnter(FlowGraph&) {
    Log::info("Tutorial: Goto CatCollection");
    start(lesson());
}

Routine gotoCollection::lesson() {
    co_await waitLoaded();
    // The home screen has to exist before its buttons are shut, or buttons created afterwards
    // would stay open.
    co_await waitForHome();
    tutorial().DisableAllButton("HomeView");
    // Reopened after the general lock; in the reverse order the lock would shut this button again.
    tutorial().RegainAccessToButton("CollectionButton");
    listenClick("CollectionButton", isButtonClicked);
    hideMask();
    tutorial().ShowTeacherSpeech(Key("Tutorial.GoSummonIra"));
    tutorial().DismissTeacher();
    co_await waitFlag(isButtonClicked);
    co_await waitSeconds(0.21);
    co_await waitLoaded();
    finish();
}

void SelectCollectedCat::OnEnter(FlowGraph&) {
    _catInfoCanvas = Engine::current().find("CatInfoCanvas");
    Log::info("Select the cat to open CatDataPanel");
    // The home screen's task line is done with: the player is in the collection book.
    tutorial().DismissTeacherSpeech();
    tutorial().Say(Key("Tutorial.PickIra"));
    setBackToMainOpen(false);
    hideMask();
    start(lesson());
}

Routine SelectCollectedCat::lesson() {
    co_await waitSeconds(0.5);
    co_await waitTouch();
    tutorial().DismissTeacher();
    // Looks the page up again on each check and asks whether it is really visible. The lesson
    // therefore follows the page itself and not a particular press, and copes with a page that is
    // not there yet.
    auto pageOpen = [] {
        auto found = Tutorial::Instance().FindInActiveObjectsByName("CatInfoCanvas");
        return !found.empty() && found.front()->activeInHierarchy();
    };
    co_await WaitUntil(pageOpen);
    finish();
}

void SummonCat::OnEnter(FlowGraph&) {
    Log::info("In CatInfoPanel press SummonsBut");
    tutorial().Say(Key("Tutorial.StoriesHere"));
    // Leaving the page stays shut while the teacher speaks; lesson() reopens this button after the
    // touch, but the way home waits for the summoned cat.
    tutorial().SetButtonInteractable("BackToCollection", false);
    setBackToMainOpen(false);
    hideMask();
    start(lesson());
}

Routine SummonCat::lesson() {
    co_await waitTouch();
    tutorial().SetButtonInteractable("BackToCollection", true);
    tutorial().DismissTeacher();
    // Polls the current cat instead of listening for an event, so a found cat that is already at
    // home when the lesson starts passes at once.
    auto summoned = [] { return foundCatIsHomeCat(); };
    co_await WaitUntil(summoned);
    if (SceneObject* back = firstNamed("BackToMain")) {
        if (auto* button = back->getComponent<Button>()) {
            button->interactable = true;
            // The listener is added after the cat has arrived, so an earlier press cannot count as
            // the return home.
            listenClick(*button, isBackToMainPage);
        }
    }
    co_await waitFlag(isBackToMainPage);
    removeRuntimeListeners("BackToMain");
    co_await waitSeconds(0.21);
    co_await waitLoaded();
    // Saved after the home screen has loaded; this state records no progress before that point.
    tutorial().SaveProgressToCloud(TutorialPhases::PhaseEnd);
    finish();
}

void SummonEra::OnEnter(FlowGraph&) {
    Log::info("Summon Era out.");
    // Attached before startRoutine() waits its frame, so a summon during that frame is still
    // noticed.
    attach(Events::CatSummoned);
    hideMask();
    start(startRoutine());
}

void SummonEra::OnEvent(const std::string& eventName, EventArgs&) {
    if (eventName == Events::CatSummoned) isCatSummoned = true;
}

Routine SummonEra::startRoutine() {
    co_await NextFrame{};
    tutorial().SetButtonInteractable("BackToMain", false);
    co_await questRoutine();
}

Routine SummonEra::questRoutine() {
    co_await waitFlag(isCatSummoned);
    detach(Events::CatSummoned);
    // The way back has two steps: first to the collection list, then home. BackToMain opens after
    // the first step, and presses made before the summon do not count.
    listenClick("BackToCollection", isBackToCollectionList);
    co_await waitFlag(isBackToCollectionList);
    tutorial().SetButtonInteractable("BackToMain", true);
    co_await pressedThenLoaded("BackToMain", isBackToMainPage);
    tutorial().SaveProgressToCloud(TutorialPhases::PhaseEnd);
    finish();
}

// Sets the fixed part of the end reward. The ten-draw is worked into a copy when the reward is
// paid, so this list itself stays unchanged.
TutorialEnd::TutorialEnd() {
    RewardModel cookies;
    cookies.rewardType = RewardType::balance;
    cookies.name = "喵餅乾";
    cookies.count = 10000;
    complementReward.push_back(cookies);
    RewardModel gems;
    gems.rewardType = RewardType::balance;
    gems.name = "水晶";
    gems.count = 500;
    complementReward.push_back(gems);
}

void TutorialEnd::OnEnter(FlowGraph&) {
    Log::info("Tutorial End");
    // Listening starts before the reward is shown, so its confirmation cannot come before the
    // listener.
    attach(Events::RewardConfirmed);
    start(lesson());
}

void TutorialEnd::OnEvent(const std::string& eventName, EventArgs&) {
    if (eventName == Events::RewardConfirmed) isRewardConfirmed = true;
}

Routine TutorialEnd::lesson() {
    tutorial().DismissTeacherSpeech();
    tutorial().Say(Key("Tutorial.Farewell"));
    co_await waitSeconds(3);
    co_await waitTouch();
    tutorial().DismissTeacher();
    // This month's ten-draw comes with it; marked by the operation that pays, so a quit before
    // the confirmation never pays again.
    showAndCreditRewards(withTheMonthsTenDraw(complementReward), tutorial().TutorialCompleted());
    co_await waitFlag(isRewardConfirmed);
    detach(Events::RewardConfirmed);
    // Lifts the button locks that the lessons set. Removing the tutorial comes last because these
    // lines still reach it through tutorial().
    tutorial().RegainAccessToAllButton();
    tutorial().DestorySelf();
}

}  // namespace Vellum::GameFlowSystem
