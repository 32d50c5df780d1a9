#pragma once

#include "Framework/LocalizedText.hpp"
#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"
#include "Summon/GachaModel.hpp"
#include "Summon/SummonCalendar.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Vellum::Platform {
class Image;
class Text;
}  // namespace Vellum::Platform

// The summon screen's board: the month's featured cat, the first three rewards with their
// chances, the guarantee progress and the time left in the summon period.
class PickUpManager : public Vellum::Platform::Component {
public:
    static constexpr double kTimerIntervalSeconds = 1800;

    Vellum::Platform::Ref<Vellum::Platform::Image> CatImage;
    Vellum::Platform::Ref<Vellum::Platform::Image> CatTierImage;
    Vellum::Platform::Ref<Vellum::Platform::Text> CatName;
    Vellum::Platform::Ref<Vellum::Platform::Image> firstRewardImage;
    Vellum::Platform::Ref<Vellum::Platform::Text> firstRewardName;
    Vellum::Platform::Ref<Vellum::Platform::Text> firstRewardProbability;
    Vellum::Platform::Ref<Vellum::Platform::Image> secondRewardImage;
    Vellum::Platform::Ref<Vellum::Platform::Text> secondRewardName;
    Vellum::Platform::Ref<Vellum::Platform::Text> secondRewardProbability;
    Vellum::Platform::Ref<Vellum::Platform::Image> thirdRewardImage;
    Vellum::Platform::Ref<Vellum::Platform::Text> thirdRewardName;
    Vellum::Platform::Ref<Vellum::Platform::Text> thirdRewardProbability;
    Vellum::Platform::Ref<Vellum::Platform::Text> totalGachaCount;
    Vellum::Platform::Ref<Vellum::Platform::Text> d_TensDigits;
    Vellum::Platform::Ref<Vellum::Platform::Text> d_UnitsDigits;
    Vellum::Platform::Ref<Vellum::Platform::Text> h_TensDigits;
    Vellum::Platform::Ref<Vellum::Platform::Text> h_UnitsDigits;

    // Fills the board once from the month's table (entry 0 the grand prize): its first three
    // rewards with the chance a draw really gives each, the same figures as the odds panel.
    // A missing reward (a table of fewer than three) leaves its row as it is.
    void assignData(const Vellum::Platform::LocalDateTime& gachaEndTime, const std::vector<GachaModel>& rewards,
                    std::int32_t totalGachaCounts);
    void updateCountTimer(const Vellum::Summon::Countdown& _deltaTime);
    // "(４)保底進度：{count}/100".
    void showGuaranteeProgress(std::int32_t count);

    // What the board shows: the featured cat's id (-1 before it is filled) and the chances of its rows ("1.01%").
    std::int32_t featuredCatId() const { return featuredCatId_; }
    const std::vector<std::string>& shownChances() const { return shownChances_; }

    // The label a reward row gives a reward ("A級…" for a cat); empty when it cannot tell.
    static std::string rewardLabel(const GachaModel& reward);
    // The same reward as the player reads it, in the player's language.
    static Vellum::LocalText rewardText(const GachaModel& reward);

private:
    Vellum::Platform::Routine timerUpdate();
    // Fills one cat row; false (and the template left) when the reward is not a known cat.
    bool fillCatRow(const GachaModel& reward, Vellum::Platform::Image* image, Vellum::Platform::Text* name);

    Vellum::Platform::LocalDateTime _gachaEndTime;
    std::int32_t featuredCatId_ = -1;
    std::vector<std::string> shownChances_;
    Vellum::Platform::RoutineHandle timer_;
};
