#pragma once

#include "Platform/Component.hpp"

namespace Vellum::Platform {

// Fades a whole UI branch and, when `blocksRaycasts` is off, lets pointer hits
// through it; with `interactable` off the controls below do not react.
// `ignoreParentGroups` starts the branch afresh.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The combined state of the canvas groups enclosing an object.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState groupStateOf(const SceneObject& object);

}  // namespace Vellum::Platform
