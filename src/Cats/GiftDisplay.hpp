#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"

#include <cstdint>
#include <string>
#include <vector>

class GiftModel;
class CatDataInfoController;

namespace Vellum {
class EventArgs;
}
namespace Vellum::Platform {
class Image;
class ScrollRect;
class Text;
}  // namespace Vellum::Platform

// The gift panel: lists the ordinary gifts, packs them into the box (from stock, or
// bought on the spot), sells bonus gifts through the multiplier button, and turns a
// delivered box into experience and levels for the selected cat. The box itself is the
// player's record (GiftBoxRecord, with the gift manager): what is packed within 0.12 s of
// quiet goes as one operation (the prices, the stock taken and the box's contents), and the
// delivery as another (the emptied box and the cat's experience).
//
// A purchase is affordable only when what the player may still spend (the player's one
// ledger of charges in flight, PlayerDataManager), less the purchases not sent yet, covers
// it. A refused batch takes its gifts out of the box again; a box whose gifts are still on
// their way is not delivered.
class GiftDisplay : public Vellum::Platform::Component {
public:
    static constexpr const char* cookieBalanceID = "COOKIES";
    static constexpr const char* gemBalanceID = "GEMS";
    static constexpr const char* kPackedGiftsKey = "packedGifts";
    static constexpr int kBoxSize = 5;

    Vellum::Platform::Ref<Vellum::Platform::Image> balanceIcon;
    Vellum::Platform::Ref<Vellum::Platform::Text> priceText;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> giftBox;
    Vellum::Platform::Ref<CatDataInfoController> catStatController;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> giftEntryTemplate;
    Vellum::Platform::Ref<Vellum::Platform::ScrollRect> giftList;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> giftListContent;
    // Optional marks at the list's edges, shown while more entries lie that way.
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> moreToTheLeft;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> moreToTheRight;
    int entriesInView = 3;  // whole entries the list shows at once
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> multiplierButton;
    Vellum::Platform::Ref<Vellum::Platform::Text> multiplierText;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> rewardControl;

    std::vector<GiftModel*> packedGifts;
    int multiplierLightIndex = 0;
    std::vector<std::int32_t> multiplierRates{1, 10, 50, 100, 1000};
    std::vector<std::int32_t> requiredExperiences;
    bool purchaseGift = false;
    bool purchaseFlag = false;
    float purchaseDelay = 0.12f;
    std::int32_t cookieCost = 0;
    std::int32_t gemCost = 0;

    GiftDisplay();

    // Button actions.
    void OnClickMultiplierButton();
    void PurchaseGiftItem();

    // Packs `gift`, buying it when `transactionRequired`; false when it was not packed.
    bool sendGift(GiftModel* gift, bool transactionRequired);
    // The bonus gift of the current multiplier step, or null when the catalogue has none.
    GiftModel* currentBonusGift() const;

    // Sends what was packed and not sent yet (also done 0.12 s after the last packing, and
    // when the panel is disabled, paused or destroyed).
    void SendPendingCharges();
    // Every gift in the box has been paid for (or taken from stock) in the services.
    bool GiftsPaidFor() const;
    // Why the box cannot be given now (empty, gifts still being paid for, no cat
    // selected, the cat's last change still being saved), or empty text when it can.
    std::string WhyNotDeliverable() const;
    // The stored box has been read back (on the panel's first frame with the catalogue).
    bool boxRestored() const { return listening_; }

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    Vellum::Platform::Routine startWhenCatalogueReady();
    void restoreBox();
    void buildList();
    void showBonusPrice();
    void showUnsentCosts();
    void redrawBox();
    void refreshEntries();
    void onBoxChanged();
    void onPackGift(Vellum::EventArgs& args);
    void onGiftSent(Vellum::EventArgs& args);
    std::int64_t balanceOf(const std::string& costType) const;
    void setBoxDrag(bool unlocked) const;

    bool listening_ = false;
};
