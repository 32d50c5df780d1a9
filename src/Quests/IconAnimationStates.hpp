#pragma once

#include "Platform/FlowGraph/StateBehaviour.hpp"

namespace Vellum {

// Slides the graph's UI object from `fromX` to `toX` (anchored x) at `speed` points a
// second while its state is current: the trigger-task notice.
class SlideNoticeState : public Platform::StateBehaviour {
public:
    void Configure(const Platform::BehaviourFields& fields) override;
    void OnStateEnter(Platform::FlowGraph& graph) override;
    void OnStateUpdate(Platform::FlowGraph& graph) override;

private:
    float fromX_ = 700;
    float toX_ = -700;
    float speed_ = 600;
};

// Makes the graph's object breathe (a gentle scale) while its state is current: an
// icon whose reward is ready.
class PulseIconState : public Platform::StateBehaviour {
public:
    void Configure(const Platform::BehaviourFields& fields) override;
    void OnStateEnter(Platform::FlowGraph& graph) override;
    void OnStateUpdate(Platform::FlowGraph& graph) override;
    void OnStateExit(Platform::FlowGraph& graph) override;

private:
    float amplitude_ = 0.08f;
    float period_ = 1.2f;
    double started_ = 0;
};

}  // namespace Vellum
