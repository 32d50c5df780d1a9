#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vellum::Platform {
class AudioClip;
class AudioSource;
class Button;
class Scrollbar;
class Text;
struct Sprite;
}  // namespace Vellum::Platform

// The daily store page: a crystal offer and five item slots drawn once when the page is
// set up, two price-list pages, and the panels that show a price. Presentation only:
// which offers and prices show, which buttons are enabled, which panel is open (the
// purchase itself is StoreCheckout's).
class DailyStore : public Vellum::Platform::Component {
public:
    template <class T>
    using Ref = Vellum::Platform::Ref<T>;

    struct ShopDetails {
        std::int32_t RandomCrystal = 0;
        std::vector<std::int32_t> ybackNum;
        std::vector<bool> buys;
    };

    static constexpr int kSlots = 5;
    static constexpr int kOffers = 6;
    static constexpr int kItems = 11;
    static constexpr int kCatItems = 19;
    static constexpr const char* kCatItemPrice = "800";
    // Item id k (1 to 11) shows the price kItemPrices[k - 1].
    static constexpr std::array<const char*, kItems> kItemPrices = {"50",  "100", "110", "140", "150", "200",
                                                                     "250", "300", "350", "400", "500"};

    // The price text each item id (and a cat item) shows; the screen sets them from the
    // store's price rule.
    std::array<std::string, kItems> itemPrices = defaultItemPrices();
    std::string catItemPrice = kCatItemPrice;

    bool refresh = true;
    Ref<Vellum::Platform::Text> yback_text;
    std::int32_t RandomCrystal = 0;
    std::array<Ref<Vellum::Platform::SceneObject>, kSlots> yback;
    std::array<Ref<Vellum::Platform::Text>, kSlots> Price;
    std::array<std::int32_t, kSlots> ybacks{};
    std::array<std::int32_t, kSlots> ybackNum{};
    bool iii = false;
    std::int32_t t = 0;
    std::array<std::shared_ptr<Vellum::Platform::Sprite>, kItems> Items;
    std::array<std::shared_ptr<Vellum::Platform::Sprite>, kCatItems> CatItem;
    std::array<bool, kOffers> buys{};
    std::array<Ref<Vellum::Platform::Button>, kOffers> buttons;
    std::array<Ref<Vellum::Platform::Text>, 9> PinkScore;
    std::array<Ref<Vellum::Platform::Text>, 9> PinkDaimond;
    std::array<Ref<Vellum::Platform::Text>, 3> PurpleScore;
    std::array<Ref<Vellum::Platform::SceneObject>, 3> page;
    Ref<Vellum::Platform::SceneObject> daimondpanel;
    Ref<Vellum::Platform::Text> DaimondText;
    Ref<Vellum::Platform::SceneObject> daimondpanel2;
    Ref<Vellum::Platform::Text> daimondtext2;
    Ref<Vellum::Platform::SceneObject> cookiespanel;
    Ref<Vellum::Platform::Text> CookiesText;
    Ref<Vellum::Platform::SceneObject> daimonderror;
    Ref<Vellum::Platform::SceneObject> cookieserror;
    Ref<Vellum::Platform::Scrollbar> page1slider;
    Ref<Vellum::Platform::AudioSource> audioSource;
    std::shared_ptr<Vellum::Platform::AudioClip> Click;
    Ref<Vellum::Platform::SceneObject> Loading;
    ShopDetails shop;

    // Slot n (1 to 5) of the daily offers.
    void buy(int n);
    void buy1() { buy(1); }
    void buy2() { buy(2); }
    void buy3() { buy(3); }
    void buy4() { buy(4); }
    void buy5() { buy(5); }
    void buyCrystal();
    // Item n (1 to 9) of the second page, by cookies or by gems; item n (1 to 3) of the third.
    void PinkS(int n);
    void PinkD(int n);
    void Purple(int n);
    // Shows sub-page n (1 to 3).
    void showPage(int n);
    void page1() { showPage(1); }
    void page2() { showPage(2); }
    void page3() { showPage(3); }
    void CloseDaimondBuy();
    void CloseDaimondBuy2();
    void CloseCookiesBuy();
    void diamondErrorClose();
    void cookiesErrorClose();
    void daimonderrorGo();
    void CookieserrorGo();
    void SaveShopData();
    void GetShopData() {}

    // The item shown in slot i (0 to 4): its id (1 to 11), or 0 for a cat item.
    std::int32_t SlotItem(int i) const { return slotIsCat_[i] ? 0 : ybackNum[i]; }
    // The cat item shown in slot i (its index into CatItem), or -1 for an item.
    std::int32_t SlotCat(int i) const { return slotIsCat_[i] ? slotCat_[i] : -1; }

protected:
    void Awake() override;
    void Update() override;

private:
    void drawOffers();
    void playClick();
    void showSlot(int slot, const std::shared_ptr<Vellum::Platform::Sprite>& picture, const std::string& price);
    static std::array<std::string, kItems> defaultItemPrices() {
        std::array<std::string, kItems> prices;
        for (int k = 0; k < kItems; ++k) prices[k] = kItemPrices[k];
        return prices;
    }
    static void setShown(const Ref<Vellum::Platform::SceneObject>& object, bool shown);

    std::array<bool, kSlots> slotIsCat_{};
    std::array<std::int32_t, kSlots> slotCat_{};
};
