#pragma once

#include <map>
#include <optional>
#include <string>

namespace Vellum {

// The cloud key of the tutorial's record.
inline constexpr const char* kTutorialRecordKey = "tutorial";

// Writes the player's cloud "tutorial" record ({"progress": ..., "isCompleted": "true"}), not
// awaited; a failure is logged.
void saveTutorialRecord(std::map<std::string, std::string> record);

// The cloud "tutorial" record as a returning player's sign-in reads it back.
struct SavedTutorial {
    std::string progress;    // the phase the tutorial goes on from
    bool completed = false;  // "isCompleted": "true"
};
// Nothing, with `error` saying what is wrong, when the text is not such a record (not a JSON
// object, or without its "progress").
std::optional<SavedTutorial> readTutorialRecord(const std::string& text, std::string& error);

}  // namespace Vellum
