#pragma once

#include "Account/BalanceType.hpp"
#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <cstdint>
#include <string>

namespace Vellum::Platform {
class Image;
class Text;
}  // namespace Vellum::Platform

// The two summon buttons' price tags: the currency icon and the price of one draw and of ten.
class GachaDisplay : public Vellum::Platform::Component {
public:
    Vellum::Platform::Ref<Vellum::Platform::Image> onceCostImage;
    Vellum::Platform::Ref<Vellum::Platform::Text> onceCostText;
    Vellum::Platform::Ref<Vellum::Platform::Image> tenTimesCostImage;
    Vellum::Platform::Ref<Vellum::Platform::Text> tenTimesCostText;

    void assignButtonData(BalanceType costType, std::int32_t baseCost);

    // The price icon of a currency ("…/gem.png", "…/summonTicket.png"; "….png" for any other).
    static std::string costIconPath(BalanceType costType);
};
