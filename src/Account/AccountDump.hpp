#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum {

// Adds the account's parts of the runner's `dump`: "displayName", "isFirstTimePlay",
// "tutorialPhase" and "friendshipQuests" (the selected cat's quests: id, progress, completed).
void registerAccountDump(Platform::Engine& engine);

}  // namespace Vellum
