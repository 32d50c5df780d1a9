#pragma once

#include "Framework/Singleton.hpp"
#include "GameFlowSystem/GameFlow.hpp"
#include "GameFlowSystem/LoadingManager.hpp"
#include "Platform/Routine.hpp"

#include <memory>
#include <vector>

namespace Vellum {

// The persistent root of the game: it owns the main flow's driver and the loading
// overlays, sets the frame-rate target, and runs routines one after another or side by side.
class Global : public Singleton<Global> {
public:
    static constexpr int kTargetFrameRate = 300;

    GameFlowSystem::GameFlow gameFlow;
    GameFlowSystem::LoadingManager loadingManager;

    GameFlowSystem::GameFlow& GameFlow() { return gameFlow; }
    GameFlowSystem::LoadingManager& LoadingManager() { return loadingManager; }
    // The UI element the event system has selected, or null.
    Platform::SceneObject* CurrentSelectedUI() const;

    // Runs the routines one at a time, each to its end; routines appended to the
    // list while it runs are run too.
    static Platform::Routine SequentialTasks(std::shared_ptr<std::vector<Platform::Routine>> enumerators);
    static Platform::Routine SequentialTasks(std::vector<Platform::Routine> enumerators);
    // Starts every routine on Global at once and ends when the last has ended.
    static Platform::Routine ParallelTasks(std::vector<Platform::Routine> enumerators);

protected:
    // Global replaces the singleton's creation hook: it registers on first access.
    void Awake() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Vellum
