/*
 * Enabling puts the shared cat display on stage at catPosition; disabling takes it off.
 */
#include "Cats/CatStage.hpp"

namespace Vellum {

void CatStage::OnEnable() { CatDisplay::Instance().enterStage(catPosition); }

void CatStage::OnDisable() {
    if (CatDisplay::IsInitialized()) CatDisplay::Instance().leaveStage();
}

}  // namespace Vellum
