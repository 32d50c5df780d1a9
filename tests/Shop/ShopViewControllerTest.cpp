/*
 * Exercises the gift shop from its card lists to the paid delivery, with the pure rules for
 * discount and daily draw tested apart on hand-made data. Most tests give a balance, build the
 * shop, open the panel with BuyConfirm and press the confirm button. The charge is answered only
 * frames later, so the tests look both at the moment in between, where a pending charge already
 * counts against the balance, and at the settled state. Purchases are checked on both sides: the
 * player's holdings and what the services store.
 */
#include "Framework/SaveSystem.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Shop/AdsReward.hpp"
#include "Shop/ShopFixture.hpp"
#include "Shop/ShopRules.hpp"
#include "Cats/InventoryDefinitions.hpp"

#include <set>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

class ShopViewControllerTest : public Testing::ShopFixture {
protected:
    // Counts the ordinary gifts ("N") of one currency; each comparison adds 0 or 1. The expected
    // list sizes come from the catalogue itself, so new gifts do not break the test.
    int catalogueCount(const char* costType) {
        int n = 0;
        for (const auto& gift : gifts().GiftDatabase()) n += gift->giftType == "N" && gift->costType == costType;
        return n;
    }
    std::int64_t cookies() { return PlayerDataManager::Instance().Cookies(); }
};

TEST_F(ShopViewControllerTest, TheListsHoldTheOrdinaryGiftsByCurrencyAndTheSaleListNamesEveryOne) {
    auto& shop = buildShop();

    const auto cookieCards = cards(shop.GiftShopView);
    const auto gemCards = cards(shop.gemItemView);
    EXPECT_EQ(static_cast<int>(cookieCards.size()), catalogueCount("cookie"));
    EXPECT_EQ(static_cast<int>(gemCards.size()), catalogueCount("gem"));
    ASSERT_FALSE(cookieCards.empty());
    EXPECT_EQ(nameOf(cookieCards[0]), "毛線球");
    EXPECT_EQ(priceOf(cookieCards[0]), "300");  // full price
    EXPECT_TRUE(buyButtonOf(cookieCards[0]).interactable);
    // The fourth child's name carries the gift's id on a shop card; on a daily card it carries the
    // slot number instead.
    EXPECT_EQ(cookieCards[0]->child(3)->name(), "ShopCard100");

    // The advertisement card first, then the five drawn gifts.
    const auto dailyCards = cards(shop.DailyShopView);
    ASSERT_EQ(dailyCards.size(), 6u);
    // It pays what the store's ad pays, and its button leads there.
    EXPECT_EQ(nameOf(dailyCards[0]), "喵喵水晶X" + std::to_string(AdsReward::kRewardGems));
    EXPECT_EQ(priceOf(dailyCards[0]), "看廣告");
    EXPECT_TRUE(buyButtonOf(dailyCards[0]).interactable);

    // No bonus gift ("M") is sold; every ordinary one is on sale.
    auto saved = SaveSystem::LoadFormJson<std::vector<ShopViewController::OnSaleCheck>>("OnSaleList");
    ASSERT_TRUE(saved.has_value());
    std::vector<ShopViewController::OnSaleCheck> expected;
    for (const auto& gift : gifts().GiftDatabase()) {
        if (gift->giftType == "N") expected.push_back({gift->id, true});
    }
    // The vectors are compared element by element, so the saved list must also keep the
    // catalogue's order.
    EXPECT_EQ(*saved, expected);
    EXPECT_EQ(shop.shopDatabase.size(), expected.size());
}

TEST_F(ShopViewControllerTest, TheDailyListShowsFiveDifferentGiftsAtTheDiscountedPrice) {
    for (std::uint64_t seed : {1u, 7u, 42u, 2026u}) {
        // The seed is set before the shop is built, because the day's offers are already drawn
        // when buildShop returns.
        engine->random().setSeed(seed);
        auto& shop = buildShop();
        const auto dailyCards = cards(shop.DailyShopView);
        ASSERT_EQ(dailyCards.size(), 6u);
        ASSERT_EQ(shop.DailyOffers().size(), 5u);
        // A gift drawn twice would collapse into one entry, so a set of five proves five different
        // gifts.
        std::set<int> ids;
        for (std::size_t slot = 0; slot < 5; ++slot) {
            const auto& offer = shop.DailyOffers()[slot];
            ids.insert(offer.id);
            const GiftModel* gift = gifts().getGiftDatabaseByID(offer.id);
            ASSERT_NE(gift, nullptr);
            EXPECT_EQ(offer.price, ShopViewController::OnSale(gift->cost));
            // Card 0 is the advertisement, so offer 0 is on card 1 and so on.
            EXPECT_EQ(priceOf(dailyCards[slot + 1]), std::to_string(offer.price));
            EXPECT_EQ(nameOf(dailyCards[slot + 1]), gift->name);
            EXPECT_EQ(dailyCards[slot + 1]->child(3)->name(), "DailyCard" + std::to_string(slot + 1));
        }
        EXPECT_EQ(ids.size(), 5u) << "seed " << seed;
        // Removes this seed's shop and lets frames pass before the next one is built.
        engine->destroy(shop.sceneObject());
        frames();
    }
}

TEST(ShopRules, TheDiscountTruncatesEightyPercent) {
    // Fractions are dropped, not rounded: 80 percent of 7 is 5.6 and gives 5, and a price of 1
    // gives 0.8 and so becomes free.
    const std::pair<int, int> cases[] = {{5, 4}, {7, 5}, {10, 8}, {0, 0}, {1, 0}, {300, 240}, {3000, 2400}};
    for (auto [price, sale] : cases) EXPECT_EQ(ShopViewController::OnSale(price), sale) << price;
}

TEST_F(ShopViewControllerTest, ADailyCardOpensThePanelAtItsDiscountedPrice) {
    auto& shop = buildShop();
    const auto dailyCards = cards(shop.DailyShopView);
    // A copy, so the expected values do not depend on what the click does to the shop's offers.
    const auto offer = shop.DailyOffers()[0];
    buyButtonOf(dailyCards[1]).onClick.Invoke();
    EXPECT_TRUE(shop.PanelOpen());
    EXPECT_EQ(shop.PanelGiftId(), offer.id);
    EXPECT_EQ(shop.cost, offer.price);
    // The panel opens with an amount of one, so the total is the price itself.
    EXPECT_EQ(shop.toatlcost, offer.price);
}

TEST_F(ShopViewControllerTest, TheAmountStaysWithinOneToTwentyAndEveryStepRedrawsTheTotal) {
    give("COOKIES", 100000);
    auto& shop = buildShop();
    shop.BuyConfirm(102, 200);
    EXPECT_EQ(shop.count, 1);
    // From 1, twenty-five steps would reach 26; the amount stops at 20 and the total at 20 × 200 =
    // 4000, well within the balance. The way down stops at 1 in the same manner.
    for (int i = 0; i < 25; ++i) shop.PlusBuyCount();
    EXPECT_EQ(shop.count, 20);
    EXPECT_EQ(shop.buyNun->text, "20");
    EXPECT_EQ(shop.total_amount->text, "4000");
    for (int i = 0; i < 25; ++i) shop.MinusBuyCount();
    EXPECT_EQ(shop.count, 1);
    EXPECT_EQ(shop.buyNun->text, "1");
    EXPECT_EQ(shop.total_amount->text, "200");
    // Opening the panel again starts from one.
    shop.PlusBuyCount();
    shop.BuyConfirm(100, 300);
    EXPECT_EQ(shop.count, 1);
}

TEST_F(ShopViewControllerTest, ABalanceEqualToTheTotalIsEnoughAndOneLessIsNot) {
    give("COOKIES", 100);
    give("GEMS", 10);
    auto& shop = buildShop();

    // The balance is 100 cookies: a total of 100 passes and 101 does not. The total's colour
    // follows, losing its green part when the balance is short.
    shop.BuyConfirm(102, 100);
    EXPECT_TRUE(shop.tradeCheck);
    EXPECT_EQ(confirmText->text, "確認購買");
    EXPECT_EQ(shop.total_amount->color.g, 1.0f);

    shop.BuyConfirm(102, 101);
    EXPECT_FALSE(shop.tradeCheck);
    EXPECT_EQ(confirmText->text, "前往點擊");
    EXPECT_EQ(shop.total_amount->color.r, 1.0f);
    EXPECT_EQ(shop.total_amount->color.g, 0.0f);
    shop.BuyItem();  // shows the shortfall, buys nothing
    frames(3);
    // The shortfall handler is given the whole total, 101, not the one cookie that is missing.
    EXPECT_EQ(shortfalls, (std::vector<std::int64_t>{101}));
    EXPECT_EQ(heldCount(102), 0);
    EXPECT_EQ(serviceBalance("COOKIES"), 100);

    // One gem more than the ten held. The button's text differs from the cookie case, since each
    // currency sends the player elsewhere.
    shop.BuyConfirm(110, 11);  // a gem gift
    EXPECT_FALSE(shop.tradeCheck);
    EXPECT_EQ(confirmText->text, "前往購買");
}

TEST_F(ShopViewControllerTest, ThreeConfirmsAddThreeGiftsAndChargeThreeTimesThePrice) {
    give("COOKIES", 1000);
    auto& shop = buildShop();
    // Three separate charges are on their way at once. Each later check has to subtract the ones
    // before it: 1000, then 800, then 600 cookies are free, so all three pass and 400 remain.
    for (int i = 0; i < 3; ++i) {
        // Confirmed in the same frame the panel opened, before its icons have loaded.
        shop.BuyConfirm(102, 200);
        confirmButton->onClick.Invoke();
    }
    EXPECT_EQ(heldCount(102), 0) << "nothing is added before the charge went through";
    frames(4);
    EXPECT_EQ(heldCount(102), 3);
    EXPECT_EQ(serviceBalance("COOKIES"), 400);
    EXPECT_EQ(cookies(), 400);
    // The service keeps one row per gift with its count as text, so three purchases must end as
    // "3" in a single row.
    EXPECT_EQ(storedItemsById(kGiftDefinitionId)["102"].at("count"), "3");
    // The panel was redrawn against the new balance: 2 × 200 is still affordable, 3 × 200 is not.
    EXPECT_TRUE(shop.tradeCheck);
    shop.PlusBuyCount();
    shop.PlusBuyCount();
    EXPECT_FALSE(shop.tradeCheck);
}

TEST_F(ShopViewControllerTest, TwoQuickConfirmsWithTheBalanceForOneBuyOnce) {
    give("COOKIES", 300);
    auto& shop = buildShop();
    shop.BuyConfirm(100, 300);
    confirmButton->onClick.Invoke();
    // Both purchases would pass if only the settled balance of 300 were read. With the first 300
    // pending nothing is free, so the second press reports a shortfall of 300 instead of sending a
    // charge.
    EXPECT_FALSE(shop.tradeCheck) << "the charge on its way counts against the balance";
    EXPECT_EQ(confirmText->text, "前往點擊");
    confirmButton->onClick.Invoke();
    frames(4);
    EXPECT_EQ(heldCount(100), 1);
    EXPECT_EQ(serviceBalance("COOKIES"), 0);
    EXPECT_EQ(shortfalls, (std::vector<std::int64_t>{300}));
    EXPECT_EQ(shop.PendingCharge(BalanceType::cookie), 0);
}

TEST_F(ShopViewControllerTest, ARefusedChargeGrantsNothing) {
    give("GEMS", 100);
    auto& shop = buildShop();
    // Two gifts at 30 gems are refused once. The panel keeps its amount of two, so the next
    // confirm charges 60 and leaves 40 of the 100 gems.
    hub->faults().failNext(CallKind::ApplyOperation, 1, "the economy is closed");
    shop.BuyConfirm(113, 30);
    shop.PlusBuyCount();
    confirmButton->onClick.Invoke();
    frames(4);
    EXPECT_EQ(heldCount(113), 0);
    EXPECT_EQ(serviceBalance("GEMS"), 100);
    EXPECT_TRUE(log->containsError("was refused"));
    // Nothing stays pending: the panel can buy again.
    EXPECT_EQ(shop.PendingCharge(BalanceType::gem), 0);
    EXPECT_TRUE(shop.tradeCheck);
    confirmButton->onClick.Invoke();
    frames(4);
    EXPECT_EQ(heldCount(113), 2);
    EXPECT_EQ(serviceBalance("GEMS"), 40);
}

// The price and the gifts are one operation: when the gifts cannot be added (another device
// added the item first), the price is not taken either.
TEST_F(ShopViewControllerTest, GiftsThatCannotBeAddedTakeNoPrice) {
    give("COOKIES", 500);
    auto& shop = buildShop();
    // The row is added straight to the service after the shop was built, so the player's holdings
    // do not know of it: heldCount stays 0 while the service stores 4.
    await(hub->inventory().addItem(kGiftDefinitionId, "102", {{"count", "4"}}));
    shop.BuyConfirm(102, 200);
    confirmButton->onClick.Invoke();
    frames(4);
    EXPECT_EQ(serviceBalance("COOKIES"), 500);
    EXPECT_EQ(cookies(), 500);
    EXPECT_EQ(heldCount(102), 0);
    EXPECT_EQ(storedItemsById(kGiftDefinitionId)["102"].at("count"), "4");
    EXPECT_TRUE(log->containsError("nothing was bought"));
    EXPECT_EQ(shop.PendingCharge(BalanceType::cookie), 0);
}

TEST_F(ShopViewControllerTest, AChargeThatLandsAfterTheShopClosedStillDeliversTheGifts) {
    give("COOKIES", 500);
    auto& shop = buildShop();
    // The delay keeps the charge under way while the shop is destroyed. Delivery must therefore
    // not depend on the shop component still being alive when the answer comes.
    hub->faults().setLatency(CallKind::ApplyOperation, 5);
    shop.BuyConfirm(102, 200);
    confirmButton->onClick.Invoke();
    engine->destroy(shop.sceneObject());
    frames(10);
    EXPECT_EQ(heldCount(102), 1);
    EXPECT_EQ(serviceBalance("COOKIES"), 300);
}

// The draw's rules on hand-made catalogues.
std::shared_ptr<GiftModel> gift(int id, const char* costType, const char* giftType = "N", int cost = 10) {
    auto g = std::make_shared<GiftModel>();
    g->id = id;
    g->name = "gift" + std::to_string(id);
    g->costType = costType;
    g->giftType = giftType;
    g->cost = cost;
    return g;
}

// Two filters act in turn. shopGiftsOf drops just the bonus gift, so the ticket gift is still
// among the four; the draw then passes over it and stops at three gifts because no others are left
// to fill five places.
TEST(ShopRules, OnlyGiftsPaidInCookiesOrGemsAreDrawnAndFewGiftsEndTheDraw) {
    RandomSource random(3);
    const Shop::GiftList catalogue = {gift(1, "cookie"), gift(2, "gem"), gift(3, "ticket"), gift(4, "cookie", "M"),
                                      gift(5, "gem")};
    const auto shopGifts = Shop::shopGiftsOf(catalogue);
    ASSERT_EQ(shopGifts.size(), 4u);  // the bonus gift is not sold
    const auto drawn = Shop::drawDailyGifts(shopGifts, random);
    std::set<int> ids;
    for (const auto& g : drawn) ids.insert(g->id);
    EXPECT_EQ(ids, (std::set<int>{1, 2, 5})) << "the gift with no currency is never drawn, the others once each";

    // Two rows sharing an id are one gift; the draw still ends.
    const Shop::GiftList twins = {gift(1, "cookie"), gift(1, "cookie"), gift(2, "gem"), gift(3, "gem"), gift(4, "gem")};
    // Five rows but four ids, so the draw ends at four.
    EXPECT_EQ(Shop::drawDailyGifts(twins, random).size(), 4u);
    EXPECT_TRUE(Shop::drawDailyGifts({}, random).empty());
}

TEST_F(ShopViewControllerTest, AGiftWithNoCurrencyCannotBeBought) {
    auto& shop = buildShop();
    auto odd = gift(999, "ticket");
    // Put straight into the shop's own list, so that BuyConfirm finds the gift and has to refuse
    // it for its currency.
    shop.shopDatabase.push_back(odd);
    shop.BuyConfirm(999, 10);
    EXPECT_FALSE(shop.PanelOpen());
    EXPECT_FALSE(shop.PanelGiftId().has_value());
    EXPECT_TRUE(log->containsError("cannot charge"));
}

}  // namespace
