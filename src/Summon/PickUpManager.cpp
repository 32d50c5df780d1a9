/*
 * Fills the summon board from a month's reward table and keeps its countdown running. assignData
 * does the whole fill: it records the end time, writes up to three reward rows, shows the
 * guarantee count and then starts timerUpdate, which reads _gachaEndTime on each tick. The first
 * two rows go through fillCatRow and accept only cats, while the third takes a gift, a cat or a
 * currency. A row's chance is looked up by the reward's place in the table, so the vector must
 * arrive in table order.
 */
#include "Summon/PickUpManager.hpp"

#include "Cats/CatDataManager.hpp"
#include "Cats/DisplayNames.hpp"
#include "Cats/GiftModel.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Platform/Log.hpp"
#include "Platform/WallClock.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Text.hpp"
#include "Summon/GachaOddsView.hpp"
#include "Summon/GachaRewardNames.hpp"
#include "Summon/SpriteSlot.hpp"

using namespace Vellum;
using namespace Vellum::Platform;
using Vellum::Summon::loadSpriteInto;

// Built from catalogue names without translation. assignData also makes a gift's picture path from
// this label, so a change to the gift wording here would change which file is loaded.
std::string PickUpManager::rewardLabel(const GachaModel& reward) {
    switch (reward.type) {
        case RewardType::cat:
            if (const CatModel* cat = Summon::catalogueCat(reward.id)) return cat->tier + "級" + cat->name;
            return {};
        case RewardType::item:
            if (const GiftModel* gift = Summon::catalogueGift(reward.id)) return gift->name;
            return {};
        case RewardType::balance: return Summon::currencyDisplayName(reward.id);
        default: return {};
    }
}

Vellum::LocalText PickUpManager::rewardText(const GachaModel& reward) {
    switch (reward.type) {
        case RewardType::cat:
            if (const CatModel* cat = Summon::catalogueCat(reward.id)) return Key("Summon.TierCat", cat->tier, CatDisplayName(*cat));
            return {};
        case RewardType::item:
            if (const GiftModel* gift = Summon::catalogueGift(reward.id)) return GiftDisplayName(*gift);
            return {};
        case RewardType::balance:
            // The currency word is first turned into its display name, and CurrencyKey maps that
            // name to a text key; a name without a key ends as an empty text.
            if (const char* key = CurrencyKey(Summon::currencyDisplayName(reward.id))) return Key(key);
            return {};
        default: return {};
    }
}

bool PickUpManager::fillCatRow(const GachaModel& reward, Image* image, Text* name) {
    const CatModel* cat = reward.type == RewardType::cat ? Summon::catalogueCat(reward.id) : nullptr;
    if (!cat) {
        Log::error("Summon board: reward \"" + reward.id + "\" is not a cat of the catalogue; its row keeps the template");
        return false;
    }
    loadSpriteInto(image, "Assets/Resources_moved/頭貼/" + cat->name + ".png");
    if (name) SetText(*name, "Summon.TierCat", cat->tier, CatDisplayName(*cat));
    return true;
}

void PickUpManager::assignData(const LocalDateTime& gachaEndTime, const std::vector<GachaModel>& rewards,
                               std::int32_t totalGachaCounts) {
    _gachaEndTime = gachaEndTime;
    // Cleared first, so a second fill does not keep the earlier cat or append to the earlier
    // chances.
    featuredCatId_ = -1;
    shownChances_.clear();
    const GachaModel* firstReward = rewards.size() > 0 ? &rewards[0] : nullptr;
    const GachaModel* secondReward = rewards.size() > 1 ? &rewards[1] : nullptr;
    const GachaModel* thirdReward = rewards.size() > 2 ? &rewards[2] : nullptr;
    // The chances over the whole table, as the odds panel works them out.
    const std::vector<std::string> chances = GachaOddsView::chanceTexts(rewards);

    if (firstReward) {
        if (fillCatRow(*firstReward, firstRewardImage.get(), firstRewardName.get())) {
            const CatModel* cat = Summon::catalogueCat(firstReward->id);
            featuredCatId_ = cat->id;
            loadSpriteInto(CatImage.get(), "Cat/" + cat->name + ".png");
            loadSpriteInto(CatTierImage.get(), "喵喵收藏冊/喵喵介紹/" + cat->tier + "_icon");
            if (CatName) SetText(*CatName, CatDisplayName(*cat));
        }
        // Written even when fillCatRow refused the reward, so shownChances_ stays in step with the
        // table's first entries.
        if (firstRewardProbability) firstRewardProbability->text = chances[0];
        shownChances_.push_back(chances[0]);
    }
    if (secondReward) {
        fillCatRow(*secondReward, secondRewardImage.get(), secondRewardName.get());
        if (secondRewardProbability) secondRewardProbability->text = chances[1];
        shownChances_.push_back(chances[1]);
    }
    // The test is on the reward, not on the size of chances: for a table of two, chances[2] exists
    // but is the chance of winning nothing.
    if (thirdReward) {
        std::string picture;
        const std::string label = rewardLabel(*thirdReward);
        switch (thirdReward->type) {
            case RewardType::item:
                if (!label.empty()) picture = "Assets/Resources_moved/禮物/" + label + ".png";
                break;
            case RewardType::cat:
                if (const CatModel* cat = Summon::catalogueCat(thirdReward->id)) {
                    picture = "Assets/Resources_moved/頭貼/" + cat->name + ".png";
                }
                break;
            case RewardType::balance:
                picture = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/" + thirdReward->id + ".png";
                break;
            default: break;
        }
        if (thirdRewardName) SetText(*thirdRewardName, rewardText(*thirdReward));
        loadSpriteInto(thirdRewardImage.get(), picture);
        if (thirdRewardProbability) thirdRewardProbability->text = chances[2];
        shownChances_.push_back(chances[2]);
    }
    showGuaranteeProgress(totalGachaCounts);

    // A second fill must end the earlier routine, or two would loop and write the same digits.
    timer_.stop();
    timer_ = StartRoutine(timerUpdate());
}

void PickUpManager::showGuaranteeProgress(std::int32_t count) {
    if (totalGachaCount) SetText(*totalGachaCount, "Summon.GuaranteeProgress", count);
}

Routine PickUpManager::timerUpdate() {
    // The digits show at once, then follow every half hour.
    updateCountTimer(Summon::countdownTo(wallClock(engine()).now(), _gachaEndTime));
    // The loop has no exit; assignData stops it through timer_. Between ticks the hour digits can
    // lag by up to half an hour.
    for (;;) {
        co_await WaitForSecondsRealtime{kTimerIntervalSeconds};
        updateCountTimer(Summon::countdownTo(wallClock(engine()).now(), _gachaEndTime));
    }
}

void PickUpManager::updateCountTimer(const Summon::Countdown& _deltaTime) {
    // Negative parts show as 0. For 12 days and 5 hours the digits are 1, 2, 0 and 5; from 100
    // days on the tens text grows, as 123 gives "12" and "3".
    const std::int64_t days = _deltaTime.days < 0 ? 0 : _deltaTime.days;
    const int hours = _deltaTime.hours < 0 ? 0 : _deltaTime.hours;
    if (d_TensDigits) d_TensDigits->text = std::to_string(days / 10);
    if (d_UnitsDigits) d_UnitsDigits->text = std::to_string(days % 10);
    if (h_TensDigits) h_TensDigits->text = std::to_string(hours / 10);
    if (h_UnitsDigits) h_UnitsDigits->text = std::to_string(hours % 10);
}
