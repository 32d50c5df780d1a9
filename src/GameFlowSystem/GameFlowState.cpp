/*
 * Gives flow states and sub-states access to the Global instance and its loading manager, and
 * supplies sub-steps that do nothing by default.
 */
#include "GameFlowSystem/GameFlowState.hpp"

#include "Framework/Global.hpp"

namespace Vellum::GameFlowSystem {

::Vellum::Global& GameFlowState::Global() const { return ::Vellum::Global::Instance(); }
LoadingManager& GameFlowState::LoadingManager() const { return ::Vellum::Global::Instance().loadingManager; }

// The co_return makes this a coroutine that ends at once, so a sub-state can override just the
// step it needs.
Platform::Routine SubState::OnPreProcess() { co_return; }
Platform::Routine SubState::OnPostProcess() { co_return; }
::Vellum::Global& SubState::Global() const { return ::Vellum::Global::Instance(); }

}  // namespace Vellum::GameFlowSystem
