#pragma once

namespace Vellum::Platform {

class Engine;
class GraphicsDevice;
class InputSystem;

// Feeds the window's events to the input system at every frame's start: mouse
// (as finger 0) and touch screens, typed text and the input method's
// composition, editing keys; closing the window asks the engine to quit, and
// minimising it pauses the app.
void connectWindowEvents(Engine& engine, InputSystem& input, const GraphicsDevice& device);

}  // namespace Vellum::Platform
