/*
 * Fills one reward card from a reward. The icon path and the count line are worked out by static
 * functions from the reward alone, and assignRewardData puts them on the card's widgets, skipping
 * optional ones that are not set.
 */
#include "Summon/RewardItemController.hpp"

#include "Cats/DisplayNames.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Text.hpp"
#include "Summon/SpriteSlot.hpp"

using namespace Vellum::Platform;

std::string RewardItemController::iconPath(const RewardModel& reward) {
    switch (reward.rewardType) {
        case RewardType::balance: return "獎勵卡/" + reward.name;
        case RewardType::cat: return "Assets/Resources_moved/頭貼/" + reward.name + ".png";
        case RewardType::item: return "Assets/Resources_moved/禮物/" + reward.name + ".png";
        // Special kinds get an empty path, for which loadSpriteInto loads nothing, so the card
        // keeps the picture it has.
        default: return {};
    }
}

Vellum::LocalText RewardItemController::countText(const RewardModel& reward) {
    // A cat with 15 star fragments shows the fragments text with 15; one with 0 falls through to
    // "X1" for a count of 1.
    if (reward.rewardType == RewardType::cat && reward.starFragments > 0) {
        return Vellum::Key("Summon.Fragments", reward.starFragments);
    }
    return Vellum::LocalText("X" + std::to_string(reward.count));
}

void RewardItemController::assignRewardData(const RewardModel& _reward) {
    Vellum::Summon::loadSpriteInto(rewardIcon.get(), iconPath(_reward));
    if (rewardCountText) Vellum::SetText(*rewardCountText, countText(_reward));
    if (guaranteeMark) guaranteeMark->SetActive(_reward.guaranteePrize);
    if (rewardNameText) Vellum::SetText(*rewardNameText, Vellum::RewardNameText(_reward));
}

// Points the clone's references at its own widgets through the map; unset references stay unset.
void RewardItemController::OnCloned(const CloneMap& map) {
    if (auto* icon = rewardIcon.get()) rewardIcon = map.mapAs(icon);
    if (auto* count = rewardCountText.get()) rewardCountText = map.mapAs(count);
    if (auto* name = rewardNameText.get()) rewardNameText = map.mapAs(name);
    if (auto* mark = guaranteeMark.get()) guaranteeMark = map.mapAs(mark);
}
