#pragma once

#include "Framework/Singleton.hpp"
#include "Platform/Routine.hpp"
#include "Quests/QuestModel.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vellum {

class CatModel;
class EventArgs;

// Every owned cat's three friendship quests: advanced on "Quest Event", claimed for
// 100 friendship points, kept per cat in the local store ("friendQuests{id}") with a
// cloud copy read when the local one is missing.
class FriendshipManager : public Singleton<FriendshipManager> {
public:
    static constexpr int kQuestsPerCat = 3;
    static constexpr int kPointsPerClaim = 100;

    FriendshipManager();

    // Cat id to that cat's quests.
    std::map<std::int32_t, std::vector<QuestModel>> trackedProgress;

    // The selected cat's quests; null when no cat is selected or it has none yet.
    std::vector<QuestModel>* CurrentCatFriendshipQuest();

    void FetchCurrentCatFriendshipProgress();
    // The selected cat's quests, made when it has none (and made anew with `reset`);
    // null when no cat is selected.
    std::vector<QuestModel>* getCurrentCatProgress(bool reset);
    void MarkQuestCompleted(int targetCatID, int questIndex);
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
};

}  // namespace Vellum
