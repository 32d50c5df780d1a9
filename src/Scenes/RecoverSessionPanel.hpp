#pragma once

class AuthManager;

namespace Vellum::Platform {
class Engine;
class SceneObject;
}  // namespace Vellum::Platform

namespace Vellum::Scenes {

inline constexpr const char* kRecoverSessionPanel = "RecoverSessionPanel";
inline constexpr const char* kRecoverSessionText = "RecoverSessionText";
inline constexpr const char* kSavedPlayerText = "SavedPlayerText";
inline constexpr const char* kContinueSavedPlayerButton = "ContinueSavedPlayerButton";
inline constexpr const char* kStartNewPlayerButton = "StartNewPlayerButton";

// The sign-in screen's way back from a damaged cached session: what happened, the player this
// device's save holds, and the choice to continue as that player or to start a new one.
// Hidden until the sign-in manager shows it.
void buildRecoverSessionPanel(Platform::Engine& engine, Platform::SceneObject& canvas, AuthManager& auth);

}  // namespace Vellum::Scenes
