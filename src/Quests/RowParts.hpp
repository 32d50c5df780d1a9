#pragma once

#include "Platform/SceneObject.hpp"

#include <cstddef>
#include <initializer_list>

namespace Vellum {

// A part of a copied row, addressed by child positions from the row down
// ({2, 0}: the first child of the row's third child); null when there is none.
template <class T>
T* rowPart(Platform::SceneObject& row, std::initializer_list<std::size_t> path) {
    Platform::SceneObject* at = &row;
    for (std::size_t index : path) {
        at = at->child(index);
        if (!at) return nullptr;
    }
    return at->getComponent<T>();
}

}  // namespace Vellum
