#pragma once

#include "Platform/Math.hpp"

#include <string_view>

namespace Vellum::Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen in the current frame. Positions are logical screen
// pixels, origin at the bottom left, y up.
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// "began", "moved", "stationary", "ended", "cancelled"; false for any other word.
bool parseTouchPhase(std::string_view word, TouchPhase& phase);
const char* touchPhaseName(TouchPhase phase);

}  // namespace Vellum::Platform
