#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Scenes {

// Scene-object names the runner scripts drive the summon screen by.
inline constexpr const char* kSummonOnceButton = "SummonOnceButton";
inline constexpr const char* kSummonTenButton = "SummonTenButton";
inline constexpr const char* kOddsButton = "OddsButton";
inline constexpr const char* kOddsPanel = "OddsPanel";
inline constexpr const char* kOddsCloseButton = "OddsCloseButton";
inline constexpr const char* kTurnTableButton = "TurnTableButton";
inline constexpr const char* kTurnTablePanel = "TurnTablePanel";
inline constexpr const char* kTurnTableCloseButton = "TurnTableCloseButton";
inline constexpr const char* kTurnTableAboutButton = "TurnTableAboutButton";
inline constexpr const char* kTurnTableAboutPanel = "TurnTableAboutPanel";
inline constexpr const char* kTurnTableAboutCloseButton = "TurnTableAboutCloseButton";

// The summon screen ("Gacha"): the balances, the month's featured board, the one and ten
// draw buttons with their prices, the odds panel, the turn table, the reward panel and a
// back button to the home screen.
void buildGachaScreen(Platform::Engine& engine);

}  // namespace Vellum::Scenes
