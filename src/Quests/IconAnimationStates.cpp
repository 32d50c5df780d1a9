/*
 * Drives two per-frame animations for flow graph states: a leftward slide and a pulsing scale.
 * `Configure` reads the settings, entering a state sets its starting point, and each update moves
 * it on by the engine's clock.
 */
#include "Quests/IconAnimationStates.hpp"

#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/BehaviourFields.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/UI/RectTransform.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vellum {

using namespace Platform;

void SlideNoticeState::Configure(const BehaviourFields& fields) {
    fromX_ = static_cast<float>(fields.getNumber("fromX", fromX_));
    toX_ = static_cast<float>(fields.getNumber("toX", toX_));
    speed_ = static_cast<float>(fields.getNumber("speed", speed_));
}

void SlideNoticeState::OnStateEnter(FlowGraph& graph) {
    if (auto* rect = graph.sceneObject().getComponent<RectTransform>()) rect->anchoredPosition.x = fromX_;
}

void SlideNoticeState::OnStateUpdate(FlowGraph& graph) {
    auto* rect = graph.sceneObject().getComponent<RectTransform>();
    if (!rect) return;
    const float step = speed_ * graph.engine().time().deltaTime();
    // The step follows frame time: at speed 600 a 0.02 s frame moves 12 points. `max` stops the
    // slide exactly at `toX_`.
    rect->anchoredPosition.x = std::max(toX_, rect->anchoredPosition.x - step);
}

void PulseIconState::Configure(const BehaviourFields& fields) {
    amplitude_ = static_cast<float>(fields.getNumber("amplitude", amplitude_));
    period_ = static_cast<float>(fields.getNumber("period", period_));
}

void PulseIconState::OnStateEnter(FlowGraph& graph) { started_ = graph.engine().time().time(); }

void PulseIconState::OnStateUpdate(FlowGraph& graph) {
    const double t = graph.engine().time().time() - started_;
    // With amplitude 0.08 and period 1.2 the scale peaks at 1.08 after 0.3 s. The 0.1 floor
    // prevents division by zero.
    const float s = 1 + amplitude_ * static_cast<float>(std::sin(2 * std::numbers::pi * t / std::max(0.1f, period_)));
    graph.transform().setLocalScale({s, s, 1});
}

// The state can end mid-pulse, so the normal size is restored.
void PulseIconState::OnStateExit(FlowGraph& graph) { graph.transform().setLocalScale({1, 1, 1}); }

}  // namespace Vellum
