#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Scenes {

// The gift shop ("CatMarket"): the daily, cookie and gem lists, the gift-box tab, the buy
// panel and the reward panel.
void buildCatMarketScene(Platform::Engine& engine);

}  // namespace Vellum::Scenes
