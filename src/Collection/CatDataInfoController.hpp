#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"

#include <cstdint>

class CatDataInfo;

namespace Vellum::Platform {
class FlowGraph;
class ParticleSystem;
}  // namespace Vellum::Platform

// Opens the cat level panel when a gift box is delivered, starts the experience fill
// with sparkles, and closes the panel after its stay, never before the bar has reached
// the final level and shown it a moment. The panel's flow graph has
// the triggers "ShowUp" and "Close" and a state "Close".
class CatDataInfoController : public Vellum::Platform::Component {
public:
    static constexpr const char* kShowUpTrigger = "ShowUp";
    static constexpr const char* kCloseTrigger = "Close";
    static constexpr const char* kCloseState = "Close";
    static constexpr const char* kShownState = "ShowUp";
    static constexpr const char* kFlowGraphAsset = "Assets/FlowGraphs/CatLevelPanel.json";

    float StatPanelStayTime = 5;
    // Once the bar has reached the final level, the panel stays at least this long more.
    float FinalLevelHoldTime = 1.5f;
    std::int32_t catInitialLevel = 0;
    std::int32_t catFinalLevel = 0;
    std::int32_t CatExperiences = 0;
    std::int32_t ExperienceDelta = 0;
    std::int32_t levelDelta = -1;

    // The object carrying the panel's flow graph; the panel's content (CatDataInfo) is on it or below it.
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> catStatPanel;
    Vellum::Platform::Ref<Vellum::Platform::ParticleSystem> particleEffect;

    // Called with the summed experience of the gifts, before the cat's experience and level change.
    void ShowStatAnimation(int experienceDelta);

    CatDataInfo* panel() const;
    Vellum::Platform::FlowGraph* panelGraph() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Vellum::Platform::Routine _panelAnimation();
    Vellum::Platform::Routine _grantExpRewards();

    Vellum::Platform::RoutineHandle running_;
    bool dumpRegistered_ = false;
};
