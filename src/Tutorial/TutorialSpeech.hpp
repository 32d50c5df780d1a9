#pragma once

#include <cstdint>
#include <string>

namespace Vellum::GameFlowSystem {

// A task line with its counter, in the player's language: "{0}" takes the done count and
// "{1}" the asked one.
std::string countedSpeech(const std::string& pattern, std::int32_t done, std::int32_t asked);

}  // namespace Vellum::GameFlowSystem
