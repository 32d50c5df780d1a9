// The tutorial's second phase: to the market, five gifts into the box, the box to the cat.
#include "Framework/LocalizedText.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Log.hpp"
#include "Platform/SceneObject.hpp"
#include "Platform/UI/Button.hpp"
#include "Cats/GiftDisplay.hpp"
#include "Tutorial/MarketLessonBox.hpp"
#include "Tutorial/Tutorial.hpp"
#include "Tutorial/TutorialPhases.hpp"
#include "Tutorial/TutorialSpeech.hpp"
#include "Tutorial/TutorialStates.hpp"

namespace Vellum::GameFlowSystem {

using namespace Platform;

namespace {

// One ticket, added to the rewards of both gift states. It is the ticket the first adventure will
// spend.
RewardModel oneAdventureTicket() {
    RewardModel ticket;
    ticket.rewardType = RewardType::balance;
    ticket.name = "探索券";
    ticket.count = 1;
    return ticket;
}

void hideMask() {
    if (SceneObject* mask = Tutorial::Instance().ScreenMask()) mask->SetActive(false);
}

}  // namespace

void gotoMarket::OnEnter(FlowGraph&) {
    Log::info("Tutorial: Goto CatMarket");
    tutorial().Say(Key("Tutorial.MarketIntro"));
    start(lesson());
}

// Opens the market button only after the dialog is gone. The short pause after the press comes
// before the loading check, which leaves the scene change time to begin.
Routine gotoMarket::lesson() {
    co_await waitTouch();
    co_await waitSeconds(0.5);
    tutorial().DismissTeacher();
    tutorial().RegainAccessToButton("CatMarketButton");
    // This listener stays on the button.
    listenClick("CatMarketButton", isGotoMarket);
    co_await waitFlag(isGotoMarket);
    co_await waitSeconds(0.21);
    co_await waitLoaded();
    finish();
}

void PurchaseGiftVer2::OnUpdate(FlowGraph&) {
    // The list fills in once the catalogue is there: its entries are locked as they come.
    if (GiftDisplay* panel = MarketLessonBox::shownPanel()) MarketLessonBox::lockList(*panel, true);
}

void PurchaseGiftVer2::OnEnter(FlowGraph&) {
    Log::info("PurchaseGiftVer2");
    start(lesson());
}

Routine PurchaseGiftVer2::lesson() {
    co_await waitNoOverlay();
    // The lesson is on the market's gift-box page: open it for the player once the market
    // has set itself up.
    co_await NextFrame{};
    if (SceneObject* tab = Engine::current().find("ShopTabGiftBox")) {
        if (auto* button = tab->getComponent<Button>()) button->onClick.Invoke();
    }
    // Nothing on the market is pressed under the teacher's introduction: not the tabs, not the
    // gift list's entries or its close button.
    tutorial().DisableAllButton("CatMarket");
    tutorial().SetButtonInteractable("Cost Multiplier Button", false);
    tutorial().SetButtonInteractable("PurchaseButton", false);
    tutorial().SetButtonInteractable("BackToMain", false);
    tutorial().Say(Key("Tutorial.BuyFiveGifts"));
    co_await waitSeconds(1);
    co_await waitTouch();
    tutorial().DismissTeacher();
    finish();
}

BuyTheGift::BuyTheGift() { complementReward.push_back(oneAdventureTicket()); }

void BuyTheGift::showCount() {
    tutorial().ShowTeacherSpeech(countedSpeech("Tutorial.GiftsInBox", _giftCounter, GiftAmount));
}

void BuyTheGift::OnEnter(FlowGraph&) {
    Log::info("BuyTheGift");
    _giftCounter = 0;
    questCompleted = isRewardConfirmed = isBackToMainPage = false;
    pointedAt_.clear();
    showCount();
    tutorial().SetButtonInteractable("PurchaseButton", true);
    attach(Events::QuestEvent);
    attach(Events::RewardConfirmed);
    hideMask();
    start(lesson());
}

void BuyTheGift::OnEvent(const std::string& eventName, EventArgs& args) {
    if (eventName == Events::RewardConfirmed) {
        if (questCompleted) isRewardConfirmed = true;
        return;
    }
    if (eventName != Events::QuestEvent) return;
    // The count is what the box held up to this frame (the box empties as it is given).
    if (questText(args) == QuestKeys::SendGift && _giftCounter == GiftAmount) questCompleted = true;
}

// Counts what really went into the box (from the list, from stock or bought as the bonus; a
// refused purchase never gets there, and a box filled before a quit counts again), keeps the
// list locked to the bonus purchase, gives what the purchases would be short of, and points
// the hand at what is to be pressed next.
void BuyTheGift::OnUpdate(FlowGraph&) {
    if (questCompleted) return;
    GiftDisplay* panel = MarketLessonBox::shownPanel();
    if (!panel) return;
    MarketLessonBox::lockList(*panel, true);
    const int held = MarketLessonBox::giftsInBox().value_or(0);
    if (held != _giftCounter) {
        _giftCounter = held;
        showCount();
    }
    MarketLessonBox::setPurchaseOpen(*panel, _giftCounter < GiftAmount);
    box_.topUp(*panel, GiftAmount - _giftCounter);
    const std::string wanted = _giftCounter >= GiftAmount ? "GiftBox" : "PurchaseButton";
    if (wanted != pointedAt_) {
        pointedAt_ = wanted;
        tutorial().PointAt(wanted);
    }
}

Routine BuyTheGift::lesson() {
    co_await waitFlag(questCompleted);
    tutorial().StopPointing();
    if (GiftDisplay* panel = MarketLessonBox::shownPanel()) MarketLessonBox::lockList(*panel, false);
    tutorial().DismissTeacherSpeech();
    detach(Events::QuestEvent);
    co_await waitSeconds(1);
    showAndCreditRewards(complementReward, tutorial().PhaseReached(TutorialPhases::Phase2_3));
    co_await waitFlag(isRewardConfirmed);
    detach(Events::RewardConfirmed);
    tutorial().SetButtonInteractable("PurchaseButton", false);
    tutorial().SetButtonInteractable("Cost Multiplier Button", true);
    tutorial().Say(Key("Tutorial.IraMissing"));
    co_await waitSeconds(2);
    co_await waitTouch();
    tutorial().DismissTeacher();
    tutorial().RegainAccessToButton("BackToMain");
    tutorial().ShowTeacherSpeech(Key("Tutorial.BackLeft"));
    tutorial().PointAt("BackToMain");
    co_await pressedThenLoaded("BackToMain", isBackToMainPage);
    tutorial().StopPointing();
    finish();
}

PurchaseGift::PurchaseGift() { complementReward.push_back(oneAdventureTicket()); }

void PurchaseGift::OnEnter(FlowGraph&) {
    Log::info("Give Cat Gift.");
    attach(Events::QuestEvent);
    attach(Events::RewardConfirmed);
    hideMask();
    start(startRoutine());
}

// Unlike BuyTheGift, this state does not count purchases: one SendGift event completes the quest.
void PurchaseGift::OnEvent(const std::string& eventName, EventArgs& args) {
    if (eventName == Events::RewardConfirmed) {
        isRewardConfirmed = true;
        return;
    }
    if (eventName == Events::QuestEvent && questText(args) == QuestKeys::SendGift) questCompleted = true;
}

Routine PurchaseGift::startRoutine() {
    tutorial().DisableAllButton("CatMarket");
    tutorial().RegainAccessToButton("PurchaseButton");
    co_await NextFrame{};
    tutorial().ShowTeacherSpeech(Key("Tutorial.BuyFiveAndGive"));
    tutorial().HowPlay("giving", 5);
    co_await questRoutine();
}

Routine PurchaseGift::questRoutine() {
    co_await waitFlag(questCompleted);
    detach(Events::QuestEvent);
    showAndCreditRewards(complementReward, tutorial().PhaseReached(TutorialPhases::Phase2_3));
    co_await waitFlag(isRewardConfirmed);
    detach(Events::RewardConfirmed);
    tutorial().SetButtonInteractable("PurchaseButton", false);
    tutorial().Say(Key("Tutorial.IraMissing"));
    co_await waitSeconds(3);
    co_await waitTouch();
    tutorial().DismissTeacher();
    tutorial().ShowTeacherSpeech(Key("Tutorial.BackRight"));
    tutorial().RegainAccessToButton("BackToMain");
    co_await pressedThenLoaded("BackToMain", isBackToMainPage);
    finish();
}

}  // namespace Vellum::GameFlowSystem
