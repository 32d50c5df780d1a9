/*
 * Chooses where a saved tutorial resumes, using the stored phase and whether the found cat is
 * already owned.
 */
#include "Tutorial/TutorialPhases.hpp"

#include "Cats/CatDataManager.hpp"

namespace Vellum::TutorialPhases {

std::string resumeTriggerFor(const std::string& phase, bool ownsFoundCat) {
    if (phase == Phase1_2) return Phase1_2Trigger;
    // A saved "Phase 2_3" gives "Phase3_4" when the cat is owned, otherwise "Phase2_3".
    if (phase == Phase2_3) return ownsFoundCat ? Phase3_4Trigger : Phase2_3Trigger;
    if (phase == Phase3_4) return Phase3_4Trigger;
    if (phase == PhaseEnd) return PhaseEndTrigger;
    return FinishTrigger;
}

}  // namespace Vellum::TutorialPhases

namespace Vellum::GameFlowSystem {

bool ownsTheFoundCat() {
    // A missing cat manager counts as not owned.
    if (!CatDataManager::IsInitialized()) return false;
    return CatDataManager::Instance().isCatAvailable(TutorialPhases::FoundCatId);
}

}  // namespace Vellum::GameFlowSystem
