/*
 * Keeps the story quests in step between the quest file, the player's events and the cloud record.
 * record_ is what counts: events and claims change it, and applyRecord copies it into storyQuests
 * and raises the revision that lists watch. Awake loads the quest file and loadProgress merges the
 * saved record; nothing is written to the cloud before that merge. Events mark the record dirty
 * for a delayed save, while a claim sends its mark and gems together and enters record_ only once
 * the operation succeeded.
 */
#include "Quests/QuestManager.hpp"

#include "Framework/NotificationCenter.hpp"
#include "Framework/ServiceRetry.hpp"
#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Account/BalanceType.hpp"
#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/StateDump.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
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
    return std::nullopt;
}

std::optional<std::int32_t> wholeNumber(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::int32_t value = 0;
    const char* end = text->data() + text->size();
    // The whole text must be a number: "12" gives 12, while "12a", "1.5" and a value beyond 32
    // bits give nullopt.
    auto r = std::from_chars(text->data(), end, value);
    if (r.ec != std::errc{} || r.ptr != end) return std::nullopt;
    return value;
}

}  // namespace

void QuestManager::Awake() {
    Singleton::Awake();
    // An instance that the base Awake destroyed must not start a load.
    if (isDestroyed()) return;
    Ref<QuestManager> self(this);
    engine().assets().loadTextAsync(kStoryQuestsPath, [self](TextAssetResult result) {
        if (!self) return;
        if (!result.success) {
            Log::error("Story quests could not be loaded: " + result.error);
            self->storyQuests.clear();
            return;
        }
        self->parseStoryQuests(result.text);
    });
}

void QuestManager::Start() {
    registerDump();
    NotificationCenter::AttachListener(Events::QuestEvent, EventCallback::Bind<&QuestManager::updateQuest>(this));
    listening_ = true;
}

void QuestManager::Update() {
    // changedAt_ belongs to the first unsaved change, so later ones do not push the save back:
    // events at 10.0, 10.4 and 10.9 go out together from 11.0 on. When saveProgress declines,
    // dirty_ stays set and the next frame tries again.
    if (dirty_ && engine().time().realtimeSinceStartup() - changedAt_ >= kSaveDelaySeconds) saveProgress();
}

void QuestManager::OnApplicationPause(bool paused) {
    if (paused && dirty_) saveProgress();
}

void QuestManager::OnDestroy() {
    if (dirty_) saveProgress();
    if (!listening_) return;
    NotificationCenter::DetachListener(Events::QuestEvent, EventCallback::Bind<&QuestManager::updateQuest>(this));
    listening_ = false;
}

bool QuestManager::IsClaimable(std::int32_t id) const {
    auto quest = std::find_if(storyQuests.begin(), storyQuests.end(), [id](const QuestModel& q) { return q.id == id; });
    // isCompleted is also true for claimed quests, hence the separate test; an unknown id is
    // simply not claimable.
    return quest != storyQuests.end() && quest->isCompleted && !IsClaimed(id);
}

void QuestManager::updateQuest(EventArgs& args) {
    const std::string* key = args.text();
    if (!key || key->empty()) return;
    bool changed = false;
    for (auto& quest : storyQuests) {
        // Several quests can share a key, and each of them advances by one; claimed quests and
        // those at their target are left alone.
        if (quest.TrackingData != *key || IsClaimed(quest.id) || quest.CurrentProgress >= quest.TargetProgress) continue;
        record_.progress[quest.id] = quest.CurrentProgress + 1;
        changed = true;
    }
    if (!changed) return;
    applyRecord();
    if (!dirty_) changedAt_ = engine().time().realtimeSinceStartup();
    dirty_ = true;
}

void QuestManager::applyRecord() {
    ++revision_;
    for (auto& quest : storyQuests) {
        auto it = record_.progress.find(quest.id);
        const std::int32_t counted = it == record_.progress.end() ? 0 : it->second;
        // A count above the target is cut down, so 5 of 3 becomes 3. The inner max keeps the upper
        // bound from falling below 0, which std::clamp does not allow.
        quest.CurrentProgress = std::clamp(counted, 0, std::max(quest.TargetProgress, 0));
        // A claimed quest stays completed even if the file later gives it a higher target; a
        // target of 0 is complete at once.
        quest.isCompleted = IsClaimed(quest.id) || quest.CurrentProgress >= quest.TargetProgress;
    }
}

void QuestManager::saveProgress() {
    auto* hub = engine().facility<ServiceHub>();
    // Until the player's record has been read, writing would put this device's count over it;
    // while a claim is on its way, a write without its mark could land after it and undo it.
    if (!hub || !progressLoaded_ || !claiming_.empty() || !hub->auth().isSignedIn()) return;
    // Cleared before the request, so a change made while it is on its way marks the record dirty
    // again and gets its own save.
    dirty_ = false;
    std::map<std::string, CloudValue> values{{kProgressKey, record_.toJson()}};
    logWriteFailure(hub->cloudSave().save(values), "Saving the story quests");
}

bool QuestManager::ClaimStoryQuest(std::int32_t id, std::function<void(const QuestModel&)> onClaimed) {
    auto quest = std::find_if(storyQuests.begin(), storyQuests.end(), [id](const QuestModel& q) { return q.id == id; });
    if (quest == storyQuests.end() || !IsClaimable(id) || IsClaiming(id)) {
        Log::info("Story quest " + std::to_string(id) + " cannot be claimed now");
        return false;
    }
    auto* hub = engine().facility<ServiceHub>();
    // The claim writes the whole record, so sending it before the saved one is read would replace
    // the player's earlier progress.
    if (!hub || !progressLoaded_) {
        Log::error("Story quest " + std::to_string(id) + ": the saved progress is not known yet; nothing is claimed");
        return false;
    }
    const std::int32_t gems = quest->RewardList.size() > 1 ? quest->RewardList[1].count : 0;
    // The mark goes into a copy, so a refused claim leaves record_ untouched.
    StoryQuestRecord claimed = record_;
    claimed.claimed.insert(id);
    PlayerOperation operation("Story quest " + std::to_string(id) + " claimed");
    if (gems > 0) operation.increment(std::string(currencyIdOf(BalanceType::gem)), gems);
    operation.writeCloud(kProgressKey, claimed.toJson());
    // Until the answer comes, this id refuses a second claim and saveProgress holds back; the
    // raised revision lets lists redraw the button.
    claiming_.insert(id);
    ++revision_;
    Ref<QuestManager> self(this);
    hub->operations().apply(operation).then([self, id, onClaimed](const ServiceTask<OperationResult>& done) {
        if (!self) return;
        // Must come before the saveProgress call below, which does not write while a claim is
        // pending.
        self->claiming_.erase(id);
        if (done.IsFaulted()) {
            Log::error("Story quest " + std::to_string(id) + " could not be claimed: " + done.errorMessage());
            ++self->revision_;
            return;
        }
        // Marks the live record instead of taking over the copy that was sent, which lacks
        // progress counted since.
        self->record_.claimed.insert(id);
        self->applyRecord();
        // Progress counted while the claim was on its way goes out now, with the mark.
        if (self->dirty_) self->saveProgress();
        Log::info("Story quest " + std::to_string(id) + " claimed");
        // Looks the quest up again by id, as the iterator found before the request may no longer
        // be valid.
        for (const auto& q : self->storyQuests) {
            if (q.id == id && onClaimed) onClaimed(q);
        }
    });
    return true;
}

Routine QuestManager::loadProgress() {
    auto* hub = engine().facility<ServiceHub>();
    if (!hub) co_return;
    Ref<QuestManager> self(this);
    auto load = [hub] { return hub->cloudSave().load({kProgressKey}); };
    RetryPolicy policy;
    policy.whenExhausted = WhenRetriesRunOut::GiveUp;
    const std::string what = "Loading the story quests";
    const auto task = co_await RetryRequest(what, load, policy);
    // The manager may be destroyed during the wait, so no member is touched before this check.
    if (!self) co_return;
    if (task.IsFaulted()) {
        Log::error("Story quests: the saved progress could not be read; it is read again at the next start");
        co_return;
    }
    const auto& values = task.result();
    if (auto it = values.find(kProgressKey); it != values.end()) {
        auto saved = StoryQuestRecord::parse(it->second);
        // progressLoaded_ stays false on this path, so neither a save nor a claim writes over the
        // damaged record.
        if (!saved) {
            Log::error("Story quests: the saved progress is damaged and is left as it is: " + it->second.substr(0, 80));
            co_return;
        }
        record_.merge(*saved);
    }
    // Also reached when the store holds no record yet, as for a new player, so that saving can
    // begin.
    progressLoaded_ = true;
    applyRecord();
    if (dirty_) saveProgress();
}

bool QuestManager::parseStoryQuests(const std::string& text) {
    storyQuests.clear();
    Log::info("Loaded Raw Json:" + text);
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
        if (!id || !title || !tracking || !target || !cat || !story || !gems) {
            Log::error("Story quests: an entry lacks one of its seven keys or a whole number; the list ends before it: " +
                       entry.dump());
            return false;
        }
        QuestModel quest;
        quest.id = *id;
        quest.Type = QuestTypeEnum::Story;
        quest.Title = *title;
        if (auto english = textOf(entry, "questNameEN")) quest.TitleEN = *english;
        quest.TrackingData = *tracking;
        quest.TargetProgress = *target;
        RewardModel storyReward;
        storyReward.rewardType = RewardType::special_story;
        storyReward.name = *cat;
        storyReward.optionalData = *story;
        if (auto english = textOf(entry, "storyContentEN")) storyTextsEN[*story] = *english;
        RewardModel gemReward;
        gemReward.rewardType = RewardType::balance;
        gemReward.name = "水晶";
        gemReward.count = *gems;
        // The order matters: ClaimStoryQuest and the quest list both read the gems at index 1.
        quest.RewardList = {storyReward, gemReward};
        storyQuests.push_back(std::move(quest));
    }
    loaded_ = true;
    // The saved record may have arrived before the file; this applies it to the new quests.
    applyRecord();
    return true;
}

void QuestManager::registerDump() {
    Ref<QuestManager> self(this);
    stateDump(engine()).add("storyQuests", [self] {
        // The dump entry can outlive the manager and then answers with the text null.
        if (!self) return std::string("null");
        nlohmann::json list = nlohmann::json::array();
        for (const auto& q : self->storyQuests) {
            list.push_back({{"id", q.id},
                            {"progress", q.CurrentProgress},
                            {"target", q.TargetProgress},
                            {"claimable", self->IsClaimable(q.id)},
                            {"claimed", self->IsClaimed(q.id)}});
        }
        return list.dump();
    });
}

}  // namespace Vellum
