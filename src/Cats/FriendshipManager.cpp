/*
 * Keeps a short list of friendship quests per cat, counts progress from quest events, and turns
 * claims into friendship points and levels. The lists live in trackedProgress by cat id and are
 * saved on the device and in the cloud store under the same key. Fetching puts up the local list
 * or a newly drawn one, and the cloud's answer may replace or merge with it later. A claim or a
 * level raise goes out as one player operation and changes the cat and its list only after it
 * succeeds; until then changing_ holds the cat's id, and further claims for it queue in waiting_.
 */
#include "Cats/FriendshipManager.hpp"
#include "Framework/SaturatingAdd.hpp"

#include "Framework/ServiceRetry.hpp"
#include "Account/PlayerDataManager.hpp"
#include "Cats/CatDataManager.hpp"
#include "Cats/CatModel.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Quests/RewardGrant.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/ServiceHub.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace Vellum {

using namespace Platform;

namespace {

// Used for log lines only. The saved lists spell the flag in lower case, and parseQuestList takes
// nothing but "true" as completed.
const char* boolText(bool value) { return value ? "True" : "False"; }

// `tracking` is the text updateQuest compares with an event's payload, so it must equal what the
// sender of the event passes, letter for letter.
QuestModel questTemplate(std::int32_t id, const char* title, const char* tracking, std::int32_t target) {
    QuestModel quest;
    quest.id = id;
    quest.Type = QuestTypeEnum::Friendship;
    quest.Title = title;
    quest.TrackingData = tracking;
    quest.TargetProgress = target;
    return quest;
}

// A decimal 32-bit integer, the whole text.
std::optional<std::int32_t> parseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        std::size_t used = 0;
        long long value = std::stoll(text, &used, 10);
        // stoll stops at the first character it cannot use: "12a" gives 12 with `used` at 2
        // against a size of 3, and is refused. The range is checked while the value is still 64
        // bits wide, before the cast could cut it.
        if (used != text.size() || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
        return static_cast<std::int32_t>(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

FriendshipManager::FriendshipManager() {
    // Saves hold a quest's id, progress and claimed flag, while title and target come from here. A
    // changed target therefore reaches saved quests too, but a changed id makes parseQuestList
    // drop the quests saved under the old one.
    questDatabase = {
        questTemplate(100, "戳戳喵喵", "Cat Tickled", 20),
        questTemplate(101, "收集掉落物", "Picked Loot", 50),
        questTemplate(110, "購買禮物", "Purchased Gift", 1),
        questTemplate(111, "送禮物", "Send Gift", 3),
        questTemplate(120, "把喵摸到睡著", "Cat Sleeping", 1),
        questTemplate(121, "叫醒喵喵", "Cat Wake Up", 1),
    };
}

void FriendshipManager::Start() {
    NotificationCenter::AttachListener(Events::QuestEvent, EventCallback::Bind<&FriendshipManager::updateQuest>(this));
    listening_ = true;
}

// The flag keeps this from detaching a listener that Start never attached. The callback is bound
// to this object, so it must not stay registered after the object is gone.
void FriendshipManager::OnDestroy() {
    if (listening_) {
        NotificationCenter::DetachListener(Events::QuestEvent,
                                           EventCallback::Bind<&FriendshipManager::updateQuest>(this));
        listening_ = false;
    }
}

// The integer division makes the bar grow every three levels: levels 1 to 3 need 300 points, 4 to
// 6 need 600, and level 7 gives 6 / 3 * 300 + 300 = 900.
int FriendshipManager::FriendshipPointsRequired(int friendshipLevel) {
    return (friendshipLevel - 1) / 3 * 300 + 300;
}

// The same key names the list in the local preferences and in the cloud store, such as
// "friendQuests7" for cat 7. Changing its form would leave existing saves unread.
std::string FriendshipManager::SaveKey(std::int32_t catID) { return "friendQuests" + std::to_string(catID); }

// Null while there is no cat manager or no cat is selected, so callers check before using it.
CatModel* FriendshipManager::currentCat() const {
    if (!CatDataManager::IsInitialized()) return nullptr;
    return CatDataManager::Instance().CurrentCat;
}

bool FriendshipManager::hasOwnedCats() const {
    return CatDataManager::IsInitialized() && !CatDataManager::Instance().AvailableCats().empty();
}

// Returns the tracked list itself, not a copy, and its quests can be replaced when a claim settles
// or the cloud answers. It uses find because operator[] would add an empty entry, and the cat
// would then pass for one already loaded.
std::vector<QuestModel>* FriendshipManager::CurrentCatFriendshipQuest() {
    CatModel* cat = currentCat();
    if (!cat) return nullptr;
    auto it = trackedProgress.find(cat->id);
    return it == trackedProgress.end() ? nullptr : &it->second;
}

void FriendshipManager::FetchCurrentCatFriendshipProgress() {
    Log::info("Try Calling Fetching Cat Friendship Quests");
    CatModel* cat = currentCat();
    if (!hasOwnedCats() || !cat) return;
    // A cat already tracked is only announced again. Loading it a second time could put an older
    // saved list over the progress in memory.
    if (trackedProgress.contains(cat->id)) {
        NotificationCenter::NotifyEvent(Events::FriendshipUpdate);
        return;
    }
    if (engine().preferences().HasKey(SaveKey(cat->id))) {
        // Shown at once from this device; the cloud record then decides the claims.
        if (fetchCurrentCatProgressFromLocalSave()) StartRoutine(readCloudRecord(cat->id));
    } else {
        StartRoutine(fetchFriendshipData(cat->id));
    }
    // Nothing is tracked yet when the local save was damaged, or when the cloud fetch has still to
    // answer. A new list is drawn at once in that case, so the cat has quests in the meantime.
    if (trackedProgress.contains(cat->id)) {
        checkIfResetNeeded();
    } else {
        getCurrentCatProgress(false);
    }
}

std::optional<std::vector<QuestModel>> FriendshipManager::parseQuestList(const std::string& text) const {
    // With exceptions turned off, broken text comes back as a discarded value, which is tested
    // next. An empty array is valid and gives an empty list, which is not the same as nullopt.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_array()) {
        Log::error("Friendship quests: the saved list is not a JSON array: " + text.substr(0, 80));
        return std::nullopt;
    }
    std::vector<QuestModel> quests;
    for (const auto& entry : json) {
        // Reads string values only, the form questSerialization writes. A bare number such as
        // "id":100 counts as missing, and the entry is skipped.
        auto field = [&entry](const char* key) -> std::optional<std::string> {
            if (!entry.is_object()) return std::nullopt;
            auto it = entry.find(key);
            if (it == entry.end() || !it->is_string()) return std::nullopt;
            return it->get<std::string>();
        };
        auto idText = field("id");
        auto id = idText ? parseInt(*idText) : std::nullopt;
        auto progressText = field("currentProgress");
        auto progress = progressText ? parseInt(*progressText) : std::nullopt;
        const int wanted = id.value_or(-1);
        auto found = id ? std::find_if(questDatabase.begin(), questDatabase.end(),
                                       [wanted](const QuestModel& q) { return q.id == wanted; })
                        : questDatabase.end();
        if (found == questDatabase.end() || !progress) {
            Log::error("Friendship quests: skipped a saved quest that is not one of ours: " + entry.dump());
            continue;
        }
        // Other code finds quests by id within a list and expects one match, so the first entry of
        // an id is kept and later ones are dropped.
        const auto questId = found->id;
        if (std::any_of(quests.begin(), quests.end(), [questId](const QuestModel& q) { return q.id == questId; })) {
            Log::error("Friendship quests: skipped a saved quest that appears twice: " + entry.dump());
            continue;
        }
        QuestModel quest = *found;
        // Brings the progress into 0..target: a saved 25 for quest 100, whose target is 20, is
        // read as 20. A missing or different claimed flag reads as not claimed.
        quest.CurrentProgress = std::clamp(*progress, 0, quest.TargetProgress);
        quest.isCompleted = field("isCompleted").value_or("") == "true";
        quests.push_back(std::move(quest));
    }
    return quests;
}

// Returns true once a list is tracked from the save, and false when there is no cat or the text is
// damaged. After false nothing has been tracked, and the caller draws new quests.
bool FriendshipManager::fetchCurrentCatProgressFromLocalSave() {
    CatModel* cat = currentCat();
    if (!cat) return false;
    auto& prefs = engine().preferences();
    const std::string key = SaveKey(cat->id);
    const std::string text = prefs.GetString(key);
    auto quests = parseQuestList(text);
    if (!quests) {
        // Keep the damaged text aside rather than writing over it.
        prefs.SetString(key + "_damaged", text);
        Log::error("Friendship quests of cat " + std::to_string(cat->id) + ": the local save is damaged; kept as " +
                   key + "_damaged, new quests are made");
        return false;
    }
    for (const auto& quest : *quests) {
        Log::info("Quest Name: " + quest.Title + ", isQuestCompleted: " + boolText(quest.isCompleted));
    }
    // The list has to be in trackedProgress before the top-up, because generateQuestsFor works on
    // the entry there and saves the result itself.
    trackedProgress[cat->id] = std::move(*quests);
    if (trackedProgress[cat->id].size() < kQuestsPerCat) _generateNewQuests();
    Log::info("Friendship Quests restored from Local save!");
    NotificationCenter::NotifyEvent(Events::FriendshipUpdate);
    return true;
}

// Works on the id it was given throughout, since the player may select another cat while a request
// is under way.
Routine FriendshipManager::fetchFriendshipData(int targetCatID) {
    Log::info("Tryign to fetching FriendshipData");
    auto* hub = engine().facility<ServiceHub>();
    if (!hub) {
        Log::error("Friendship quests: no hosted services to fetch from");
        co_return;
    }
    auto listKeys = [hub] { return hub->cloudSave().listKeys(); };
    const std::string listing = "Fetching the friendship quests' keys";
    const auto keysTask = co_await RetryRequest(listing, listKeys);
    const auto keys = keysTask.result();
    for (const auto& key : keys) Log::info("All Available keys: " + key);

    const std::string key = SaveKey(targetCatID);
    // The cloud has no list for this cat. One is drawn only if the entry is still short, as
    // FetchCurrentCatFriendshipProgress may have filled it already.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        // The cat fetched, which may no longer be the selected one by now.
        if (trackedProgress[targetCatID].size() < kQuestsPerCat) generateQuestsFor(targetCatID);
        NotificationCenter::NotifyEvent(Events::FriendshipUpdate);
        co_return;
    }
    auto loadList = [hub, key] { return hub->cloudSave().load({key}); };
    const std::string fetching = "Fetching the friendship quests";
    const auto valueTask = co_await RetryRequest(fetching, loadList);
    const auto& values = valueTask.result();
    auto it = values.find(key);
    auto quests = it == values.end() ? std::nullopt : parseQuestList(it->second);
    // An empty list is treated like a missing one, so it cannot wipe out the quests the cat has by
    // now.
    if (!quests || quests->empty()) {
        Log::error("Friendship quests of cat " + std::to_string(targetCatID) +
                   ": the cloud copy is missing or damaged; the cat keeps its new quests");
        co_return;
    }
    // The cat got new quests while the cloud answered; the cloud list takes their place
    // unless the player has already moved them on.
    auto& current = trackedProgress[targetCatID];
    // all_of is true for an empty list as well, so a cat with no quests yet also takes the cloud
    // list. One counted event or one claim is enough to keep the local list.
    const bool untouched = std::all_of(current.begin(), current.end(), [](const QuestModel& q) {
        return q.CurrentProgress == 0 && !q.isCompleted;
    });
    if (untouched) {
        current = std::move(*quests);
        // A short list (entries skipped as damaged) is topped up as a local one is.
        if (current.size() < kQuestsPerCat) {
            // generateQuestsFor also saves, so each branch leaves the adopted list in the local
            // preferences once.
            generateQuestsFor(targetCatID);
        } else {
            saveProgressOf(targetCatID);
        }
    } else {
        Log::info("Friendship quests of cat " + std::to_string(targetCatID) +
                  ": kept the quests already advanced on this device over the cloud copy");
    }
    Log::info("Friendship Quests restored from Cloud save!");
    NotificationCenter::NotifyEvent(Events::FriendshipUpdate);
    co_await NextFrame{};
}

// Adds up the points of the claimed quests in the list and compares them with the cat's current
// bar. When they fall short, the call with false leaves the tracked list as it is, announces it
// and saves it.
void FriendshipManager::checkIfResetNeeded() {
    auto* quests = CurrentCatFriendshipQuest();
    CatModel* cat = currentCat();
    if (!quests || !cat) return;
    int sum = 0;
    for (const auto& quest : *quests) {
        if (quest.isCompleted) sum += kPointsPerClaim;
    }
    if (sum < FriendshipPointsRequired(cat->friendshipLevel)) getCurrentCatProgress(false);
}

// Makes sure the selected cat has an entry, then announces and saves it. With `reset` the list is
// emptied first, so all its quests are drawn anew and their progress is lost. Returns the live
// list, or null when no cat is selected.
std::vector<QuestModel>* FriendshipManager::getCurrentCatProgress(bool reset) {
    CatModel* cat = currentCat();
    if (!cat) {
        Log::error("Friendship quests: no cat is selected");
        return nullptr;
    }
    if (!trackedProgress.contains(cat->id)) {
        trackedProgress[cat->id] = {};
        _generateNewQuests();
    }
    if (reset) {
        trackedProgress[cat->id].clear();
        _generateNewQuests();
    }
    NotificationCenter::NotifyEvent(Events::FriendshipUpdate);
    SaveProgress();
    for (const auto& [id, quests] : trackedProgress) {
        Log::info("All cats available to tracking: " + std::to_string(id));
    }
    return &trackedProgress[cat->id];
}

void FriendshipManager::_generateNewQuests() {
    if (CatModel* cat = currentCat()) generateQuestsFor(cat->id);
}

// Fills a cat's list up to three with quests it does not have yet, and saves it.
void FriendshipManager::generateQuestsFor(std::int32_t catID) {
    // operator[] adds an empty entry for a cat not tracked yet, which is then filled completely.
    // Quests already there keep their progress and their place at the front.
    auto& quests = trackedProgress[catID];
    quests = drawQuests(std::move(quests));
    saveProgressOf(catID);
}

// Counts an event for the selected cat only, on the first quest whose tracking text equals the
// payload. It does not claim the quest; MarkQuestCompleted does that.
void FriendshipManager::updateQuest(EventArgs& args) {
    const std::string* payload = args.text();
    if (!payload) return;
    auto* quests = CurrentCatFriendshipQuest();
    if (!quests) return;
    auto quest = std::find_if(quests->begin(), quests->end(),
                              [payload](const QuestModel& q) { return q.TrackingData == *payload; });
    if (quest == quests->end()) return;
    Log::info("Update Quest! Quest Data: " + *payload);
    quest->CurrentProgress += 1;
    // "Send Gift" with target 3 goes through 1, 2 and 3, each announced and saved. A fourth event
    // makes it 4, which is set back to 3 without a save, as nothing has changed.
    if (quest->CurrentProgress <= quest->TargetProgress) {
        NotificationCenter::NotifyEvent(Events::FriendshipUpdate);
        SaveProgress();
    } else {
        quest->CurrentProgress = quest->TargetProgress;
    }
}

// Looks the cat up by id each time. The operation callbacks use this instead of keeping a pointer
// from before the request.
CatModel* FriendshipManager::ownedCat(std::int32_t catID) const {
    return CatDataManager::IsInitialized() ? CatDataManager::Instance().getAvailableCatByID(catID) : nullptr;
}

// False means the claim was refused on the spot and `settled` is not called. True means it was
// sent or queued, and the outcome comes through `settled`, provided this manager still exists by
// then.
bool FriendshipManager::MarkQuestCompleted(std::int32_t catID, int questIndex, std::function<void(bool)> settled) {
    auto it = trackedProgress.find(catID);
    CatModel* cat = ownedCat(catID);
    if (it == trackedProgress.end() || !cat || questIndex < 0 || questIndex >= static_cast<int>(it->second.size())) {
        Log::error("Friendship quests: cat " + std::to_string(catID) + " has no quest " + std::to_string(questIndex) +
                   " to claim");
        return false;
    }
    // Two operations for one cat would each be built from the same old points and list, and the
    // later one would write over the earlier. The claim waits instead, and is checked afresh when
    // its turn comes.
    if (changing_.contains(catID)) {
        Ref<FriendshipManager> self(this);
        waiting_[catID].push_back([self, catID, questIndex, settled] {
            // The caller was already told true, so a refusal at this later point has to be
            // reported through `settled`.
            if (self && !self->MarkQuestCompleted(catID, questIndex, settled) && settled) settled(false);
        });
        return true;
    }
    // Whether the quest was reached is the panel's to check; a claim is made once.
    const QuestModel& quest = it->second[static_cast<std::size_t>(questIndex)];
    if (quest.isCompleted) return false;
    auto* hub = engine().facility<ServiceHub>();
    if (!hub || !PlayerDataManager::IsInitialized()) {
        Log::error("Friendship quests: no economy service; the claim is not made");
        return false;
    }

    // The list as it is once claimed; a third claim that leaves the bar short of the next
    // level brings three new quests at once, in the same operation.
    std::vector<QuestModel> claimed = it->second;
    claimed[static_cast<std::size_t>(questIndex)].isCompleted = true;
    // Changes are made on copies, so a failed operation needs nothing undone in the owned cat or
    // its tracked list.
    CatModel after = *cat;
    addKeepingInRange(after.friendshipPoints, static_cast<std::int32_t>(kPointsPerClaim),
                      "The friendship points of cat " + std::to_string(catID));
    const bool allClaimed = std::all_of(claimed.begin(), claimed.end(), [](const QuestModel& q) { return q.isCompleted; });
    // A bar that is now full keeps the claimed list, and RaiseLevel brings the next quests. At
    // level 1 that means 300 points or more. A cat at the highest level gets no new list here
    // either.
    if (allClaimed && after.friendshipLevel < kMaxFriendshipLevel &&
        after.friendshipPoints < FriendshipPointsRequired(after.friendshipLevel)) {
        claimed = drawQuests({});
    }
    Platform::PlayerOperation claim("Friendship quest " + std::to_string(quest.id) + " of cat " + std::to_string(catID) +
                                    " claimed");
    CatDataManager::Instance().StageCat(claim, after, false);
    // The quest list travels in the same operation as the cat's points, so a claim is not sent as
    // two separate requests.
    claim.writeCloud(SaveKey(catID), questSerialization(claimed));
    // Marked before Apply, because the callback clears the mark; if the answer came at once,
    // marking afterwards would leave the cat blocked.
    changing_.insert(catID);
    // Copied out because `quest` refers into the tracked list, which may be replaced before the
    // callback runs.
    const std::int32_t questID = quest.id;
    Ref<FriendshipManager> self(this);
    PlayerDataManager::Instance().Apply(claim).then(
        [self, catID, questID, claimed, settled](const ServiceTask<Platform::OperationResult>& done) {
            if (!self) return;
            // Cleared first on success and failure alike. A waiting claim started further down
            // would otherwise find the cat still marked and queue itself again.
            self->changing_.erase(catID);
            if (done.IsFaulted()) {
                Log::error("Friendship quest " + std::to_string(questID) + " of cat " + std::to_string(catID) +
                           " could not be claimed: " + done.errorMessage());
                if (settled) settled(false);
                self->sendNextWaiting(catID);
                return;
            }
            Log::info("Update Quest! Quest isCompleted: true");
            // Progress counted while the claim was on its way stays on the quests kept.
            auto& list = self->trackedProgress[catID];
            std::vector<QuestModel> next = claimed;
            for (auto& q : next) {
                auto old = std::find_if(list.begin(), list.end(), [&q](const QuestModel& o) { return o.id == q.id; });
                if (old != list.end() && !q.isCompleted && old->isCompleted == q.isCompleted) {
                    q.CurrentProgress = std::max(q.CurrentProgress, old->CurrentProgress);
                }
            }
            list = std::move(next);
            // The cloud received the list as it stood when the claim was sent. Progress counted
            // since then is only in this list, so it is saved on the device.
            self->saveProgressOf(catID);
            // The points are added to the cat as it is now. Copying `after` over it would undo
            // whatever else changed on the cat during the request.
            if (CatModel* owned = self->ownedCat(catID)) {
                addKeepingInRange(owned->friendshipPoints, static_cast<std::int32_t>(kPointsPerClaim),
                                  "The friendship points of cat " + std::to_string(catID));
            }
            NotificationCenter::NotifyEvent(Events::FriendshipUpdate);
            if (settled) settled(true);
            self->sendNextWaiting(catID);
        });
    return true;
}

// Starts the oldest waiting claim of the cat. It is moved out and removed before it runs, because
// running it can change waiting_ and make `it` invalid.
void FriendshipManager::sendNextWaiting(std::int32_t catID) {
    auto it = waiting_.find(catID);
    if (it == waiting_.end() || it->second.empty()) return;
    auto next = std::move(it->second.front());
    it->second.erase(it->second.begin());
    if (it->second.empty()) waiting_.erase(it);
    next();
}

// Needs an owned cat below the highest level with a full bar and no operation under way. Unlike a
// claim, a raise that comes too early is refused rather than queued. On false `settled` is not
// called.
bool FriendshipManager::RaiseLevel(std::int32_t catID, const std::vector<RewardModel>& rewards,
                                   std::function<void(bool)> settled) {
    CatModel* cat = ownedCat(catID);
    if (!cat || cat->friendshipLevel >= kMaxFriendshipLevel ||
        cat->friendshipPoints < FriendshipPointsRequired(cat->friendshipLevel) || changing_.contains(catID)) {
        return false;
    }
    if (!engine().facility<ServiceHub>() || !PlayerDataManager::IsInitialized()) {
        Log::error("Friendship: the balances are not loaded; the level is not raised");
        return false;
    }
    CatModel after = *cat;
    after.friendshipLevel += 1;
    // Points beyond the bar are not carried over. A cat going from level 3 to 4 starts at 0 of
    // 600.
    after.friendshipPoints = 0;
    const std::vector<QuestModel> fresh = drawQuests({});
    Platform::PlayerOperation raise("Friendship level " + std::to_string(after.friendshipLevel) + " of cat " +
                                    std::to_string(catID));
    RewardGrant grant;
    for (const RewardModel& reward : rewards) {
        // Only balance rewards are staged here; gifts and cats in the list are passed over. A
        // reward whose currency is not recognized is logged, and the raise still goes ahead.
        if (reward.rewardType != RewardType::balance) continue;
        if (!grant.stageCurrency(raise, reward)) Log::error("Friendship reward " + reward.name + " names no currency");
    }
    CatDataManager::Instance().StageCat(raise, after, false);
    raise.writeCloud(SaveKey(catID), questSerialization(fresh));
    changing_.insert(catID);
    const std::int32_t level = after.friendshipLevel;
    Ref<FriendshipManager> self(this);
    PlayerDataManager::Instance().Apply(raise).then(
        [self, catID, level, fresh, settled](const ServiceTask<Platform::OperationResult>& done) {
            if (!self) return;
            self->changing_.erase(catID);
            if (done.IsFaulted()) {
                Log::error("Friendship: cat " + std::to_string(catID) + " was not raised to level " +
                           std::to_string(level) + ": " + done.errorMessage());
                if (settled) settled(false);
                self->sendNextWaiting(catID);
                return;
            }
            if (CatModel* owned = self->ownedCat(catID)) {
                // Sets the very values that were sent, so the cat in memory agrees with the
                // operation just applied.
                owned->friendshipLevel = level;
                owned->friendshipPoints = 0;
            }
            self->trackedProgress[catID] = fresh;
            self->saveProgressOf(catID);
            NotificationCenter::NotifyEvent(Events::FriendshipUpdate);
            if (settled) settled(true);
            self->sendNextWaiting(catID);
        });
    return true;
}

// Keeps the quests it is given, in their order and with their progress, and appends unstarted ones
// until there are kQuestsPerCat. An empty list gives a wholly new set, which may include quests
// the cat had before.
std::vector<QuestModel> FriendshipManager::drawQuests(std::vector<QuestModel> quests) {
    std::set<int> drawn;
    for (const auto& quest : quests) {
        for (int i = 0; i < 5; ++i) {
            if (questDatabase[i].id == quest.id) drawn.insert(i);
        }
    }
    auto& random = engine().random();
    while (quests.size() < kQuestsPerCat && drawn.size() < 5) {
        int index = random.range(0, 5);
        // insert reports whether the index is new; a repeated draw adds nothing and the loop tries
        // again.
        if (!drawn.insert(index).second) continue;
        QuestModel quest = questDatabase[index];
        quest.CurrentProgress = 0;
        quest.isCompleted = false;
        quests.push_back(std::move(quest));
    }
    return quests;
}

// Runs after the local list is already in place. If the player is not signed in or the read fails,
// that list simply stays.
Routine FriendshipManager::readCloudRecord(std::int32_t catID) {
    auto* hub = engine().facility<ServiceHub>();
    if (!hub || !hub->auth().isSignedIn()) co_return;
    const std::string key = SaveKey(catID);
    // The manager may be destroyed while the request is under way, so it is reached through a
    // reference that can be tested afterwards.
    Ref<FriendshipManager> self(this);
    auto load = [hub, key] { return hub->cloudSave().load({key}); };
    RetryPolicy policy;
    // With this policy the task can come back faulted, which is why it is tested before its result
    // is read.
    policy.whenExhausted = WhenRetriesRunOut::GiveUp;
    const std::string what = "Reading the friendship quests' record";
    const auto task = co_await RetryRequest(what, load, policy);
    // A claim sent meanwhile is newer than what was read.
    if (!self || task.IsFaulted() || self->changing_.contains(catID)) co_return;
    const auto& values = task.result();
    auto it = values.find(key);
    if (it == values.end()) {
        // Kept only on this device before: the record goes to the cloud store once.
        auto local = self->trackedProgress.find(catID);
        if (local == self->trackedProgress.end()) co_return;
        logWriteFailure(hub->cloudSave().save({{key, CloudValue(self->questSerialization(local->second))}}),
                        "Saving the friendship quests' record");
        co_return;
    }
    auto cloud = self->parseQuestList(it->second);
    if (!cloud || cloud->empty()) {
        Log::error("Friendship quests of cat " + std::to_string(catID) + ": the cloud record is damaged; the local list stays");
        co_return;
    }
    self->reconcile(catID, std::move(*cloud));
}

// Settles a cat's local list against the cloud record. The record decides which quests there are
// and which are claimed; local progress counts only when both lists are the same set.
void FriendshipManager::reconcile(std::int32_t catID, std::vector<QuestModel> cloud) {
    auto& local = trackedProgress[catID];
    auto find = [](const std::vector<QuestModel>& list, int id) {
        return std::find_if(list.begin(), list.end(), [id](const QuestModel& q) { return q.id == id; });
    };
    // The same list when it holds the same quests and every local claim is in the record;
    // otherwise the record holds a newer list (a level raised, new quests after three claims).
    bool same = local.size() == cloud.size();
    for (const auto& q : local) {
        auto there = find(cloud, q.id);
        // A claim made here but absent from the record also makes the lists differ, and the
        // record's unclaimed quest then stands.
        if (there == cloud.end() || (q.isCompleted && !there->isCompleted)) same = false;
    }
    if (same) {
        for (auto& q : cloud) {
            auto here = find(local, q.id);
            // The larger count wins: 12 here against 5 in the record gives 12. `here` is used
            // unchecked because the lists have equal size and every local id was found in the
            // record, which relies on ids being unique in both.
            if (!q.isCompleted) q.CurrentProgress = std::max(q.CurrentProgress, here->CurrentProgress);
        }
    }
    if (cloud.size() < kQuestsPerCat) cloud = drawQuests(std::move(cloud));
    // Comparing the sizes first keeps the loop from indexing past the end of `cloud`. Quests are
    // compared by position, so a different order counts as a change too.
    bool changed = local.size() != cloud.size();
    for (std::size_t i = 0; !changed && i < local.size(); ++i) {
        changed = local[i].id != cloud[i].id || local[i].isCompleted != cloud[i].isCompleted ||
                  local[i].CurrentProgress != cloud[i].CurrentProgress;
    }
    if (!changed) return;
    Log::info("Friendship quests of cat " + std::to_string(catID) + ": taken from the cloud record");
    // `local` refers to the entry in trackedProgress, so this assignment must come before
    // saveProgressOf, which reads that entry.
    local = std::move(cloud);
    saveProgressOf(catID);
    NotificationCenter::NotifyEvent(Events::FriendshipUpdate);
}

// Writes each value as a JSON string, since parseQuestList accepts nothing else:
// [{"id":"111","currentProgress":"2","isCompleted":"false"}]. The values are numbers and fixed
// words, so no escaping is needed. An empty list gives [].
std::string FriendshipManager::questSerialization(const std::vector<QuestModel>& list) const {
    Log::info("Serializing all quests");
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& quest = list[i];
        Log::info("Serializing Quest: " + quest.Title + ", currentProgress: " + std::to_string(quest.CurrentProgress) +
                  ", isCompleted: " + boolText(quest.isCompleted));
        if (i > 0) text += ',';
        text += "{\"id\":\"" + std::to_string(quest.id) + "\",\"currentProgress\":\"" +
                std::to_string(quest.CurrentProgress) + "\",\"isCompleted\":\"" +
                (quest.isCompleted ? "true" : "false") + "\"}";
    }
    text += ']';
    return text;
}

void FriendshipManager::SaveProgress() {
    if (CatModel* cat = currentCat()) saveProgressOf(cat->id);
}

// Writes to the device only. For an untracked cat it writes nothing, so no empty save appears that
// would later be taken for a real one.
void FriendshipManager::saveProgressOf(std::int32_t catID) {
    auto it = trackedProgress.find(catID);
    if (it == trackedProgress.end()) return;
    engine().preferences().SetString(SaveKey(catID), questSerialization(it->second));
}

// Sends the selected cat's list as it is at the time of the call. Nothing waits for the result; a
// failure is logged, and the tracked list and the local save are left alone.
void FriendshipManager::WriteProgressToCloud() {
    Log::info("Writing Friendship progress into cloud...");
    CatModel* cat = currentCat();
    auto* hub = engine().facility<ServiceHub>();
    if (!cat || !hub || !trackedProgress.contains(cat->id)) return;
    const std::string key = SaveKey(cat->id);
    hub->cloudSave().save({{key, CloudValue(questSerialization(trackedProgress[cat->id]))}}).then(
        [key](const ServiceTask<void>& task) {
            if (task.IsFaulted()) Log::error("Writing " + key + " to the cloud failed: " + task.errorMessage());
        });
}

}  // namespace Vellum
