#pragma once

#include "GameFlowSystem/GameFlowState.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"
#include "Quests/RewardModel.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vellum {
class EventArgs;
class Tutorial;
}  // namespace Vellum
namespace Vellum::Platform {
class Button;
}

namespace Vellum::GameFlowSystem {

// What every lesson state of the tutorial shares: its routines run on the tutorial
// controller (so they end only with it), its bus handlers and run-time click listeners
// are remembered so that they can be taken off again (and are, at the latest when the
// state goes with the tutorial), and the step kinds the lessons are written in.
class TutorialState : public GameFlowState {
public:
    ~TutorialState() override;

protected:
    static Tutorial& tutorial();
    // Starts `routine` on the tutorial controller.
    void start(Platform::Routine routine);
    // Moves the tutorial graph to the next state.
    static void finish();

    // Bus handlers: a state handles "Quest Event" and "Reward Confirmed" through these.
    void attach(const char* eventName);
    void detach(const char* eventName);
    virtual void OnEvent(const std::string& eventName, EventArgs& args) {}

    // A run-time click listener on the active button `buttonName` that sets `flag`.
    // Returns false (with an error line) when there is no such button.
    bool listenClick(const std::string& buttonName, bool& flag);
    bool listenClick(Platform::Button& button, bool& flag);
    // Takes off every listener this state added to that button; the button's own action stays.
    void removeRuntimeListeners(const std::string& buttonName);
    // Waits for the player to press `buttonName` (through a run-time listener that sets `flag` and is
    // taken off again), then for the screen the press leads to.
    Platform::Routine pressedThenLoaded(std::string buttonName, bool& flag);

    // Step kinds.
    static Platform::Routine waitSeconds(double seconds);
    static Platform::Routine waitTouch();
    static Platform::Routine waitLoaded();
    static Platform::Routine waitNoOverlay();
    // Until the home screen is up (a lesson that starts on it may be entered while it loads).
    static Platform::Routine waitForHome();
    static Platform::Routine waitFlag(const bool& flag);
    // Shows `rewards` on the reward panel of the screen ("RewardControl") and credits each
    // currency among them in one operation with the phase's cloud record `phaseRecord`
    // (Tutorial::PhaseReached, TutorialCompleted): a kill or a quit before or after it
    // never pays twice nor records a phase it did not pay.
    static void showAndCreditRewards(const std::vector<RewardModel>& rewards,
                                     std::map<std::string, std::string> phaseRecord);
    // The quest-event text of `args`, or empty when it carries none.
    static std::string questText(const EventArgs& args);

    std::vector<RewardModel> complementReward;

private:
    struct ClickListener {
        Platform::Ref<Platform::Button> button;
        std::string buttonName;
        int id = 0;
    };
    void onBus(EventArgs& args);
    std::vector<std::string> attached_;
    std::vector<ClickListener> clickListeners_;
};

}  // namespace Vellum::GameFlowSystem
