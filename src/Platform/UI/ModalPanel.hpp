#pragma once

#include "Platform/Component.hpp"

namespace Vellum::Platform {

class Engine;
class SceneObject;

// A panel that holds the screen while it shows. Every touch that begins while one is
// shown belongs to the UI for its whole life (nothing in the world behind it is touched,
// wherever the finger goes and whatever happens to the panel meanwhile). Its controls
// take no press in its first `ignorePressesFor` seconds, so a double tap that opened it
// does not also answer it unseen.
class ModalPanel : public Component {
public:
    float ignorePressesFor = 0;  // seconds of unscaled time after the panel appears

    // Whether the panel's controls take a press now (it has been shown long enough).
    bool takesPresses() const;
    // Seconds until it does (0 when it does).
    double secondsUntilPresses() const;

    // Whether any modal panel shows now.
    static bool anyShown(const Engine& engine);
    // The nearest shown panel from `object` upwards that does not take presses yet, or null.
    static const ModalPanel* guarding(const SceneObject* object);

protected:
    void OnEnable() override;

private:
    double shownAt_ = 0;
};

}  // namespace Vellum::Platform
