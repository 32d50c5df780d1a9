#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Scenes {

// Names the scripts and tests rely on.
inline constexpr const char* kGlobalObject = "Global";
inline constexpr const char* kDefaultLoadingUI = "DefaultLoadingUI";
inline constexpr const char* kTitleLoadingUI = "TitleLoadingUI";

// "Startup": the persistent root (Global with the main flow graph and the loading overlays).
void buildStartupScene(Platform::Engine& engine);

}  // namespace Vellum::Scenes
