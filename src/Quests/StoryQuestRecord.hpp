#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace Vellum {

// The player's story quests as kept in the cloud store under "storyQuests":
// {"progress": {"1": 4, "2": 30}, "claimed": [2]}. Progress counts the tracked events
// (never past the quest's target); a claimed quest has paid its gems and shown its story.
struct StoryQuestRecord {
    std::map<std::int32_t, std::int32_t> progress;
    std::set<std::int32_t> claimed;

    // Null when the text is not such a record; entries that are not whole numbers are left out.
    static std::optional<StoryQuestRecord> parse(const std::string& text);
    std::string toJson() const;

    // Takes in a copy made elsewhere (the cloud's, or this device's before it loaded):
    // the larger progress of each quest and every claim.
    void merge(const StoryQuestRecord& other);

    bool operator==(const StoryQuestRecord&) const = default;
};

}  // namespace Vellum
