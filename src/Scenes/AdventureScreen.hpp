#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Scenes {

// Scene-object names of the adventure screen (the runner scripts and the tutorial use them).
inline constexpr const char* kAdventureScene = "Adventure";
inline constexpr const char* kPrevMapButton = "PrevMapButton";
inline constexpr const char* kNextMapButton = "NextMapButton";
inline constexpr const char* kStartAdventureButton = "StartAdventureButton";
inline constexpr const char* kAdventureBuilding = "AdventureBuilding";
inline constexpr const char* kTicketInsufficientPanel = "TicketInsufficientPanel";
inline constexpr const char* kTicketInsufficientCloseButton = "TicketInsufficientCloseButton";
inline constexpr const char* kAdventureBackButton = "BackToMain";

// The adventure screen: the map (background and building in the world, under its own
// camera), and over it the title, the cats of the map, the tickets, the arrows, the start
// button, the no-ticket panel and the reward panel.
void buildAdventureScreen(Platform::Engine& engine);

}  // namespace Vellum::Scenes
