/*
 * Turns the story quest record into JSON text and back, and joins two copies of it. A progress or
 * claimed member of the wrong shape makes the whole text unreadable, while a bad entry inside one
 * is dropped alone. Merging only raises counts and adds claims, so repeating it with the same copy
 * changes nothing.
 */
#include "Quests/StoryQuestRecord.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <limits>

namespace Vellum {

namespace {

std::optional<std::int32_t> idFromKey(const std::string& key) {
    std::int32_t value = 0;
    const char* end = key.data() + key.size();
    auto r = std::from_chars(key.data(), end, value);
    // The whole key must be a number: "12" gives 12, while "12a" stops short of the end and is
    // refused.
    if (key.empty() || r.ec != std::errc{} || r.ptr != end) return std::nullopt;
    return value;
}

std::optional<std::int32_t> wholeNumber(const nlohmann::json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    const auto n = value.get<long long>();
    // Both ends are checked before the narrowing cast, so -1 and 2147483648 are dropped rather
    // than wrapped.
    if (n < 0 || n > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(n);
}

}  // namespace

std::optional<StoryQuestRecord> StoryQuestRecord::parse(const std::string& text) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    StoryQuestRecord record;
    if (auto it = json.find("progress"); it != json.end()) {
        if (!it->is_object()) return std::nullopt;
        for (const auto& [key, value] : it->items()) {
            auto id = idFromKey(key);
            auto count = wholeNumber(value);
            if (id && count) record.progress[*id] = *count;
        }
    }
    if (auto it = json.find("claimed"); it != json.end()) {
        if (!it->is_array()) return std::nullopt;
        for (const auto& value : *it) {
            if (value.is_number_integer()) {
                const auto n = value.get<long long>();
                if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()) {
                    record.claimed.insert(static_cast<std::int32_t>(n));
                }
            }
        }
    }
    return record;
}

std::string StoryQuestRecord::toJson() const {
    nlohmann::ordered_json json;
    json["progress"] = nlohmann::ordered_json::object();
    // The map walks ids in number order, 2 before 10, and ordered_json keeps it, so equal records
    // give equal text.
    for (const auto& [id, count] : progress) json["progress"][std::to_string(id)] = count;
    json["claimed"] = nlohmann::ordered_json::array();
    for (auto id : claimed) json["claimed"].push_back(id);
    return json.dump();
}

void StoryQuestRecord::merge(const StoryQuestRecord& other) {
    for (const auto& [id, count] : other.progress) {
        // A quest missing here starts from 0 through operator[]; counts 4 and 9 join as 9, not 13.
        auto& mine = progress[id];
        mine = std::max(mine, count);
    }
    claimed.insert(other.claimed.begin(), other.claimed.end());
}

}  // namespace Vellum
