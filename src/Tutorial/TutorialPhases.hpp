#pragma once

#include <string>

// The tutorial's saved phases and the triggers that resume them.
namespace Vellum::TutorialPhases {

inline constexpr const char* Phase1_2 = "Phase 1_2";
inline constexpr const char* Phase2_3 = "Phase 2_3";
inline constexpr const char* Phase3_4 = "Phase 3_4";
inline constexpr const char* PhaseEnd = "Phase End";

inline constexpr const char* FinishTrigger = "Finish";
inline constexpr const char* Phase1_2Trigger = "Phase1_2";
inline constexpr const char* Phase2_3Trigger = "Phase2_3";
inline constexpr const char* Phase3_4Trigger = "Phase3_4";
inline constexpr const char* PhaseEndTrigger = "PhaseEnd";

inline constexpr const char* FirstCatName = "小滴";
// The cat the first adventure finds and the last lesson summons (伊拉).
inline constexpr int FoundCatId = 30;

// The trigger that resumes the saved `phase` ("Finish" starts from the greeting). A player
// saved before the adventure who already owns the found cat goes on to the collection.
std::string resumeTriggerFor(const std::string& phase, bool ownsFoundCat);

}  // namespace Vellum::TutorialPhases

namespace Vellum::GameFlowSystem {
// True when the player owns the cat the first adventure finds.
bool ownsTheFoundCat();
}  // namespace Vellum::GameFlowSystem
