#pragma once

namespace Vellum::Platform {

// A part of the engine that takes part in every frame (input, physics, UI events,
// rendering, audio). Systems run in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After time advanced and main-thread work was delivered, before any Update.
    virtual void beginFrame() {}
    // After Update, before the routines.
    virtual void afterUpdate() {}
    // Last in the frame, after LateUpdate and the scene loads: draw.
    virtual void endFrame() {}
    // The game began to quit: from now on it takes no more input.
    virtual void quitting() {}
};

}  // namespace Vellum::Platform
