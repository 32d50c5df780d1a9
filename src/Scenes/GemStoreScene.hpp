#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Scenes {

// The daily store ("GemStore"): the offers page with the rewarded ad, the two price-list
// pages, their panels, the banner and the house-ad screen.
void buildGemStoreScene(Platform::Engine& engine);

}  // namespace Vellum::Scenes
