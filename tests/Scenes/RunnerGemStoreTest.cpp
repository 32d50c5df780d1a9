/*
 * Plays the gem store script once, then checks the offers it dumped against the gift database and
 * the balances against the purchases made. Three dumps carry the story: the offers before buying,
 * the state after two purchases, and the state after a purchase that was out of reach. The
 * expected price of a gift is worked out here from its catalogue cost, so a change to the shop's
 * pricing rule must be repeated in this test.
 */
#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace Vellum::Testing {
namespace {

// The pointer leads into the caller's document, so that document must outlive it. Null means no
// offer belongs to the button, which the test also uses to show that a button sells nothing.
const nlohmann::json* offerOf(const nlohmann::json& state, const std::string& button) {
    const auto& offers = state["store"]["offers"];
    auto found = std::find_if(offers.begin(), offers.end(), [&](const auto& o) { return o["button"] == button; });
    return found == offers.end() ? nullptr : &*found;
}

// Ten tickets and a gift bought for gems: the balances and holdings move by exactly the prices
// shown, each gift priced by the shop's rule; a gift out of reach takes nothing.
TEST(RunnerGemStore, TicketsAndAGiftAreBoughtForGemsAtTheShopsPrices) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    const std::filesystem::path out = shotsDirectory(dir.path());
    std::string failure;
    Platform::LogCapture log;
    ASSERT_EQ(playSceneScript(dir.path() / "data", "gem-store.txt", out,
                              {"store-offers.json", "store-bought.json", "store-short.json", "store-offers.png",
                               "store-tickets-panel.png", "store-tickets-bought.png", "store-page2.png",
                               "store-gift-panel.png", "store-page3.png", "store-short.png"},
                              failure),
              0)
        << failure;

    const auto offers = readJsonFile(out / "store-offers.json");
    // The array is copied out of the temporary document, so the iterators found in it below stay
    // valid.
    const auto catalogue = readJsonFile(assetDir() / "Resources_moved/禮物/gift_database.json")["data"];
    // Every gift offered for gems costs what the shop asks: a gem gift its gems, a cookie
    // gift its cookies at 150 to a gem (rounded up), the daily slots 80 % of that.
    int gifts = 0;
    for (const auto& offer : offers["store"]["offers"]) {
        if (offer["kind"] != "gift") continue;
        ++gifts;
        auto gift = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& g) { return g["id"] == offer["id"]; });
        ASSERT_NE(gift, catalogue.end()) << offer.dump();
        const int cost = (*gift)["cost"];
        const bool gemGift = (*gift)["costType"] == "gem";
        int expected = 0;
        if (offer["currency"] == "COOKIES") {
            // A cookie price is the catalogue cost unchanged, so it makes sense just for a gift
            // whose cost is in cookies.
            ASSERT_FALSE(gemGift) << offer.dump();
            expected = cost;
        } else {
            // Adding 149 before the whole-number division rounds up: 150 cookies give 299 / 150 =
            // 1 gem, 151 give 300 / 150 = 2.
            expected = gemGift ? cost : (cost + 149) / 150;
            // Finding the prefix at position 0 marks a daily slot. The discount rounds down, with
            // a floor of one gem: 3 gems become 24 / 10 = 2, and 1 gem would become 0 but stays 1.
            if (offer["button"].get<std::string>().rfind("StoreSlot", 0) == 0) expected = std::max(1, expected * 8 / 10);
        }
        EXPECT_EQ(offer["price"], expected) << offer.dump();
    }
    // Keeps the loop above from passing on a short or empty list of offers.
    EXPECT_GE(gifts, 5 + 9 + 3);
    const auto* tickets = offerOf(offers, "StoreTicketsButton");
    ASSERT_NE(tickets, nullptr);
    EXPECT_EQ((*tickets)["kind"], "summonTicket");
    EXPECT_EQ((*tickets)["amount"], 10);
    EXPECT_EQ((*tickets)["price"], 500);
    const auto* yarn = offerOf(offers, "Pink1DButton");
    ASSERT_NE(yarn, nullptr);
    EXPECT_EQ((*yarn)["id"], 100);
    EXPECT_EQ((*yarn)["price"], 2);
    EXPECT_EQ(offerOf(offers, "StoreCrystalButton"), nullptr);
    EXPECT_FALSE(dumpShows(offers, "LoadBannerButton")) << "the banner's buttons are not the player's";

    const int gemsBefore = offers["serviceBalances"]["GEMS"];
    const auto bought = readJsonFile(out / "store-bought.json");
    EXPECT_EQ(bought["serviceBalances"]["GEMS"], gemsBefore - 500 - 2);
    // The dump holds the gems in two places, and both must show the 502 spent.
    EXPECT_EQ(bought["balances"]["GEMS"], gemsBefore - 500 - 2);
    EXPECT_EQ(bought["serviceBalances"]["SUMMONTICKETS"], offers["serviceBalances"]["SUMMONTICKETS"].get<int>() + 10);
    EXPECT_EQ(bought["gifts"]["100"], 1);
    EXPECT_EQ(log.count("Store: bought summonTicket 0 x10 for 500 GEMS"), 1u);
    EXPECT_EQ(log.count("Store: bought gift 100 x1 for 2 GEMS"), 1u);

    const auto shortOf = readJsonFile(out / "store-short.json");
    // The refused purchase is compared with the state just after the two good ones: same gems,
    // same gifts, and the error panel on show.
    EXPECT_EQ(shortOf["serviceBalances"]["GEMS"], bought["serviceBalances"]["GEMS"]);
    EXPECT_EQ(shortOf["gifts"], bought["gifts"]);
    EXPECT_TRUE(dumpShows(shortOf, "DaimondErrorPanel"));
    EXPECT_FALSE(log.containsError(""));
    resetGlobalState();
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Testing
