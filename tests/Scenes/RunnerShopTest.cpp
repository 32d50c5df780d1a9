/*
 * Plays one shop script on a fresh data directory, then checks what it left in three steps: a
 * purchase confirmed twice, the daily list, and a rewarded ad. The checks run after the whole
 * script has ended, on dumps taken at different moments of it, so a balance is right only for its
 * own dump. The log capture starts before the play because the purchase count and the final error
 * check need its lines.
 */
#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <set>

namespace Vellum::Testing {
namespace {

// A double confirm buys what was paid for and no more; the daily list holds five different
// gifts at 80 %; a house ad watched to the end pays 100 gems. The wallet counts to the balance.
TEST(RunnerShop, TwoQuickConfirmsBuyOnceTheDailyListIsDiscountedAndAnAdPaysGems) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    std::string failure;
    Platform::LogCapture log;
    const std::vector<std::string> outputs = {
        "shop-bought.json", "shop-counting.json", "shop-daily.json", "store-before-ad.json", "store-after-ad.json", "shop-daily.png",
        "shop-cookie.png", "shop-buy-panel.png", "shop-after-buy.png", "shop-gem.png", "shop-giftbox.png",
        "store-page.png", "store-ad.png", "store-ad-end.png", "store-reward.png", "store-page2.png",
        "store-page3.png"};
    ASSERT_EQ(playSceneScript(dir.path() / "data", "shop.txt", dir.path(), outputs, failure), 0) << failure;

    auto bought = readJsonFile(dir.path() / "shop-bought.json");
    EXPECT_EQ(bought["gifts"], nlohmann::json({{"100", 2}, {"102", 3}}));
    // The wallet's bounds below, 400 and 1000, lie 600 apart, which is the price of this purchase:
    // 3 x 200 = 600 and 1000 - 600 = 400.
    EXPECT_EQ(bought["serviceBalances"]["COOKIES"], 400);
    EXPECT_EQ(bought["balances"]["COOKIES"], 400);
    EXPECT_EQ(bought["shop"]["buyPanel"]["amount"], 3);
    EXPECT_EQ(bought["shop"]["buyPanel"]["total"], 600);
    // The panel still asks for 3 at 600 while 400 cookies are left, so it must show the purchase
    // as out of reach.
    EXPECT_EQ(bought["shop"]["buyPanel"]["affordable"], false);
    // The balance alone could not tell a refused second purchase from one never tried, as 400
    // cannot pay 600 again. The log count shows that one purchase was started.
    EXPECT_EQ(log.count("Shop: buying gift 102 x3 for 600 COOKIES"), 1u);
    EXPECT_EQ(bought["toast"], "購買成功") << "the purchase says it went through";
    // The wallet counts down to the new balance, which the dump gives at once.
    const auto counting = readJsonFile(dir.path() / "shop-counting.json");
    EXPECT_EQ(counting["balances"]["COOKIES"], 400);
    // Strictly between the two balances: the count has begun and has not finished.
    EXPECT_GT(counting["shopWallet"]["cookies"].get<int>(), 400) << counting["shopWallet"].dump();
    EXPECT_LT(counting["shopWallet"]["cookies"].get<int>(), 1000) << counting["shopWallet"].dump();
    EXPECT_EQ(bought["shopWallet"]["cookies"], 400);

    auto daily = readJsonFile(dir.path() / "shop-daily.json");
    EXPECT_EQ(daily["shop"]["tab"], "daily");
    const auto& offers = daily["shop"]["daily"];
    ASSERT_EQ(offers.size(), 5u);
    // Offers are held against the shipped catalogue, so a changed cost there needs no change here.
    const auto catalogue = readJsonFile(assetDir() / "Resources_moved/禮物/gift_database.json")["data"];
    std::set<int> ids;
    for (const auto& offer : offers) {
        ids.insert(offer["id"].get<int>());
        auto gift = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& g) { return g["id"] == offer["id"]; });
        // Stops the test before an unknown id makes the lines below dereference the end iterator.
        ASSERT_NE(gift, catalogue.end());
        EXPECT_EQ((*gift)["giftType"], "N");
        // Multiplies before dividing, in whole numbers: a cost of 200 gives 1600 / 10 = 160, and a
        // cost of 99 gives 792 / 10 = 79, rounded down.
        EXPECT_EQ(offer["price"].get<int>(), (*gift)["cost"].get<int>() * 8 / 10) << offer.dump();
    }
    // The set drops repeated ids, so five entries mean five different gifts.
    EXPECT_EQ(ids.size(), 5u);
    for (const auto& object : {"DailyCard1", "DailyCard5", "DailyAdCard"}) {
        EXPECT_NE(std::find(daily["objects"].begin(), daily["objects"].end(), object), daily["objects"].end()) << object;
    }

    auto before = readJsonFile(dir.path() / "store-before-ad.json");
    auto after = readJsonFile(dir.path() / "store-after-ad.json");
    EXPECT_EQ(before["ads"]["rewardedLoaded"], true);
    EXPECT_EQ(after["serviceBalances"]["GEMS"].get<int>(), before["serviceBalances"]["GEMS"].get<int>() + 100);
    EXPECT_EQ(after["ads"]["viewingsCompleted"], 1);
    // Loaded again after the viewing, so another ad is ready.
    EXPECT_EQ(after["ads"]["rewardedLoaded"], true);
    // Same gifts as after the purchase: the ad and the daily list added none.
    EXPECT_EQ(after["gifts"], nlohmann::json({{"100", 2}, {"102", 3}}));
    EXPECT_FALSE(log.containsError(""));
    resetGlobalState();
}

}  // namespace
}  // namespace Vellum::Testing
