#pragma once

#include "Framework/Singleton.hpp"
#include "Platform/Routine.hpp"
#include "Quests/QuestModel.hpp"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Vellum::Platform {
class PlayerOperation;
}

namespace Vellum {

class EventArgs;

// The eight quests of the game day: advanced on "Quest Event", their progress kept in the
// file "PlayerDailyPrgressData", started over by the day's refresh (TimeCheck owns it).
// Positions 0 to 6 are the ordinary quests the daily quest view pays for; position 7
// counts their claims. The day's claims are kept in the cloud store beside the balances
// ("dailyQuestClaims": {"day": "2026-12-23", "claimed": [130, 137]}, the day being the game
// day's refresh date), each written by the same operation that pays the claim; a save made
// before it was kept there has its claims read once from the file.
class DailyQuestManager : public Singleton<DailyQuestManager> {
public:
    static constexpr const char* PlayerDailyQuestData = "PlayerDailyPrgressData";
    static constexpr int RefreshHour = 4;
    static constexpr int kOrdinaryQuests = 7;
    static constexpr int kAllQuestsPosition = 7;
    static constexpr const char* kClaimsKey = "dailyQuestClaims";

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

    // Claims a quest: `rewards` (the reward's changes, possibly none) goes out as one
    // operation with the day's claim record, and the quest is marked claimed only when it
    // succeeded; `settled` hears the answer (true: paid and recorded), whatever screen is open.
    // False, with nothing sent, unless the quest reached its target, is not claimed or being
    // claimed, and the day's claims have been read.
    bool Claim(int position, Platform::PlayerOperation rewards, std::function<void(bool)> settled = {});
    bool IsClaimable(int position) const;
    bool IsClaiming(int position) const;
    // The day's claims have been read from the cloud store (claims wait for it).
    bool ClaimsLoaded() const { return claimsLoaded_; }
    // Reads the signed-in player's claims (the sign-in does, for every player who signs in).
    Platform::Routine loadClaims();
    // The same, started here and not awaited.
    void ReadClaims();

    // Grows by one with every reset and every reading of the claims, so screens know to draw
    // the list again.
    int ResetCount() const { return resetCount_; }

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void writeProgress();
    std::string gameDay() const;
    std::string claimsRecord(std::int32_t alsoClaimed) const;
    void registerDump();

    double lastCheckTime = 0;
    bool listening_ = false;
    int resetCount_ = 0;
    bool claimsLoaded_ = false;
    bool claimsLoading_ = false;
    std::set<std::int32_t> claiming_;  // quest ids whose claim is on its way
};

}  // namespace Vellum
