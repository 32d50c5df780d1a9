/*
 * Fills the price tags of the one-draw and ten-draw buttons from a single currency and base price,
 * using the same icon for both.
 */
#include "Summon/GachaDisplay.hpp"

#include "Platform/UI/Image.hpp"
#include "Platform/UI/Text.hpp"
#include "Summon/SpriteSlot.hpp"

std::string GachaDisplay::costIconPath(BalanceType costType) {
    const char* kind = costType == BalanceType::gem ? "gem" : costType == BalanceType::summonTicket ? "summonTicket" : "";
    return std::string("Assets/Resources_moved/寶石商城/點擊購買-資源不足/") + kind + ".png";
}

void GachaDisplay::assignButtonData(BalanceType costType, std::int32_t baseCost) {
    const std::string icon = costIconPath(costType);
    Vellum::Summon::loadSpriteInto(onceCostImage.get(), icon);
    Vellum::Summon::loadSpriteInto(tenTimesCostImage.get(), icon);
    if (onceCostText) onceCostText->text = std::to_string(baseCost);
    // Widened before multiplying: a base of 300000000 gives 3000000000, which a 32-bit integer
    // cannot hold.
    if (tenTimesCostText) tenTimesCostText->text = std::to_string(static_cast<std::int64_t>(baseCost) * 10);
}
