#pragma once

#include <string_view>

namespace Vellum::Platform {

// The sorting layers of world pictures, drawn in this order; a name not listed draws on "Default".
inline int sortingLayerIndex(std::string_view name) {
    if (name == "AlwaysOnTop") return 1;
    return 0;
}

}  // namespace Vellum::Platform
