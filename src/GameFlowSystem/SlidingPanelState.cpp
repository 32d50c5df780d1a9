/*
 * Animates a panel's height and opacity while a flow state is active. OnEnter restarts the clock
 * and places the panel at its starting point, OnUpdate adds time and places it again until place()
 * marks the slide done. The resting position is kept in a component on the panel itself, so
 * separate show and hide states share it.
 */
#include "GameFlowSystem/SlidingPanelState.hpp"

#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/BehaviourFields.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/UI/CanvasGroup.hpp"
#include "Platform/UI/RectTransform.hpp"

#include <algorithm>

namespace Vellum::GameFlowSystem {

using namespace Platform;

namespace {

// Remembers where a sliding panel belongs.
class PanelHome : public Component {
public:
    Vec2 position{};
};

SceneObject* panelOf(FlowGraph& graph, const std::string& name) {
    return name.empty() ? &graph.sceneObject() : graph.sceneObject().findChild(name);
}

}  // namespace

void SlidingPanelState::Configure(const BehaviourFields& fields) {
    show = fields.getBool("show", true);
    seconds = static_cast<float>(fields.getNumber("seconds", 0.25));
    awayY = static_cast<float>(fields.getNumber("awayY", 400));
    panel = fields.getString("panel");
}

void SlidingPanelState::OnEnter(FlowGraph& graph) {
    elapsed_ = 0;
    done_ = false;
    if (SceneObject* target = panelOf(graph, panel); target && show) target->SetActive(true);
    // With `seconds` at 0 or below the slide jumps to its end, which also avoids dividing by zero
    // in OnUpdate.
    place(graph, seconds > 0 ? 0.0f : 1.0f);
}

void SlidingPanelState::OnUpdate(FlowGraph& graph) {
    if (done_) return;
    // Unscaled time keeps the slide moving while the time scale is 0.
    elapsed_ += graph.engine().time().unscaledDeltaTime();
    place(graph, seconds > 0 ? elapsed_ / seconds : 1.0f);
}

void SlidingPanelState::place(FlowGraph& graph, float progress) {
    SceneObject* target = panelOf(graph, panel);
    auto* rect = target ? target->getComponent<RectTransform>() : nullptr;
    if (!rect) {
        done_ = true;
        return;
    }
    // Recorded once, before the first move; taken again on a later slide, it could store a
    // position that is partly or fully away.
    auto* home = target->getComponent<PanelHome>();
    if (!home) {
        home = &target->addComponent<PanelHome>();
        home->position = rect->anchoredPosition;
    }
    const float p = std::clamp(progress, 0.0f, 1.0f);
    // Quadratic ease-out: p = 0.5 gives 0.75, so a panel sliding in with awayY 400 is then 100
    // units above its place at alpha 0.75.
    const float eased = 1 - (1 - p) * (1 - p);
    const float away = show ? 1 - eased : eased;
    rect->anchoredPosition = {home->position.x, home->position.y + awayY * away};
    if (auto* group = target->getComponent<CanvasGroup>()) group->alpha = 1 - away;
    if (p >= 1) {
        done_ = true;
        if (!show) target->SetActive(false);
    }
}

}  // namespace Vellum::GameFlowSystem
