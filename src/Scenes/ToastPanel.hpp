#pragma once

namespace Vellum {
class Toast;
}
namespace Vellum::Platform {
class SceneObject;
}

namespace Vellum::Scenes {

inline constexpr const char* kToast = "Toast";

// Adds the run's toast under `parent` (an object kept across loads): "ToastControl" with a
// canvas above the screens and their reward panels, and under it the message "Toast",
// hidden until `Toast::Show`. It takes no touch.
Toast& buildToast(Platform::SceneObject& parent);

}  // namespace Vellum::Scenes
