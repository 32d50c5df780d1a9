#pragma once

#include "Account/BalanceType.hpp"
#include "Cats/GiftModel.hpp"
#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellum {
class EventArgs;
}

namespace Vellum::Platform {
class Button;
class Image;
class Text;
}  // namespace Vellum::Platform

// The gift shop: the daily list (an advertisement card and five gifts at a discount),
// the cookie list and the gem list, and the buy panel with its amount, total and
// affordability. A purchase charges the currency first and adds the gifts only once the
// economy took the charge; charges still on their way count against the balance.
class ShopViewController : public Vellum::Platform::Component {
public:
    struct OnSaleCheck {
        std::int32_t id = 0;
        bool onSale = false;
        friend bool operator==(const OnSaleCheck&, const OnSaleCheck&) = default;
    };

    static constexpr const char* kOnSaleFile = "OnSaleList";
    static constexpr const char* kGiftIconDir = "Assets/Resources_moved/禮物/";
    static constexpr const char* kShopIconDir = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/";
    static constexpr const char* kConfirmationButton = "Confirmation Button";
    static constexpr const char* kAdCardName = "Shop.AdCardName";
    static constexpr const char* kAdCardPrice = "Common.WatchAd";

    Vellum::Platform::Ref<Vellum::Platform::SceneObject> DailyItemTemplate;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> DailyShopView;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> GiftItemTemplate;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> GiftShopView;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> GemsChargeTemplate;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> GemsChargeView;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> gemItemTemplate;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> gemItemView;
    std::vector<std::shared_ptr<GiftModel>> shopDatabase;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> BuyConfirmPanel;
    Vellum::Platform::Ref<Vellum::Platform::Image> shopIcon;
    Vellum::Platform::Ref<Vellum::Platform::Text> buyNun;
    Vellum::Platform::Ref<Vellum::Platform::Image> costTyprIcon;
    Vellum::Platform::Ref<Vellum::Platform::Text> total_amount;
    Vellum::Platform::Ref<Vellum::Platform::Button> buy_button;
    std::vector<OnSaleCheck> onSaleList;
    Vellum::Platform::Ref<Vellum::Platform::Button> buyBtn;
    static constexpr const char* cookieBalanceID = "COOKIES";
    static constexpr const char* gemBalanceID = "GEMS";
    std::int32_t count = 1;
    std::int32_t cost = 0;
    bool tradeCheck = false;
    // count × cost; wide, so that no catalogue price can overflow it.
    std::int64_t toatlcost = 0;

    // The gift's name in the panel (optional).
    Vellum::Platform::Ref<Vellum::Platform::Text> shopName;
    // What the "前往點擊" / "前往購買" button does: shows the shortfall (optional).
    std::function<void(BalanceType currency, std::int64_t total)> onShortfall;

    ShopViewController() = default;
    ShopViewController(const ShopViewController&) = delete;

    void ShopItemDatabase();
    void OnSaleShopBuild();
    void ShopItemBuild();

    void BuyConfirm(std::int32_t id, std::int32_t _cost);
    void PlusBuyCount();
    void MinusBuyCount();
    void amountUpdate();
    void BuyItem();
    static std::int32_t OnSale(std::int32_t price);
    void SaveOnSaleData();

    // What the daily list shows, slot by slot.
    struct DailyOffer {
        std::int32_t id = 0;
        std::int32_t price = 0;
    };
    const std::vector<DailyOffer>& DailyOffers() const { return dailyOffers_; }
    // The gift and currency the panel was opened for (none before the first BuyConfirm).
    std::optional<std::int32_t> PanelGiftId() const { return panelGiftId_; }
    std::optional<BalanceType> PanelCurrency() const { return panelCurrency_; }
    bool PanelOpen() const;
    // What the charges still on their way spend of a currency (the player's one ledger).
    std::int64_t PendingCharge(BalanceType currency) const;

    nlohmann::json dumpState() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // One card: a copy of `cardTemplate` under `view`, filled for `gift` at `price`.
    Vellum::Platform::SceneObject& buildCard(Vellum::Platform::SceneObject& cardTemplate,
                                             Vellum::Platform::SceneObject& view, const GiftModel& gift,
                                             std::int32_t price, const std::string& buttonName);
    void loadIcon(const std::string& path, Vellum::Platform::Ref<Vellum::Platform::Image> icon);
    Vellum::Platform::Button* confirmationButton();
    void onCurrencyUpdate(Vellum::EventArgs& args);
    std::int64_t spendable(BalanceType currency) const;

    std::vector<DailyOffer> dailyOffers_;
    std::optional<std::int32_t> panelGiftId_;
    std::optional<BalanceType> panelCurrency_;
    Vellum::Platform::Ref<Vellum::Platform::Button> confirmationButton_;
    bool listening_ = false;
    bool dumpRegistered_ = false;
};

void to_json(nlohmann::json& json, const ShopViewController::OnSaleCheck& entry);
void from_json(const nlohmann::json& json, ShopViewController::OnSaleCheck& entry);
