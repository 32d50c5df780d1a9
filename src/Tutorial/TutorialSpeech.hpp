#pragma once

#include "Framework/LocalizedText.hpp"

#include <cstdint>
#include <string>

namespace Vellum::GameFlowSystem {

// A task line with its counter: the wording of `key`, whose "{0}" takes the done count and
// "{1}" the asked one.
LocalText countedSpeech(const std::string& key, std::int32_t done, std::int32_t asked);

}  // namespace Vellum::GameFlowSystem
