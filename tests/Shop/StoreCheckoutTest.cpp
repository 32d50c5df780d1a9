/*
 * Buys fixed offers through the store's checkout and checks that price and goods move together or
 * not at all. Each purchase chooses an offer in a panel, confirms it and runs a few frames for the
 * answer. Balances and holdings are then read back, after a refusal by the economy as well as
 * after a price out of reach.
 */
#include "Platform/Services/ServiceFaults.hpp"
#include "Shop/ShopFixture.hpp"
#include "Shop/StoreCheckout.hpp"

using namespace Vellum;
using namespace Vellum::Platform;
using Vellum::Shop::StoreGoods;

namespace {

class StoreCheckoutTest : public Testing::ShopFixture {
protected:
    StoreCheckout& buildCheckout() {
        auto& root = engine->createObject("Store");
        auto& checkout = root.addComponent<StoreCheckout>();
        // Each row gives the offer's name, the kind of goods, the gift id (0 for tickets), the
        // amount, the price and the currency: ten tickets cost 500 gems.
        checkout.setOffers({{"TenTickets", StoreGoods::SummonTickets, 0, 10, 500, BalanceType::gem},
                            {"YarnByGems", StoreGoods::Gift, 100, 1, 2, BalanceType::gem},
                            {"YarnByCookies", StoreGoods::Gift, 100, 1, 300, BalanceType::cookie}});
        frames(2);
        return checkout;
    }
    void buy(StoreCheckout& checkout, StoreCheckout::Panel panel, const char* offer) {
        checkout.choose(panel, offer);
        checkout.Buy(panel);
        frames(4);
    }
};

// A refused operation takes no gems and gives no tickets; the next purchase goes through whole.
TEST_F(StoreCheckoutTest, ARefusedPurchaseTakesNothingAndGivesNothing) {
    give("GEMS", 510);
    auto& checkout = buildCheckout();
    hub->faults().failNext(CallKind::ApplyOperation, 1, "the economy is closed");
    buy(checkout, StoreCheckout::Panel::Gems, "TenTickets");
    EXPECT_EQ(serviceBalance("GEMS"), 510);
    EXPECT_EQ(serviceBalance("SUMMONTICKETS"), 0);
    EXPECT_TRUE(log->containsError("was refused"));

    buy(checkout, StoreCheckout::Panel::Gems, "TenTickets");
    buy(checkout, StoreCheckout::Panel::Gems, "YarnByGems");
    // The refused try cost nothing, so 510 - 500 - 2 leaves 8.
    EXPECT_EQ(serviceBalance("GEMS"), 8);
    EXPECT_EQ(serviceBalance("SUMMONTICKETS"), 10);
    EXPECT_EQ(heldCount(100), 1);
}

// Short of the price, nothing is sent: the balances and the holdings stay.
TEST_F(StoreCheckoutTest, AnOfferOutOfReachSendsNothing) {
    // One cookie short of 300; no gems are given, so the ticket offer is out of reach as well.
    give("COOKIES", 299);
    auto& checkout = buildCheckout();
    buy(checkout, StoreCheckout::Panel::Cookies, "YarnByCookies");
    buy(checkout, StoreCheckout::Panel::Gems, "TenTickets");
    EXPECT_EQ(serviceBalance("COOKIES"), 299);
    EXPECT_EQ(serviceBalance("SUMMONTICKETS"), 0);
    EXPECT_EQ(heldCount(100), 0);
    EXPECT_TRUE(log->contains("out of reach"));
}

}  // namespace
