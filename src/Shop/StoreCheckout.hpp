#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Shop/StorePrices.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Vellum::Platform {
class Button;
class Image;
class Text;
}  // namespace Vellum::Platform

class DailyStore;
class RewardController;

// The gem store's purchases. A price button chooses its offer for its confirmation panel
// (the daily slots' from what the page drew); the panel's "StoreBuyButton" buys it: the
// price and the goods are one services operation through the player's ledger, so a
// refusal takes nothing and gives nothing, and the answer is taken whatever screen is
// open then. Bought goods show on the reward panel; short of the currency, the store's
// own shortfall panel opens.
class StoreCheckout : public Vellum::Platform::Component {
public:
    enum class Panel { Daily = 0, Gems = 1, Cookies = 2 };
    static constexpr int kPanels = 3;
    static constexpr const char* kBuyButton = "StoreBuyButton";
    static constexpr const char* kDumpKey = "store";

    Vellum::Platform::Ref<DailyStore> store;
    Vellum::Platform::Ref<RewardController> rewards;
    // Each confirmation panel's goods: the name with the amount, the picture, the buy button.
    std::array<Vellum::Platform::Ref<Vellum::Platform::SceneObject>, kPanels> panels;
    std::array<Vellum::Platform::Ref<Vellum::Platform::Text>, kPanels> goodsTexts;
    std::array<Vellum::Platform::Ref<Vellum::Platform::Image>, kPanels> goodsPictures;
    std::array<Vellum::Platform::Ref<Vellum::Platform::Button>, kPanels> buyButtons;

    // The fixed offers of the price lists and the tickets (the daily slots come from `store`).
    void setOffers(std::vector<Vellum::Shop::StoreOffer> offers) { offers_ = std::move(offers); }
    // The offer of a daily slot (0 to 4) as drawn now; none for an item the catalogue lacks.
    std::optional<Vellum::Shop::StoreOffer> slotOffer(int slot) const;
    // Every offer on the store's pages now: the five slots, then the fixed ones.
    std::vector<Vellum::Shop::StoreOffer> shownOffers() const;

    // Bound to the price buttons: the offer their panel will sell.
    void chooseSlot(int slot);
    void choose(Panel panel, const std::string& button);
    // Bound to each panel's "StoreBuyButton".
    void Buy(Panel panel);

    const std::optional<Vellum::Shop::StoreOffer>& chosen(Panel panel) const {
        return chosen_[static_cast<int>(panel)];
    }
    nlohmann::json dumpState() const;

protected:
    void Start() override;

private:
    void present(Panel panel);

    std::vector<Vellum::Shop::StoreOffer> offers_;
    std::array<std::optional<Vellum::Shop::StoreOffer>, kPanels> chosen_;
    bool dumpRegistered_ = false;
};
