#pragma once

#include "Platform/Component.hpp"

namespace Vellum::Platform {

// Shows the UI below its object only inside the object's rectangle, and takes
// pointer hits there only (a scroll view's viewport).
class RectMask2D : public Component {};

}  // namespace Vellum::Platform
