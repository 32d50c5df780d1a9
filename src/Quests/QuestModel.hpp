#pragma once

#include "Quests/RewardModel.hpp"

#include <cstdint>
#include <string>
#include <vector>

enum class QuestTypeEnum : std::int32_t {
    Story = 0,
    Daily = 1,
    Weekly = 2,
    Friendship = 3,
};

// One quest: it advances when a "Quest Event" carries its `TrackingData`.
class QuestModel {
public:
    std::int32_t id = 0;
    QuestTypeEnum Type = QuestTypeEnum::Story;
    std::string Title;
    std::string TrackingData;
    std::int32_t TargetProgress = 0;
    std::int32_t CurrentProgress = 0;
    bool isCompleted = false;
    std::vector<RewardModel> RewardList;
    std::string TitleEN;  // the title in English, where the quest's source carries one (story quests)
};
