// The tutorial's entry and its first phase: greeting, the first cat, tickling, picking up.
#include "Account/AuthManager.hpp"
#include "Cats/CatDataManager.hpp"
#include "Cats/CatDisplay.hpp"
#include "Framework/LocalizedText.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/FlowGraph/BehaviourFields.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Log.hpp"
#include "Platform/SceneObject.hpp"
#include "Platform/Skeleton/AnimationState.hpp"
#include "Platform/Skeleton/SkeletonGraphic.hpp"
#include "Tutorial/Tutorial.hpp"
#include "Tutorial/TutorialPhases.hpp"
#include "Tutorial/TutorialSpeech.hpp"
#include "Tutorial/TutorialStates.hpp"

namespace Vellum::GameFlowSystem {

using namespace Platform;


void TutorialInit::OnEnter(FlowGraph& graph) {
    auto& auth = AuthManager::Instance();
    auth.isInTutorial = true;
    tutorial().DisableAllButton("HomeView");
    // The saved phase alone does not decide where to resume: owning the found cat can move the
    // player past the adventure.
    const std::string trigger = TutorialPhases::resumeTriggerFor(auth.tutorialPhase, ownsTheFoundCat());
    // With nothing left to teach, this state finishes directly and sets no trigger on the graph.
    if (trigger == TutorialPhases::FinishTrigger) {
        finish();
        return;
    }
    // A player who already has the found cat must not run (and be paid for) the adventure again.
    if (trigger == TutorialPhases::Phase3_4Trigger && auth.tutorialPhase == TutorialPhases::Phase2_3) {
        Log::info("Tutorial: the missing cat is already found; going on to the collection");
        // The stored phase moves on as well, so it agrees with the lesson that is entered now.
        tutorial().SaveProgressToCloud(TutorialPhases::Phase3_4);
    }
    graph.SetTrigger(trigger);
}

void TutorialBegin::OnEnter(FlowGraph&) {
    Log::info("TutorialBegin");
    auto lesson = []() -> Routine {
        tutorial().Say(Key("Tutorial.Welcome"));
        co_await waitSeconds(2);
        co_await waitTouch();
        finish();
    };
    start(lesson());
}

void SummonAndGiveNewCat::OnEnter(FlowGraph&) {
    // Cleared on each entry, or a second run of this state would ignore the stone's completion and
    // never hand the cat over.
    completed_ = false;
    SceneObject* stone = tutorial().TeleStone();
    skeletonGraphics = stone ? stone->getComponent<SkeletonGraphic>() : nullptr;
    if (skeletonGraphics && skeletonGraphics->valid()) {
        // Subscribed before the animation is started further down, so its completion cannot be
        // missed.
        completeHandler_ = skeletonGraphics->AnimationState().Complete.add([this](TrackEntry&) { onTeleStoneComplete(); });
    }

    auto& cats = CatDataManager::Instance();
    if (CatModel* firstCat = cats.getCatDatabaseByName(TutorialPhases::FirstCatName)) {
        // Stored before the animation starts, so owning the cat does not depend on the animation
        // running to its end. A cat missing from the catalogue is logged and the lesson goes on.
        cats.saveToInventory(firstCat);
    } else {
        Log::error("Tutorial: the cat \"小滴\" is not in the catalogue");
    }
    Log::info("Summon and give new cat");
    tutorial().Say(Key("Tutorial.MeetDroplet"));

    if (stone && skeletonGraphics && skeletonGraphics->valid()) {
        stone->SetActive(true);
        // Played without looping on track 0; reaching its end raises Complete, which continues in
        // onTeleStoneComplete().
        skeletonGraphics->AnimationState().SetAnimation(0, "1", false);
    } else {
        // Without the stone's animation the cat still arrives, a moment later.
        Log::error("Tutorial: the summoning stone has no animation; giving the cat without it");
        start(arriveWithoutStone());
    }
    auto sound = []() -> Routine {
        co_await waitSeconds(0.75);
        SceneObject* sfx = tutorial().StoneSFX();
        if (auto* source = sfx ? sfx->getComponent<AudioSource>() : nullptr) source->Play();
    };
    // Runs beside the animation as its own routine, so the wait for the sound delays neither the
    // stone nor the arrival.
    start(sound());
}

Routine SummonAndGiveNewCat::arriveWithoutStone() {
    co_await waitSeconds(1);
    // Joins the same path the animation takes, so both ways of arriving end in the same steps.
    onTeleStoneComplete();
}

void SummonAndGiveNewCat::onTeleStoneComplete() {
    // Lets the first completion through and drops repeats; a second pass would start another input
    // routine and finish the state twice.
    if (completed_) return;
    completed_ = true;
    if (CatDisplay::IsInitialized()) CatDisplay::Instance().changeCat(TutorialPhases::FirstCatName);
    if (SceneObject* stone = tutorial().TeleStone()) stone->SetActive(false);
    tutorial().makeRendererOnTop(true);
    auto input = []() -> Routine {
        co_await waitSeconds(1.2);
        co_await waitTouch();
        tutorial().DismissTeacher();
        finish();
    };
    start(input());
}

void TickleCat::Configure(const BehaviourFields& fields) {
    TicklingAmount = static_cast<std::int32_t>(fields.getNumber("TicklingAmount", TicklingAmount));
    // The counter is compared after it is raised, so the first tickle already makes it 1. A target
    // of 0 would never be matched and the lesson could not end.
    if (TicklingAmount < 1) TicklingAmount = 1;
}

void TickleCat::showCount() { tutorial().ShowTeacherSpeech(countedSpeech("Tutorial.TickleProgress", _tickleCounter, TicklingAmount)); }

void TickleCat::OnEnter(FlowGraph&) {
    Log::info("Tickle Cat for " + std::to_string(TicklingAmount) + " times.");
    // A tap that tickles can also catch an earlier tickle's drop lying under the finger.
    tutorial().EarlyPickups().start();
    showCount();
    attach(Events::QuestEvent);
    if (SceneObject* mask = tutorial().ScreenMask()) mask->SetActive(false);
    tutorial().HowPlay("point", 2);
    start(lesson());
}

Routine TickleCat::lesson() {
    // OnEvent() sets the flag on the tickle that reaches the target; with an amount of 3, that is
    // the third one.
    co_await waitFlag(questCompleted);
    questCompleted = false;
    detach(Events::QuestEvent);
    tutorial().DismissTeacher();
    finish();
}

void TickleCat::OnEvent(const std::string& eventName, EventArgs& args) {
    if (eventName != Events::QuestEvent || questText(args) != QuestKeys::CatTickled) return;
    _tickleCounter += 1;
    showCount();
    if (_tickleCounter == TicklingAmount) {
        questCompleted = true;
        tutorial().DismissTeacherSpeech();
    }
}

FetchCatThings::FetchCatThings() {
    RewardModel cookies;
    cookies.rewardType = RewardType::balance;
    cookies.name = "喵餅乾";
    cookies.count = 1000;
    complementReward.push_back(cookies);
}

void FetchCatThings::Configure(const BehaviourFields& fields) {
    FetchAmount = static_cast<std::int32_t>(fields.getNumber("FetchAmount", FetchAmount));
    if (FetchAmount < 1) FetchAmount = 1;
}

void FetchCatThings::OnEnter(FlowGraph&) {
    Log::info("Fetch Cat's thingy with amount of " + std::to_string(FetchAmount) + ".");
    // The drops asked for are the ones the tickles made: those already picked up count, or a
    // player who caught one while tickling would be asked for more than lie there.
    const std::int32_t early = tutorial().EarlyPickups().take();
    if (early > 0) {
        Log::info("Tutorial: " + std::to_string(early) + " of the drops were picked up before the sweep lesson");
        fetchCounter += early;
        // With 5 wanted and 2 caught early, 3 more are needed. If 5 or more were caught early, the
        // goal is already met, but firstLesson() still gives its introduction.
        if (fetchCounter >= FetchAmount) questCompleted = true;
    }
    // Attached after take() has stopped the tally, so one pick-up is not counted by both.
    attach(Events::QuestEvent);
    attach(Events::RewardConfirmed);
    start(firstLesson());
}

Routine FetchCatThings::firstLesson() {
    tutorial().Say(Key("Tutorial.Quill"));
    co_await waitSeconds(2);
    co_await waitTouch();
    tutorial().HowPlay("gather", 2);
    tutorial().DismissTeacher();
    // Shown here just for drops already counted, early or during the introduction; otherwise the
    // first pick-up brings up the progress line through OnEvent().
    if (fetchCounter > 0) tutorial().ShowTeacherSpeech(countedSpeech("Tutorial.PickUpProgress", fetchCounter, FetchAmount));
    co_await questRoutine();
}

Routine FetchCatThings::questRoutine() {
    // Passes straight through when the early pick-ups, or those made during the introduction,
    // already reached the target.
    co_await waitFlag(questCompleted);
    co_await waitSeconds(0.5);
    detach(Events::QuestEvent);
    tutorial().DismissTeacherSpeech();
    // The phase reached is handed to the call that credits the reward and not saved as a separate
    // step afterwards.
    showAndCreditRewards(complementReward, tutorial().PhaseReached(TutorialPhases::Phase1_2));
    co_await waitFlag(isRewardConfirmed);
    detach(Events::RewardConfirmed);
    finish();
}

void FetchCatThings::OnEvent(const std::string& eventName, EventArgs& args) {
    if (eventName == Events::RewardConfirmed) {
        isRewardConfirmed = true;
        return;
    }
    if (eventName != Events::QuestEvent || questText(args) != QuestKeys::PickedLoot) return;
    fetchCounter += 1;
    tutorial().ShowTeacherSpeech(countedSpeech("Tutorial.PickUpProgress", fetchCounter, FetchAmount));
    // At or above the target, because early pick-ups can start the counter beyond it: with 6
    // caught early and 5 wanted, the next one makes 7.
    if (fetchCounter >= FetchAmount) questCompleted = true;
}

}  // namespace Vellum::GameFlowSystem
