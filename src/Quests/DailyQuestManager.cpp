/*
 * Keeps the day's quests: counts progress from quest events, saves it to a file, and pays finished
 * quests through a player operation that also writes the day's claims to the cloud. Start attaches
 * the listeners, loads the file and then asks TimeCheck for a refresh. An event goes through
 * updateQuest, which raises DailyQuestUpdate, whose listener saves. Claim works once loadClaims
 * has read the cloud record, which then overrides the file's completed marks. resetCount_ ties a
 * claim to the state it was sent under, so a late answer cannot mark quests that have since been
 * reset or read again.
 */
#include "Quests/DailyQuestManager.hpp"

#include "Account/PlayerDataManager.hpp"
#include "Account/TimeCheck.hpp"
#include "Framework/JsonWholeNumber.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Framework/SaveSystem.hpp"
#include "Framework/ServiceRetry.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/StateDump.hpp"

#include <algorithm>
#include <stdexcept>

namespace Vellum {

using namespace Platform;

namespace {

// Sets no rewards, progress or completed mark; those keep the defaults of QuestModel.
QuestModel dailyQuest(std::int32_t id, const char* title, const char* tracking, std::int32_t target) {
    QuestModel quest;
    quest.id = id;
    quest.Type = QuestTypeEnum::Daily;
    quest.Title = title;
    quest.TrackingData = tracking;
    quest.TargetProgress = target;
    return quest;
}

// The record form: every field of the quest, in declaration order.
nlohmann::ordered_json recordForm(const QuestModel& quest) {
    // An empty reward list is written as null, not as an empty array.
    nlohmann::ordered_json rewards = nullptr;
    if (!quest.RewardList.empty()) {
        rewards = nlohmann::ordered_json::array();
        for (const auto& r : quest.RewardList) {
            rewards.push_back({{"name", r.name},
                               {"optionalData", r.optionalData},
                               {"count", r.count},
                               {"rewardType", static_cast<std::int32_t>(r.rewardType)}});
        }
    }
    nlohmann::ordered_json record;
    record["id"] = quest.id;
    record["Type"] = static_cast<std::int32_t>(quest.Type);
    record["Title"] = quest.Title;
    record["TrackingData"] = quest.TrackingData;
    record["TargetProgress"] = quest.TargetProgress;
    record["CurrentProgress"] = quest.CurrentProgress;
    record["isCompleted"] = quest.isCompleted;
    record["RewardList"] = rewards;
    return record;
}

// A whole-number member of a saved entry: 0 when absent; anything else that is not a
// 32-bit whole number (1e300, 5000000000, "3") makes the file damaged.
std::int32_t savedWholeNumber(const nlohmann::json& entry, const char* key) {
    const auto found = entry.find(key);
    if (found == entry.end()) return 0;
    // jsonWholeNumber32 gives an empty result for a value that does not fit. Throwing then rejects
    // the whole file, where taking 0 would quietly lose progress.
    const auto number = jsonWholeNumber32(*found);
    if (!number) throw std::runtime_error(std::string("an entry's \"") + key + "\" is not a whole number: " + found->dump());
    return *number;
}

}  // namespace

// Either form reads as a list of SaveData: keys by name, others skipped, absent ones 0 or false.
void from_json(const nlohmann::json& json, DailyQuestManager::SaveData& entry) {
    if (!json.is_object()) throw std::runtime_error("an entry is not an object");
    entry.id = savedWholeNumber(json, "id");
    entry.progress = savedWholeNumber(json, "progress");
    // An absent key gives false, but a value that is not a boolean makes nlohmann's value() throw,
    // so it counts as damage like a bad number.
    entry.isCompleted = json.value("isCompleted", false);
}

DailyQuestManager::DailyQuestManager() {
    // The index in this list is the position that IsClaimable and Claim take, so position 0 is
    // quest 130. The ids are what the save file and the cloud record hold; changing one cuts that
    // quest off from its saved progress and claim. The last quest's target, 7, equals the number
    // of quests before it.
    questDataBase = {
        dailyQuest(130, "戳戳喵喵5次", QuestKeys::CatTickled, 5),
        dailyQuest(131, "購買禮物1次", QuestKeys::PurchasedGift, 1),
        dailyQuest(132, "送禮物1次", QuestKeys::SendGift, 1),
        dailyQuest(133, "收集掉落物10個", QuestKeys::PickedLoot, 10),
        dailyQuest(134, "摸喵喵1次", QuestKeys::CatSleeping, 1),
        dailyQuest(135, "探索1次", QuestKeys::StartAdventure, 1),
        dailyQuest(136, "進行1次喵喵召喚傳送石", QuestKeys::Gacha, 1),
        dailyQuest(137, "完成每日任務", QuestKeys::DailyCompelat, 7),
    };
}

void DailyQuestManager::Start() {
    NotificationCenter::AttachListener(Events::DailyQuestUpdate,
                                       EventCallback::Bind<&DailyQuestManager::SaveProgress>(this));
    NotificationCenter::AttachListener(Events::QuestEvent, EventCallback::Bind<&DailyQuestManager::updateQuest>(this));
    listening_ = true;
    registerDump();
    // Yesterday's file is read first, so a refresh found now starts from it and clears it.
    LoadFromJson();
    CheckRefresh();
    lastCheckTime = engine().time().realtimeSinceStartup();
}

void DailyQuestManager::Update() {
    const double now = engine().time().realtimeSinceStartup();
    // Uses real time since startup, so the interval does not depend on the frame rate. The mark
    // moves before the check, so the next one waits a full interval again.
    if (now - lastCheckTime > TimeCheck::kCheckInterval) {
        lastCheckTime = now;
        CheckRefresh();
    }
}

void DailyQuestManager::OnApplicationPause(bool paused) {
    // Coming back to the game checks at once instead of waiting for the interval, since the day
    // may have changed while it was away.
    if (!paused) CheckRefresh();
}

void DailyQuestManager::OnDestroy() {
    // Without a completed Start nothing is attached. The callbacks are bound to the same methods
    // and object as there, so that detaching finds them.
    if (!listening_) return;
    NotificationCenter::DetachListener(Events::DailyQuestUpdate,
                                       EventCallback::Bind<&DailyQuestManager::SaveProgress>(this));
    NotificationCenter::DetachListener(Events::QuestEvent, EventCallback::Bind<&DailyQuestManager::updateQuest>(this));
    listening_ = false;
}

void DailyQuestManager::CheckRefresh() { TimeCheck::Instance().CheckRefresh(); }

void DailyQuestManager::ResetDailyQuest() {
    // Claims still on their way belong to the day that ended; their answers mark nothing.
    claiming_.clear();
    for (auto& quest : questDataBase) {
        quest.CurrentProgress = 0;
        quest.isCompleted = false;
    }
    // A claim sent before this point holds the old count, so its answer will not mark the fresh
    // quest.
    ++resetCount_;
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    // The record form has no "progress" key, so from_json reads 0 from it. That is right here
    // because the progress has just been set to 0; later saves go through writeProgress, which
    // does write the key.
    for (const auto& quest : questDataBase) records.push_back(recordForm(quest));
    SaveSystem::SaveByJson(PlayerDailyQuestData, records);
    Log::info("Daily quests start over");
}

void DailyQuestManager::updateQuest(EventArgs& args) {
    const std::string* key = args.text();
    if (!key) return;
    // Just the first quest with this tracking key counts the event, so two quests sharing a key
    // would not both advance.
    auto quest = std::find_if(questDataBase.begin(), questDataBase.end(),
                              [key](const QuestModel& q) { return q.TrackingData == *key; });
    if (quest == questDataBase.end()) return;
    Log::info("Update Quest! Quest Data: " + *key);
    // Progress stops at the target: at 4 of 5 an event gives 5, and further events leave it at 5.
    // The mark isCompleted is not set here; it means claimed, not finished.
    quest->CurrentProgress = std::min(quest->CurrentProgress + 1, quest->TargetProgress);
    // Saving happens through the listener attached in Start, so other listeners of this event hear
    // of the change as well.
    NotificationCenter::NotifyEvent(Events::DailyQuestUpdate);
}

void DailyQuestManager::SaveProgress(EventArgs&) { writeProgress(); }

void DailyQuestManager::writeProgress() {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const auto& quest : questDataBase) {
        entries.push_back({{"id", quest.id}, {"progress", quest.CurrentProgress}, {"isCompleted", quest.isCompleted}});
    }
    SaveSystem::SaveByJson(PlayerDailyQuestData, entries);
}

void DailyQuestManager::LoadFromJson() {
    // A damaged file is reported by the save system and left as it is until the next save.
    if (auto saved = SaveSystem::LoadFormJson<std::vector<SaveData>>(PlayerDailyQuestData)) loadingProgress(*saved);
}

void DailyQuestManager::loadingProgress(const std::vector<SaveData>& saveData) {
    // Entries are matched to quests by id: a file with the quests in another order, or
    // with ids this game does not have, cannot move progress onto the wrong quest.
    for (const auto& entry : saveData) {
        auto quest = std::find_if(questDataBase.begin(), questDataBase.end(),
                                  [&entry](const QuestModel& q) { return q.id == entry.id; });
        if (quest == questDataBase.end()) {
            Log::error("Daily quests: the saved quest " + std::to_string(entry.id) + " is not one of today's; ignored");
            continue;
        }
        // Keeps a saved value within the present target: 9 of 5 becomes 5, and -3 becomes 0. If an
        // id appears twice, the later entry wins; quests without an entry are unchanged.
        quest->CurrentProgress = std::clamp(entry.progress, 0, quest->TargetProgress);
        quest->isCompleted = entry.isCompleted;
    }
}

bool DailyQuestManager::IsClaimable(int position) const {
    if (position < 0 || position >= static_cast<int>(questDataBase.size())) return false;
    const auto& quest = questDataBase[static_cast<std::size_t>(position)];
    // Finished but not yet claimed. A claim still under way does not change this answer;
    // IsClaiming tells that.
    return !quest.isCompleted && quest.TargetProgress > 0 && quest.CurrentProgress >= quest.TargetProgress;
}

bool DailyQuestManager::IsClaiming(int position) const {
    if (position < 0 || position >= static_cast<int>(questDataBase.size())) return false;
    return claiming_.contains(questDataBase[static_cast<std::size_t>(position)].id);
}

// The stored date text is used just to compare days for equality; it is empty when no date has
// been stored.
std::string DailyQuestManager::gameDay() const { return engine().preferences().GetString(TimeCheck::kLastDateKey, ""); }

// Builds the whole day's record, not a change to it. The quest being claimed is passed in because
// its completed mark is set after the answer: with 130 claimed and 133 on its way, "claimed" is
// [130,133].
std::string DailyQuestManager::claimsRecord(std::int32_t alsoClaimed) const {
    nlohmann::ordered_json record;
    record["day"] = gameDay();
    record["claimed"] = nlohmann::ordered_json::array();
    for (const auto& quest : questDataBase) {
        if (quest.isCompleted || quest.id == alsoClaimed) record["claimed"].push_back(quest.id);
    }
    return record.dump();
}

// True means the claim was sent and `settled` will be told the outcome later. False means nothing
// was sent, and `settled` is not called.
bool DailyQuestManager::Claim(int position, PlayerOperation rewards, std::function<void(bool)> settled) {
    if (!IsClaimable(position) || !claiming_.empty()) return false;
    // Before the record is read, claims made elsewhere today may be unknown here, and writing the
    // whole record would drop them. The read started here lets a later try succeed.
    if (!claimsLoaded_) {
        Log::error("Daily quests: the day's claims are not read yet; nothing is claimed");
        ReadClaims();
        return false;
    }
    if (!PlayerDataManager::IsInitialized()) {
        Log::error("Daily quests: no balances to pay the claim into; nothing is claimed");
        return false;
    }
    const std::int32_t id = questDataBase[static_cast<std::size_t>(position)].id;
    // One claim at a time: each writes the whole day's record, so a second one sent before
    // the first was answered could write its record without the first's mark.
    rewards.writeCloud(kClaimsKey, claimsRecord(id));
    claiming_.insert(id);
    const int day = resetCount_;
    Ref<DailyQuestManager> self(this);
    PlayerDataManager::Instance().Apply(rewards).then([self, id, position, day, settled](const ServiceTask<OperationResult>& done) {
        // Cleared on failure as well as success, so a failed claim can be tried again and does not
        // block the others.
        if (self) self->claiming_.erase(id);
        if (done.IsFaulted()) {
            Log::error("Daily quest " + std::to_string(id) + " could not be claimed: " + done.errorMessage());
            if (settled) settled(false);
            return;
        }
        Log::info("Daily quest " + std::to_string(id) + " claimed");
        // A claim answered after the day started over paid yesterday's quest.
        if (self && self->resetCount_ == day) {
            self->questDataBase[static_cast<std::size_t>(position)].isCompleted = true;
            self->writeProgress();
        }
        // Reported as a success even if the quests have been reset since, because the reward
        // itself was paid.
        if (settled) settled(true);
    });
    return true;
}

void DailyQuestManager::ReadClaims() {
    // A read already under way is not doubled.
    if (!claimsLoading_) StartRoutine(loadClaims());
}

Routine DailyQuestManager::loadClaims() {
    auto* hub = engine().facility<ServiceHub>();
    if (!hub || claimsLoading_) co_return;
    claimsLoading_ = true;
    // Claims are refused from here until the record has been read, also when an earlier read had
    // succeeded.
    claimsLoaded_ = false;
    const std::string player = hub->auth().playerId();
    Ref<DailyQuestManager> self(this);
    auto load = [hub] { return hub->cloudSave().load({kClaimsKey}); };
    RetryPolicy policy;
    // Giving up lets the routine come back with a faulted task, which is handled below.
    policy.whenExhausted = WhenRetriesRunOut::GiveUp;
    const std::string what = "Loading the daily quests' claims";
    const auto task = co_await RetryRequest(what, load, policy);
    // The manager may have been destroyed while the request was waiting, so no member may be
    // touched before this check.
    if (!self) co_return;
    // Cleared before the early returns below; otherwise a failed read would block every later one.
    claimsLoading_ = false;
    // Another player signed in meanwhile: theirs are read by their own sign-in.
    if (hub->auth().playerId() != player) co_return;
    if (task.IsFaulted()) {
        // Read again at the next claim; until then nothing can be claimed.
        Log::error("Daily quests: the day's claims could not be read; they are read again at the next claim");
        co_return;
    }
    const auto& values = task.result();
    if (auto it = values.find(kClaimsKey); it != values.end()) {
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // test catches together with a wrong shape.
        auto json = nlohmann::json::parse(it->second, nullptr, false);
        if (json.is_discarded() || !json.is_object() || !json.contains("claimed") || !json["claimed"].is_array()) {
            Log::error("Daily quests: the saved claims are damaged; the file's claims stand: " + it->second.substr(0, 80));
        } else {
            // Another day's record claims nothing today.
            std::set<std::int32_t> claimed;
            // When the days differ the set stays empty, and the loop below then clears the
            // completed marks.
            if (json.value("day", std::string()) == gameDay()) {
                for (const auto& value : json["claimed"]) {
                    if (auto id = jsonWholeNumber32(value)) claimed.insert(*id);
                }
            }
            // The cloud record replaces the marks both ways: with [131] in it, 131 becomes
            // completed, and 130 is claimable again if its progress is at 5. Progress is not
            // touched. Saving at once makes the file agree.
            for (auto& quest : questDataBase) quest.isCompleted = claimed.contains(quest.id);
            writeProgress();
        }
    }
    // With no record yet (a save from before it was kept there) the file's claims stand, and
    // the next claim writes them all.
    claimsLoaded_ = true;
    // The marks may have just been replaced, so a claim sent under the old count must not add its
    // own when answered.
    ++resetCount_;
}

void DailyQuestManager::registerDump() {
    Ref<DailyQuestManager> self(this);
    stateDump(engine()).add("dailyQuests", [self] {
        if (!self) return std::string("null");
        nlohmann::json list = nlohmann::json::array();
        for (const auto& q : self->questDataBase) {
            list.push_back({{"id", q.id}, {"progress", q.CurrentProgress}, {"target", q.TargetProgress},
                            {"completed", q.isCompleted}});
        }
        return list.dump();
    });
    // -1 stands for a day that has not been stored yet.
    stateDump(engine()).add("lastDayOfYear", [self] {
        if (!self) return std::string("null");
        return std::to_string(self->engine().preferences().GetInt(TimeCheck::kLastDayKey, -1));
    });
}

}  // namespace Vellum
