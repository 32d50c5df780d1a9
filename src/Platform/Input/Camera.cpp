/*
 * Chooses the camera in use and converts points between screen and world through a CameraView that
 * is built anew on each call, so a moved camera or resized screen counts at once.
 */
#include "Platform/Input/Camera.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Render/Screen.hpp"

namespace Vellum::Platform {

Camera* Camera::main() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    Camera* first = nullptr;
    for (Camera* camera : engine->findObjectsOfType<Camera>()) {
        if (!camera->isActiveAndEnabled()) continue;
        if (camera->sceneObject().tag() == "MainCamera") return camera;
        // Kept only as a fallback while the search for a tagged camera goes on.
        if (!first) first = camera;
    }
    return first;
}

CameraView Camera::view() const {
    CameraView v;
    v.position = transform().position().xy();
    v.orthographicSize = orthographicSize;
    v.screenWidth = Screen::width();
    v.screenHeight = Screen::height();
    return v;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 p = view().screenToWorld(screen.xy());
    // The z passed in is ignored and the result lies at z 0.
    return {p.x, p.y, 0};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 p = view().worldToScreen(world.xy());
    return {p.x, p.y, 0};
}

}  // namespace Vellum::Platform
