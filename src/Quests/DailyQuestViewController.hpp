#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"
#include "Platform/ObjectRef.hpp"
#include "Quests/RewardModel.hpp"

#include <string>
#include <vector>

class RewardController;

namespace Vellum {
class RewardGrant;
}

namespace Vellum::Platform {
class Button;
class PlayerOperation;
class FlowGraph;
class Image;
class Text;
class Toggle;
}  // namespace Vellum::Platform

// The daily quest panel: a row per ordinary daily quest (its reward, title, progress
// and a "完成" or "前往" button, or the claimed stamp) and the all-quests icon with its
// own bar. Claiming pays the row's reward (the rewards belong to this view) in one
// operation with the claim's record; once it was paid, it shows it on the reward panel and
// tells the daily quests ("DailyCompelat").
class DailyQuestViewController : public Vellum::Platform::Component {
public:
    static constexpr const char* kDoneButton = "Assets/任務系統/完成按鈕.png";
    static constexpr const char* kGuideButton = "Assets/任務系統/前往按鈕.png";
    static constexpr const char* kCookieIcon = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/cookie.png";
    static constexpr const char* kGemIcon = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/gem.png";

    DailyQuestViewController();

    // Entry i is the reward of the daily quest at position i.
    std::vector<RewardModel> complementReward;
    static std::vector<RewardModel> AllDailyRewardList();

    Vellum::Platform::Ref<Vellum::Platform::SceneObject> view;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> rowTemplate;
    Vellum::Platform::Color grayscale{0.55f, 0.55f, 0.55f, 1};
    Vellum::Platform::Ref<Vellum::Platform::Image> AllDailyQuestProgress;
    Vellum::Platform::Ref<Vellum::Platform::Text> AllDailyQuestProgresseText;
    Vellum::Platform::Ref<Vellum::Platform::Image> AllDailyIcon;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> PackagePanel;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> AllDailyQuestAchieve;
    Vellum::Platform::Ref<RewardController> rewardController;
    // The window "前往" closes before it takes the player to the quest's screen.
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> questWindow;

    Vellum::Platform::FlowGraph* AllIconAnim() const;
    Vellum::Platform::Button* AllIconButton() const;

    void DailyQuestBuilder();
    void DestroyDailyQuestList();
    void GiveRewardItem(int index);
    void GetDailyReward();
    void QuestGuide(std::string trackingEvent);

protected:
    void Update() override;

private:
    void AllDailyQuestCount();
    void AllDailyReward();
    void MarkCompletedQuest(Vellum::Platform::Image& RawrdIcon, Vellum::Platform::Text& btnText,
                            Vellum::Platform::Image& progressImage);
    void markRowClaimed(Vellum::Platform::SceneObject& row);
    // Adds what `reward` pays to the claim's operation; false for a reward that cannot be paid.
    static bool stage(Vellum::Platform::PlayerOperation& operation, Vellum::RewardGrant& grant, const RewardModel& reward);

    bool built_ = false;
    int builtForReset_ = -1;
};

// Colours a toggle's label: warm brown while the toggle is on, cream while it is off.
class textcolor : public Vellum::Platform::Component {
public:
    Vellum::Platform::Ref<Vellum::Platform::Text> text;

protected:
    void Update() override;
};
