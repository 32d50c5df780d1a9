#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Scenes {

// Names the scripts and tests rely on.
inline constexpr const char* kGlobalObject = "Global";
inline constexpr const char* kDefaultLoadingUI = "DefaultLoadingUI";
inline constexpr const char* kTitleLoadingUI = "TitleLoadingUI";
inline constexpr const char* kDamagedDataPanel = "DamagedDataPanel";

// "Startup": the persistent root (Global with the main flow graph and the loading overlays).
// A main flow graph that cannot be read shows "DamagedDataPanel" instead of a blank screen.
void buildStartupScene(Platform::Engine& engine);

// Whether "Startup" found the game's data damaged (no main flow graph to run).
bool startupDataDamaged(const Platform::Engine& engine);

}  // namespace Vellum::Scenes
