#pragma once

class RewardController;
class SummonReveal;

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Scenes {

inline constexpr const char* kSummonRevealControl = "SummonRevealControl";
inline constexpr const char* kSummonReveal = "SummonReveal";

// Adds the summon reveal to the scene being built: "SummonRevealControl" with its own canvas
// between the screen and its reward panel, and under it the overlay "SummonReveal" (closed
// until a summon plays; a tap on it shows every card), which opens `rewards` when it ends.
SummonReveal& buildSummonReveal(Platform::Engine& engine, RewardController& rewards);

}  // namespace Vellum::Scenes
