#pragma once

#include <map>
#include <string>

namespace Vellum {

// Writes the player's cloud "tutorial" record ({"progress": ..., "isCompleted": "true"}), not
// awaited; a failure is logged.
void saveTutorialRecord(std::map<std::string, std::string> record);

}  // namespace Vellum
