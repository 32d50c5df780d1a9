/*
 * Turns a reward table into the rows and the rule text of the odds panel. Open destroys the rows
 * of its previous call, asks lines for the entries and builds a scene row from each. The chances
 * come from Summon::drawChances by way of chanceTexts, which PickUpManager::assignData also calls,
 * so board and panel print equal figures for the same table. The vectors follow the table's order:
 * index i means the same reward in each of them.
 */
#include "Summon/GachaOddsView.hpp"

#include "Cats/CatDataManager.hpp"
#include "Cats/GiftModel.hpp"
#include "Framework/LocalizedText.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Summon/GachaDraw.hpp"
#include "Summon/GachaRewardNames.hpp"
#include "Summon/PickUpManager.hpp"
#include "Summon/SpriteSlot.hpp"

#include <cstdio>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

// Two decimals, rounded: 1/99 is 0.010101..., times 100 is 1.0101..., shown as "1.01%".
std::string percent(double chance) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", chance * 100.0);
    return text;
}

std::string pictureOf(const GachaModel& reward) {
    switch (reward.type) {
        case RewardType::cat:
            if (const CatModel* cat = Summon::catalogueCat(reward.id)) {
                return "Assets/Resources_moved/頭貼/" + cat->name + ".png";
            }
            return {};
        case RewardType::item:
            if (const GiftModel* gift = Summon::catalogueGift(reward.id)) {
                return "Assets/Resources_moved/禮物/" + gift->name + ".png";
            }
            return {};
        case RewardType::balance:
            // The display name only tests that the word is a known currency; the file is named by
            // the word itself.
            if (Summon::currencyDisplayName(reward.id).empty()) return {};
            return "Assets/Resources_moved/寶石商城/點擊購買-資源不足/" + reward.id + ".png";
        default: return {};
    }
}

}  // namespace

std::vector<std::string> GachaOddsView::chanceTexts(const std::vector<GachaModel>& rewards) {
    std::vector<std::string> texts;
    for (double chance : Summon::drawChances(rewards)) texts.push_back(percent(chance));
    return texts;
}

std::vector<GachaOddsView::Line> GachaOddsView::lines(const std::vector<GachaModel>& rewards) {
    const std::vector<double> chances = Summon::drawChances(rewards);
    const std::vector<std::string> shown = chanceTexts(rewards);
    std::vector<Line> result;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const GachaModel& reward = rewards[i];
        LocalText label = PickUpManager::rewardText(reward);
        // The fallback goes in before the count is added, so an unknown gift still shows its
        // amount.
        if (label.empty()) label = Key("Summon.InvalidReward");
        if (reward.type != RewardType::cat) label = Key("Summon.RewardCount", label, reward.counts);
        result.push_back({std::move(label), shown[i], pictureOf(reward)});
    }
    // With three rewards, chances holds four entries, the last for the draw that gives nothing.
    // The test uses the number, not the text: 0.00001 prints as "0.00%" yet still gets its row.
    if (chances.back() > 0) result.push_back({Key("Summon.NoReward"), shown.back(), {}});
    return result;
}

LocalText GachaOddsView::guaranteeRule(const std::vector<GachaModel>& rewards) {
    // An empty table, or a first entry that yields no name, falls back to the general grand prize
    // wording.
    LocalText grand = rewards.empty() ? LocalText() : PickUpManager::rewardText(rewards[0]);
    if (grand.empty()) grand = Key("Summon.GrandPrize");
    return Key("Summon.GuaranteeRule", grand);
}

void GachaOddsView::Open(const std::vector<GachaModel>& rewards) {
    for (auto& row : rows_) {
        if (row) engine().destroy(*row);
    }
    rows_.clear();
    if (panel) panel->SetActive(true);
    if (ruleText) SetText(*ruleText, guaranteeRule(rewards));
    if (!rowTemplate || !rowContainer) return;
    // The container is a column: it places the rows in their order.
    const auto shown = lines(rewards);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SceneObject& row = engine().instantiate(*rowTemplate, rowContainer.get());
        row.SetActive(true);
        if (auto* image = row.child(0) ? row.child(0)->getComponent<Image>() : nullptr) {
            Summon::loadSpriteInto(image, shown[i].picture);
        }
        if (auto* label = row.child(1) ? row.child(1)->getComponent<Text>() : nullptr) SetText(*label, shown[i].label);
        if (auto* chance = row.child(2) ? row.child(2)->getComponent<Text>() : nullptr) chance->text = shown[i].chance;
        // Kept so that the next Open can destroy the row; Close only hides the panel.
        rows_.emplace_back(&row);
    }
}

void GachaOddsView::Close() {
    if (panel) panel->SetActive(false);
}
