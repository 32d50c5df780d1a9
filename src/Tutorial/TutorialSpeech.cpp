/*
 * Binds a task line's done and asked counts to its key.
 */
#include "Tutorial/TutorialSpeech.hpp"

namespace Vellum::GameFlowSystem {

LocalText countedSpeech(const std::string& key, std::int32_t done, std::int32_t asked) { return Key(key, done, asked); }

}  // namespace Vellum::GameFlowSystem
