#pragma once

#include "Framework/Singleton.hpp"
#include "Quests/QuestModel.hpp"

#include <cstdint>
#include <vector>

namespace Vellum {

class EventArgs;

// The eight quests of the game day: advanced on "Quest Event", kept in the file
// "PlayerDailyPrgressData", started over by the day's refresh (TimeCheck owns it).
// Positions 0 to 6 are the ordinary quests the daily quest view pays for; position 7
// counts their claims.
class DailyQuestManager : public Singleton<DailyQuestManager> {
public:
    static constexpr const char* PlayerDailyQuestData = "PlayerDailyPrgressData";
    static constexpr int RefreshHour = 4;
    static constexpr int kOrdinaryQuests = 7;
    static constexpr int kAllQuestsPosition = 7;

    // One quest's saved progress (the progress form of the file).
    struct SaveData {
        std::int32_t id = 0;
        std::int32_t progress = 0;
        bool isCompleted = false;
    };

    DailyQuestManager();

    std::vector<QuestModel> questDataBase;
    const std::vector<QuestModel>& DailyQuestList() const { return questDataBase; }

    // Starts the quests over in memory (progress 0, nothing claimed) and writes that
    // list in record form.
    void ResetDailyQuest();
    void loadingProgress(const std::vector<SaveData>& saveData);
    // The day check; the refresh itself belongs to TimeCheck.
    void CheckRefresh();
    void updateQuest(EventArgs& args);
    void SaveProgress(EventArgs& args);
    void LoadFromJson();

    // Marks a quest claimed and saves; false (nothing changed) unless it reached its
    // target and was not claimed yet.
    bool MarkClaimed(int position);
    bool IsClaimable(int position) const;

    // Grows by one with every reset, so screens know to draw the list again.
    int ResetCount() const { return resetCount_; }

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void writeProgress();
    void registerDump();

    double lastCheckTime = 0;
    bool listening_ = false;
    int resetCount_ = 0;
};

}  // namespace Vellum
