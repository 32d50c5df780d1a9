/*
 * Declares one class per step of the tutorial, each of which the flow graph enters through
 * OnEnter. A state that needs time declares routines of its own, which the base class can start on
 * the tutorial controller, and plain bool members for such a routine to wait on. Click listeners
 * and OnEvent work outside the routine, so these members are where the player's actions and the
 * lesson's script meet. The base's finish() moves the graph on to the next state. Flags and
 * counters get their initial values when the object is made, not at each entry.
 */
#pragma once

#include "Tutorial/MarketLessonBox.hpp"
#include "Tutorial/TutorialState.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace Vellum::Platform {
// Forward declarations are enough here: BehaviourFields and StateBehaviourRegistry are used as
// references, the other two as arguments of Platform::Ref. A source file that calls into them has
// to include their headers itself.
class BehaviourFields;
class SceneObject;
class StateBehaviourRegistry;
class SkeletonGraphic;
}  // namespace Vellum::Platform

// The lesson states of the tutorial's flow graph, in the order a new player meets them.
namespace Vellum::GameFlowSystem {

// Adds every lesson state to `registry` under its class name.
void registerTutorialStates(Platform::StateBehaviourRegistry& registry);

// Entry: resumes the saved phase, or begins at the start.
class TutorialInit : public TutorialState {
public:
    // Adds no data of its own to the base's, so the phase to resume has to come from outside this
    // object.
    void OnEnter(Platform::FlowGraph& graph) override;
};

// ---- Phase 1: the first cat, tickling it and picking up what it drops.

class TutorialBegin : public TutorialState {
public:
    void OnEnter(Platform::FlowGraph& graph) override;
};

class SummonAndGiveNewCat : public TutorialState {
public:
    void OnEnter(Platform::FlowGraph& graph) override;
    Platform::Ref<Platform::SkeletonGraphic> skeletonGraphics;

private:
    void onTeleStoneComplete();
    Platform::Routine arriveWithoutStone();
    bool completed_ = false;
    int completeHandler_ = -1;
};

class TickleCat : public TutorialState {
public:
    void Configure(const Platform::BehaviourFields& fields) override;
    void OnEnter(Platform::FlowGraph& graph) override;
    // The initialiser puts 3 in place before Configure can run, so a value set there wins and a
    // graph without one keeps 3.
    std::int32_t TicklingAmount = 3;

protected:
    // Replaces the base's empty handler. Overriding it is not enough: the state also has to
    // attach() to the event names it wants to hear.
    void OnEvent(const std::string& eventName, EventArgs& args) override;

private:
    void showCount();
    Platform::Routine lesson();
    std::int32_t _tickleCounter = 0;
    bool questCompleted = false;
};

class FetchCatThings : public TutorialState {
public:
    FetchCatThings();
    void Configure(const Platform::BehaviourFields& fields) override;
    void OnEnter(Platform::FlowGraph& graph) override;
    std::int32_t FetchAmount = 3;

protected:
    void OnEvent(const std::string& eventName, EventArgs& args) override;

private:
    Platform::Routine firstLesson();
    Platform::Routine questRoutine();
    std::int32_t fetchCounter = 0;
    bool questCompleted = false;
    // Separate from questCompleted because the quest and the reward's confirmation are announced
    // by two bus events, "Quest Event" and "Reward Confirmed"; one flag could not tell a waiting
    // routine which of them came.
    bool isRewardConfirmed = false;
};

// ---- Phase 2: the market, five gifts into the box and the box to the cat.

class gotoMarket : public TutorialState {
public:
    void OnEnter(Platform::FlowGraph& graph) override;

private:
    Platform::Routine lesson();
    // listenClick and waitFlag take their flag by reference, so it must stay valid while a
    // listener or a suspended routine holds it. A member lasts as long as the state; a local of
    // OnEnter would be gone when OnEnter returns.
    bool isGotoMarket = false;
};

class PurchaseGiftVer2 : public TutorialState {
public:
    void OnEnter(Platform::FlowGraph& graph) override;
    // This state and BuyTheGift also take the graph's update calls; the other states here work
    // from OnEnter, their routines and events.
    void OnUpdate(Platform::FlowGraph& graph) override;

private:
    Platform::Routine lesson();
};

class BuyTheGift : public TutorialState {
public:
    BuyTheGift();
    void OnEnter(Platform::FlowGraph& graph) override;
    void OnUpdate(Platform::FlowGraph& graph) override;
    std::int32_t GiftAmount = 5;

protected:
    void OnEvent(const std::string& eventName, EventArgs& args) override;

private:
    void showCount();
    Platform::Routine lesson();
    std::int32_t _giftCounter = 0;
    // Held by value, which is why this header includes MarketLessonBox.hpp instead of declaring
    // the class ahead; the box is made and destroyed with the state.
    MarketLessonBox box_;
    std::string pointedAt_;
    bool questCompleted = false;
    bool isRewardConfirmed = false;
    bool isBackToMainPage = false;
};

class PurchaseGift : public TutorialState {
public:
    PurchaseGift();
    void OnEnter(Platform::FlowGraph& graph) override;

protected:
    void OnEvent(const std::string& eventName, EventArgs& args) override;

private:
    Platform::Routine startRoutine();
    Platform::Routine questRoutine();
    bool questCompleted = false;
    bool isRewardConfirmed = false;
    bool isBackToMainPage = false;
};

// ---- Phase 3: the first adventure finds the missing cat.

class gotoAdventure : public TutorialState {
public:
    void OnEnter(Platform::FlowGraph& graph) override;

private:
    Platform::Routine lesson();
    bool isButtonClicked = false;
};

class ReadyAdventure : public TutorialState {
public:
    void OnEnter(Platform::FlowGraph& graph) override;

protected:
    void OnEvent(const std::string& eventName, EventArgs& args) override;

private:
    Platform::Routine lesson();
    bool questCompleted = false;
    bool startClicked_ = false;
};

class FindCatVer2 : public TutorialState {
public:
    void OnEnter(Platform::FlowGraph& graph) override;

protected:
    void OnEvent(const std::string& eventName, EventArgs& args) override;

private:
    Platform::Routine lesson();
    bool isRewardConfirmed = false;
    bool isBackToMainPage = false;
};

class FindCat : public TutorialState {
public:
    void OnEnter(Platform::FlowGraph& graph) override;

protected:
    void OnEvent(const std::string& eventName, EventArgs& args) override;

private:
    Platform::Routine startRoutine();
    // Two routines share the flags below, where FindCatVer2 keeps the same two flags for a single
    // one.
    Platform::Routine questRoutine();
    bool isRewardConfirmed = false;
    bool isBackToMainPage = false;
};

// ---- Phase 4: summoning the found cat from the collection book, and the end.

class gotoCollection : public TutorialState {
public:
    void OnEnter(Platform::FlowGraph& graph) override;

private:
    Platform::Routine lesson();
    bool isButtonClicked = false;
};

class SelectCollectedCat : public TutorialState {
public:
    void OnEnter(Platform::FlowGraph& graph) override;
    Platform::Ref<Platform::SceneObject> _catInfoCanvas;
    bool _CatInfoOpen = false;

private:
    Platform::Routine lesson();
};

class SummonCat : public TutorialState {
public:
    void OnEnter(Platform::FlowGraph& graph) override;

private:
    Platform::Routine lesson();
    bool isBackToMainPage = false;
};

class SummonEra : public TutorialState {
public:
    void OnEnter(Platform::FlowGraph& graph) override;

protected:
    void OnEvent(const std::string& eventName, EventArgs& args) override;

private:
    Platform::Routine startRoutine();
    Platform::Routine questRoutine();
    bool isCatSummoned = false;
    bool isBackToCollectionList = false;
    // Each wait has its own flag: a flag stays set until code clears it, so one reused for a later
    // step would let that wait pass at once.
    bool isBackToMainPage = false;
};

class TutorialEnd : public TutorialState {
public:
    TutorialEnd();
    void OnEnter(Platform::FlowGraph& graph) override;

protected:
    void OnEvent(const std::string& eventName, EventArgs& args) override;

private:
    Platform::Routine lesson();
    bool isRewardConfirmed = false;
};

}  // namespace Vellum::GameFlowSystem
