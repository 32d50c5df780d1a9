#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Framework/LocalizedText.hpp"
#include "Quests/RewardModel.hpp"

#include <string>

namespace Vellum::Platform {
class Image;
class Text;
}  // namespace Vellum::Platform

// One reward card of the reward panel: the reward's icon, its name and "X{count}".
class RewardItemController : public Vellum::Platform::Component {
public:
    Vellum::Platform::Ref<Vellum::Platform::Image> rewardIcon;
    Vellum::Platform::Ref<Vellum::Platform::Text> rewardCountText;
    Vellum::Platform::Ref<Vellum::Platform::Text> rewardNameText;  // optional
    // Shown on the guarantee's prize (optional).
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> guaranteeMark;

    void assignRewardData(const RewardModel& _reward);

    // Where a reward's icon is loaded from; empty for a kind without an icon of its own.
    static std::string iconPath(const RewardModel& reward);
    // What the count line reads: "X3", or the star fragments a held cat paid ("碎片 ×15").
    static Vellum::LocalText countText(const RewardModel& reward);

protected:
    void OnCloned(const Vellum::Platform::CloneMap& map) override;
};
