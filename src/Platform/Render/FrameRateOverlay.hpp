#pragma once

namespace Vellum::Platform {

class Engine;

// Draws the current frames per second and frame time (the engine's FrameStats) in the top
// right corner of the screen, over everything else (`vellum --show-fps`). Needs the engine's
// RenderSystem; the text is drawn again only when the figures change (about twice a second).
void installFrameRateOverlay(Engine& engine);

}  // namespace Vellum::Platform
