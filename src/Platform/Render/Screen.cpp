/*
 * Answers each query from the current engine's ScreenInfo, looked up anew every time, so no size
 * is remembered between calls or engines.
 */
#include "Platform/Render/Screen.hpp"

#include "Platform/Engine.hpp"

namespace Vellum::Platform::Screen {

namespace {
ScreenInfo info() {
    if (auto* engine = Engine::currentOrNull()) {
        if (auto* screen = engine->facility<ScreenInfo>()) return *screen;
    }
    return {};
}
}  // namespace

int width() { return info().width; }
int height() { return info().height; }
float dpi() { return info().dpi; }

}  // namespace Vellum::Platform::Screen
