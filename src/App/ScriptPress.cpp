#include "App/ScriptPress.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Render/Screen.hpp"
#include "Platform/SceneObject.hpp"
#include "Platform/UI/CanvasGroup.hpp"
#include "Platform/UI/ModalPanel.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Selectable.hpp"
#include "Platform/UI/UiTree.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Vellum::App {

using namespace Vellum::Platform;

namespace {

// A covering element by its name and, when it is a part of a larger one, the panel or
// screen it belongs to: "Frame (in ProfileWindow)".
std::string describe(const SceneObject& hit) {
    const SceneObject* top = &hit;
    while (top->parent() && top->parent()->parent()) top = top->parent();
    if (top == &hit) return "\"" + hit.name() + "\"";
    // The nearest modal panel names it better than the screen's root.
    for (const SceneObject* o = hit.parent(); o && o != top; o = o->parent()) {
        if (o->getComponent<ModalPanel>()) {
            top = o;
            break;
        }
    }
    return "\"" + hit.name() + "\" (in " + top->name() + ")";
}

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s);
    return text;
}

}  // namespace

std::string whyCannotPress(const Engine& engine, const SceneObject& object, Vec2 point) {
    if (!object.activeInHierarchy()) return "not on the screen";
    const bool outside = point.x < 0 || point.y < 0 || point.x >= static_cast<float>(Screen::width()) ||
                         point.y >= static_cast<float>(Screen::height());
    if (outside || !std::isfinite(point.x) || !std::isfinite(point.y)) return "not on the screen";
    const bool uiElement = object.getComponent<RectTransform>() != nullptr;
    if (uiElement && groupStateOf(object).alpha <= 0) return "not on the screen";
    // Disabled when it has controls and none of them takes a press (a switch may carry a
    // read-only slider beside its button).
    const auto controls = object.getComponents<Selectable>();
    if (!controls.empty() && std::none_of(controls.begin(), controls.end(), [](const Selectable* c) { return c->IsInteractable(); })) {
        return "disabled";
    }

    SceneObject* hit = raycastUI(engine, point);
    if (uiElement) {
        if (!hit) return "not on the screen (it takes no pointer there)";
        if (hit != &object && !hit->isChildOf(object)) return "covered by " + describe(*hit);
        if (const ModalPanel* panel = ModalPanel::guarding(hit)) {
            return "still appearing (" + panel->sceneObject().name() + " takes presses in " +
                   seconds(panel->secondsUntilPresses()) + " s)";
        }
        return {};
    }
    if (hit) return "covered by " + describe(*hit);
    if (ModalPanel::anyShown(engine)) return "covered by a modal panel";
    return {};
}

double pressGuardLeft(const Engine& engine, Vec2 point) {
    const ModalPanel* panel = ModalPanel::guarding(raycastUI(engine, point));
    return panel ? panel->secondsUntilPresses() : 0;
}

}  // namespace Vellum::App
