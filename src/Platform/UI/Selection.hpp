#pragma once

namespace Vellum::Platform {

class SceneObject;

// Which UI element the event system has selected. The event system provides it
// to the engine as a facility (engine.provide<Selection>(...)).
class Selection {
public:
    virtual ~Selection() = default;
    virtual SceneObject* currentSelected() const = 0;
};

}  // namespace Vellum::Platform
