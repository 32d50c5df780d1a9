#pragma once

class RewardController;

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Scenes {

// Scene-object names of the reward panel (the runner scripts and the tutorial use them).
inline constexpr const char* kRewardControl = "RewardControl";
inline constexpr const char* kRewardPanel = "RewardPanel";
inline constexpr const char* kRewardContent = "RewardContent";
inline constexpr const char* kRewardConfirmButton = "RewardConfirmButton";
inline constexpr const char* kUnlockCatPanel = "UnlockCatPanel";
inline constexpr const char* kUnlockCatConfirmButton = "UnlockCatConfirmButton";
inline constexpr const char* kCookieInsufficientPanel = "CookieInsufficientPanel";
inline constexpr const char* kGemInsufficientPanel = "GemInsufficientPanel";
inline constexpr const char* kSummonTicketInsufficientPanel = "SummonTicketInsufficientPanel";
inline constexpr const char* kCookieInsufficientCloseButton = "CookieInsufficientCloseButton";
inline constexpr const char* kGemInsufficientCloseButton = "GemInsufficientCloseButton";
inline constexpr const char* kSummonTicketInsufficientCloseButton = "SummonTicketInsufficientCloseButton";

// Adds a screen's reward panel to the scene being built: the object "RewardControl" with
// its own canvas above the screen, carrying the RewardController, and under it the reward
// panel, the unlocked-cat page and the three shortfall panels, all closed. Call it once
// from a screen's builder and keep the controller it returns.
RewardController& buildRewardPanel(Platform::Engine& engine);

}  // namespace Vellum::Scenes
