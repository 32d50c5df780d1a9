#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Scenes {

// The house advertisements' own screen: "AdScreen" (a full-screen placeholder with a
// countdown, "AdSkipButton" and, once watched to the end, "AdCloseButton") and the banner
// strip "AdBanner", on a canvas above the reward panel.
void buildHouseAdOverlay(Platform::Engine& engine);

}  // namespace Vellum::Scenes
