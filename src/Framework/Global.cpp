/*
 * Sets the frame rate, repoints references after cloning and runs lists of routines, either
 * awaiting each in turn or starting them all before awaiting any.
 */
#include "Framework/Global.hpp"

#include "GameFlowSystem/UILoading.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/UI/Selection.hpp"

namespace Vellum {

void Global::Awake() { engine().time().setTargetFrameRate(kTargetFrameRate); }

// The copied fields still refer to the original's objects. A reference moves to the copy only when
// the map has one, so objects outside the clone stay shared.
void Global::OnCloned(const Platform::CloneMap& map) {
    if (auto* graph = gameFlow.graph.get()) {
        if (auto* copy = map.mapAs(graph)) gameFlow.graph.reset(copy);
    }
    for (auto& overlay : loadingManager.ui) {
        if (auto* original = overlay.get()) {
            if (auto* copy = map.mapAs(original)) overlay.reset(copy);
        }
    }
}

Platform::SceneObject* Global::CurrentSelectedUI() const {
    auto* selection = engine().facility<Platform::Selection>();
    return selection ? selection->currentSelected() : nullptr;
}

Platform::Routine Global::SequentialTasks(std::shared_ptr<std::vector<Platform::Routine>> enumerators) {
    // The count is read again each time, so routines added on the way run too.
    for (std::size_t i = 0; enumerators && i < enumerators->size(); ++i) {
        // Indexing stays valid when a running routine appends and the vector reallocates. The
        // entry is moved from, so a list can be run only once.
        co_await std::move((*enumerators)[i]);
    }
}

Platform::Routine Global::SequentialTasks(std::vector<Platform::Routine> enumerators) {
    return SequentialTasks(std::make_shared<std::vector<Platform::Routine>>(std::move(enumerators)));
}

Platform::Routine Global::ParallelTasks(std::vector<Platform::Routine> enumerators) {
    std::vector<Platform::RoutineHandle> handles;
    handles.reserve(enumerators.size());
    auto& global = Instance();
    for (auto& routine : enumerators) handles.push_back(global.StartRoutine(std::move(routine)));
    // Everything is already running, so waits of 3, 1 and 2 seconds take about 3, not 6.
    for (auto& handle : handles) co_await handle;
}

}  // namespace Vellum
