#pragma once

#include "Framework/Singleton.hpp"
#include "Platform/Routine.hpp"
#include "Quests/QuestModel.hpp"
#include "Quests/RewardModel.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Vellum {

class CatModel;
class EventArgs;

// Every owned cat's three friendship quests: advanced on "Quest Event", claimed for
// 100 friendship points. The record of the claims is the cloud copy ("friendQuests{id}"):
// a claim (the points on the cat's record and the list with the claim) and a level raised
// (the cat's new level, the level's rewards and the new quests) are each one operation.
// The local store keeps the same list with the progress counted since (it is read first, at
// once); the cloud copy then decides the claims and, when it holds a newer list, the list.
// A save made before the cloud kept the record has its local list written there once.
class FriendshipManager : public Singleton<FriendshipManager> {
public:
    static constexpr int kQuestsPerCat = 3;
    static constexpr int kPointsPerClaim = 100;
    static constexpr int kMaxFriendshipLevel = 100;

    FriendshipManager();

    // Cat id to that cat's quests.
    std::map<std::int32_t, std::vector<QuestModel>> trackedProgress;

    // The selected cat's quests; null when no cat is selected or it has none yet.
    std::vector<QuestModel>* CurrentCatFriendshipQuest();

    void FetchCurrentCatFriendshipProgress();
    // The selected cat's quests, made when it has none (and made anew with `reset`);
    // null when no cat is selected.
    std::vector<QuestModel>* getCurrentCatProgress(bool reset);
    // Claims the quest (reached, not claimed) of the owned cat; false, nothing sent, when it
    // cannot be claimed. A claim made while another change of the cat is on its way is sent
    // once that one was answered (each writes the cat's whole list). `settled` hears the answer.
    bool MarkQuestCompleted(std::int32_t catID, int questIndex, std::function<void(bool)> settled = {});
    // Raises the owned cat's friendship level (its bar full), paying `rewards` (the currencies
    // among them) and giving it three new quests; false, nothing sent, when it cannot.
    bool RaiseLevel(std::int32_t catID, const std::vector<RewardModel>& rewards, std::function<void(bool)> settled = {});
    // A claim or a level of the cat is on its way.
    bool IsChanging(std::int32_t catID) const { return changing_.contains(catID); }
    void WriteProgressToCloud();
    void updateQuest(EventArgs& args);

    // Friendship points a cat needs for its next friendship level.
    static int FriendshipPointsRequired(int friendshipLevel);
    // "friendQuests{id}".
    static std::string SaveKey(std::int32_t catID);
    // The saved form: [{"id":"100","currentProgress":"3","isCompleted":"false"},...].
    std::string questSerialization(const std::vector<QuestModel>& list) const;
    // The quests of a saved list; none (with an error line) when it is not one.
    std::optional<std::vector<QuestModel>> parseQuestList(const std::string& text) const;

    const std::vector<QuestModel>& QuestDatabase() const { return questDatabase; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void checkIfResetNeeded();
    Platform::Routine readCloudRecord(std::int32_t catID);
    // Takes the cloud list into the cat's local one (see the class comment).
    void reconcile(std::int32_t catID, std::vector<QuestModel> cloud);
    std::vector<QuestModel> drawQuests(std::vector<QuestModel> kept);
    CatModel* ownedCat(std::int32_t catID) const;
    Platform::Routine fetchFriendshipData(int targetCatID);
    bool fetchCurrentCatProgressFromLocalSave();
    void SaveProgress();
    void saveProgressOf(std::int32_t catID);
    void _generateNewQuests();
    void generateQuestsFor(std::int32_t catID);
    CatModel* currentCat() const;
    bool hasOwnedCats() const;

    std::vector<QuestModel> questDatabase;
    bool listening_ = false;
    std::set<std::int32_t> changing_;  // cats with a claim or a level on its way
    std::map<std::int32_t, std::vector<std::function<void()>>> waiting_;  // claims to send after it
    void sendNextWaiting(std::int32_t catID);
};

}  // namespace Vellum
