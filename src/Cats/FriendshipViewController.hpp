#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Quests/RewardModel.hpp"

#include <cstdint>
#include <vector>

class QuestModel;

namespace Vellum {
class EventArgs;
}
namespace Vellum::Platform {
class Button;
class Image;
class Slider;
class Text;
}  // namespace Vellum::Platform

// The selected cat's friendship: its level, a bar of points toward the next level,
// its three friendship quests with a claim button each, and the upgrade button that
// raises the level and pays the level's rewards.
class FriendshipViewController : public Vellum::Platform::Component {
public:
    static constexpr int kSlots = 3;
    static constexpr std::int32_t kMaxFriendshipLevel = 100;

    Vellum::Platform::Ref<Vellum::Platform::Text> friendshipLevel;
    Vellum::Platform::Ref<Vellum::Platform::Slider> friendshipPointsProgress;
    Vellum::Platform::Ref<Vellum::Platform::Button> friendshipUpgradeButton;
    Vellum::Platform::Ref<Vellum::Platform::Text> friendshipUpgradeIndicateText;
    Vellum::Platform::Ref<Vellum::Platform::Text> friendshipPointsText;  // optional: "points/needed"
    // At level 100 the quests give way to a finished state (both optional).
    std::vector<Vellum::Platform::Ref<Vellum::Platform::SceneObject>> questRows;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> maxedState;

    std::int32_t quest1ID = -1;
    Vellum::Platform::Ref<Vellum::Platform::Image> quest1Image;
    Vellum::Platform::Ref<Vellum::Platform::Text> quest1Text;
    Vellum::Platform::Ref<Vellum::Platform::Button> quest1Button;
    std::int32_t quest1CurrentProgress = -1;
    bool isQuest1Completed = false;

    std::int32_t quest2ID = -1;
    Vellum::Platform::Ref<Vellum::Platform::Image> quest2Image;
    Vellum::Platform::Ref<Vellum::Platform::Text> quest2Text;
    Vellum::Platform::Ref<Vellum::Platform::Button> quest2Button;
    std::int32_t quest2CurrentProgress = -1;
    bool isQuest2Completed = false;

    std::int32_t quest3ID = -1;
    Vellum::Platform::Ref<Vellum::Platform::Image> quest3Image;
    Vellum::Platform::Ref<Vellum::Platform::Text> quest3Text;
    Vellum::Platform::Ref<Vellum::Platform::Button> quest3Button;
    std::int32_t quest3CurrentProgress = -1;
    bool isQuest3Completed = false;

    // The object carrying the reward panel.
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> rewardController;

    FriendshipViewController();

    void updateAllQuestState();
    // Button action of claim button `index` (0 to 2): a reached, unclaimed quest gives 100 points once.
    void MarkQuestCompleted(int index);
    // Button action of the upgrade button: only with the points the level needs.
    void UpgradeCatFriendship();
    void _updateAllQuestState(Vellum::EventArgs& args);
    void assignFriendshipLevel();

    const std::vector<RewardModel>& friendshipRewards() const { return _friendshipRewards; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    struct Slot {
        std::int32_t& questID;
        Vellum::Platform::Ref<Vellum::Platform::Image>& image;
        Vellum::Platform::Ref<Vellum::Platform::Text>& text;
        Vellum::Platform::Ref<Vellum::Platform::Button>& button;
        bool& isCompleted;
    };
    Slot slot(int index);
    void loadQuestImage(int questIndex, const QuestModel& _quest);
    void loadCompletionImage(int index);
    void showUpgrade(bool ready);
    void showMaxed(bool maxed);
    void clearSlot(int index);

    std::vector<RewardModel> _friendshipRewards;
    bool listening_ = false;
};
