/*
 * Loads the story quests from a JSON text asset and turns each entry into a `QuestModel` with two
 * rewards. `Awake` requests the file asynchronously, and its callback passes the text to
 * `parseStoryQuests`, so the list stays empty until that callback has run. The helpers accept
 * numbers written either as JSON integers or as strings. `Start` registers a state dump that reads
 * the list afresh each time it is asked.
 */
#include "Quests/QuestManager.hpp"

#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/StateDump.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>

namespace Vellum {

using namespace Platform;

namespace {

// A field as text: strings as they are, numbers in decimal.
std::optional<std::string> textOf(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    // Fractions, booleans, nulls and nested values count as missing, just like an absent key.
    return std::nullopt;
}

std::optional<std::int32_t> wholeNumber(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::int32_t value = 0;
    const char* end = text->data() + text->size();
    auto r = std::from_chars(text->data(), end, value);
    // The whole text must be one number that fits 32 bits: "12" passes, while "12a", "1.5", "+5"
    // and 3000000000 fail.
    if (r.ec != std::errc{} || r.ptr != end) return std::nullopt;
    return value;
}

}  // namespace

void QuestManager::Awake() {
    Singleton::Awake();
    // The base `Awake` can leave this object destroyed; such an object must not start a load.
    if (isDestroyed()) return;
    Ref<QuestManager> self(this);
    engine().assets().loadTextAsync(kStoryQuestsPath, [self](TextAssetResult result) {
        // The load can finish after the manager is gone, so the callback holds a `Ref` and tests
        // it before use.
        if (!self) return;
        if (!result.success) {
            Log::error("Story quests could not be loaded: " + result.error);
            self->storyQuests.clear();
            return;
        }
        self->parseStoryQuests(result.text);
    });
}

void QuestManager::Start() { registerDump(); }

bool QuestManager::parseStoryQuests(const std::string& text) {
    storyQuests.clear();
    Log::info("Loaded Raw Json:" + text);
    // The `false` turns parse exceptions off; bad JSON comes back as a discarded value, tested
    // next.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("data") || !json["data"].is_array()) {
        Log::error("Story quests: the file has no \"data\" list");
        return false;
    }
    for (const auto& entry : json["data"]) {
        if (!entry.is_object()) {
            Log::error("Story quests: an entry is not an object; the list ends before it");
            return false;
        }
        auto id = wholeNumber(textOf(entry, "id"));
        auto title = textOf(entry, "questName");
        auto tracking = textOf(entry, "trackingData");
        auto target = wholeNumber(textOf(entry, "targetProgress"));
        auto cat = textOf(entry, "triggerCat");
        auto story = textOf(entry, "storyContent");
        auto gems = wholeNumber(textOf(entry, "gemCounts"));
        // An empty string is accepted for the four text keys but not for the three numbers, since
        // `wholeNumber` rejects it.
        if (!id || !title || !tracking || !target || !cat || !story || !gems) {
            Log::error("Story quests: an entry lacks one of its seven keys or a whole number; the list ends before it: " +
                       entry.dump());
            return false;
        }
        QuestModel quest;
        quest.id = *id;
        quest.Type = QuestTypeEnum::Story;
        quest.Title = *title;
        quest.TrackingData = *tracking;
        quest.TargetProgress = *target;
        RewardModel storyReward;
        storyReward.rewardType = RewardType::special_story;
        storyReward.name = *cat;
        storyReward.optionalData = *story;
        RewardModel gemReward;
        gemReward.rewardType = RewardType::balance;
        gemReward.name = "水晶";
        gemReward.count = *gems;
        // The order matters: `MainQuestViewController` reads the gem count from index 1.
        quest.RewardList = {storyReward, gemReward};
        storyQuests.push_back(std::move(quest));
    }
    // Set only once every entry has been read, so a list cut short by a bad entry does not set it.
    loaded_ = true;
    return true;
}

void QuestManager::registerDump() {
    Ref<QuestManager> self(this);
    stateDump(engine()).add("storyQuests", [self] {
        // The dump may outlive the manager; it then reports a JSON null.
        if (!self) return std::string("null");
        nlohmann::json list = nlohmann::json::array();
        for (const auto& q : self->storyQuests) {
            list.push_back({{"id", q.id}, {"progress", q.CurrentProgress}, {"target", q.TargetProgress}});
        }
        return list.dump();
    });
}

}  // namespace Vellum
