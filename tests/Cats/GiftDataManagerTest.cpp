/*
 * Checks the gift catalogue, the stock of held gifts built on it, and how that stock is saved and
 * loaded. A held gift is the catalogue's own entry with a count above 0, so a look-up by id and
 * the list of available gifts show the same number. Changes are made in memory at once and reach
 * the store a few frames later, which is why the tests run frames before reading stored items.
 * Loading works the other way: it sets the counts from stored items, passes over those it cannot
 * use and reports them in the log.
 */
#include "Cats/CatsFixture.hpp"
#include "Cats/InventoryDefinitions.hpp"
#include "Platform/Assets.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Platform/StateDump.hpp"

#include <limits>
#include <set>

using namespace Vellum;
using Vellum::kGiftDefinitionId;

namespace {

class GiftDataManagerTest : public Testing::CatsFixture {
protected:
    // The catalogue has to be ready before a test starts, because stock can be added only to gifts
    // it lists; an unknown id is refused.
    void SetUp() override {
        CatsFixture::SetUp();
        readyCatalogues();
    }
};

TEST_F(GiftDataManagerTest, TheCatalogueHoldsTheYarnBallAndOneBonusGiftPerStep) {
    const auto& catalogue = gifts().GiftDatabase();
    ASSERT_EQ(catalogue.size(), 21u);
    GiftModel* yarn = gifts().getGiftDatabaseByID(100);
    ASSERT_NE(yarn, nullptr);
    EXPECT_EQ(yarn->name, "毛線球");
    EXPECT_EQ(yarn->costType, "cookie");
    EXPECT_EQ(yarn->giftType, "N");
    EXPECT_EQ(yarn->count, 0);
    // Look-ups search the catalogue: they find gifts nobody holds.
    EXPECT_EQ(gifts().getGiftByName("毛線球"), yarn);
    EXPECT_EQ(gifts().getGiftByName("no such gift"), nullptr);
    EXPECT_EQ(gifts().getGiftDatabaseByID(1), nullptr);
    EXPECT_FALSE(gifts().isGiftExistedInInventory(100));
    // A multiset keeps duplicates, so two bonus gifts for the same multiplier step fail the
    // comparison just as a missing one does.
    std::multiset<int> steps;
    for (const auto& gift : catalogue) {
        if (gift->giftType == "M") steps.insert(gift->multiplierRate);
    }
    EXPECT_EQ(steps, (std::multiset<int>{1, 10, 50, 100, 1000}));

    log->clear();
    // The second gift has a text where a number belongs. It is skipped and the first is kept, so
    // one damaged gift does not cost the whole catalogue. The message says "gift 1" for the gift
    // with id 2 because it gives the position, counted from 0.
    Platform::TextAssetResult damaged;
    damaged.success = true;
    damaged.text = R"({"data": [{"id": 1, "name": "a", "grantExperiences": 1, "cost": 1, "costType": "gem",
        "giftType": "N", "multiplierRate": 0, "count": 0}, {"id": 2, "name": "b", "grantExperiences": "lots",
        "cost": 1, "costType": "gem", "giftType": "N", "multiplierRate": 0, "count": 0}]})";
    // Parsing replaces the catalogue, from 21 gifts to 1, so the yarn pointer taken above must not
    // be used after this call.
    gifts()._parseGiftsDatabaseJson(damaged);
    EXPECT_EQ(gifts().GiftDatabase().size(), 1u);
    EXPECT_TRUE(log->containsError("gift 1 has a \"grantExperiences\" that is not a whole number"));
}

// Follows one gift through its whole life: added, raised, lowered, removed and added again. The
// stored count goes 3, 5 and 1; the fifth decrement deletes the stored item instead of writing a
// 0.
TEST_F(GiftDataManagerTest, ThreeThenTwoMoreThenTakingAllFiveRemovesTheGift) {
    gifts().IncrementGift(101, 3);
    GiftModel* gift = gifts().getGiftDatabaseByID(101);
    ASSERT_EQ(gifts().AvailableGifts().size(), 1u);
    // Compares addresses and not just ids: the held list shares the catalogue's object, so a count
    // changed through one is seen through the other.
    EXPECT_EQ(gifts().AvailableGifts()[0].get(), gift);
    EXPECT_EQ(gift->count, 3);
    frames(2);
    EXPECT_EQ(storedItemsById(kGiftDefinitionId)["101"], (Platform::TextMap{{"count", "3"}}));

    gifts().IncrementGift(101, 2);
    EXPECT_EQ(gift->count, 5);
    EXPECT_TRUE(log->contains("Just update the existing one."));
    frames(2);
    EXPECT_EQ(storedItemsById(kGiftDefinitionId)["101"], (Platform::TextMap{{"count", "5"}}));

    for (int i = 0; i < 4; ++i) gifts().DecrementGift(101);
    EXPECT_EQ(gift->count, 1);
    frames(2);
    EXPECT_EQ(storedItemsById(kGiftDefinitionId)["101"], (Platform::TextMap{{"count", "1"}}));
    gifts().DecrementGift(101);
    EXPECT_FALSE(gifts().isGiftExistedInInventory(101));
    EXPECT_TRUE(gifts().AvailableGifts().empty());
    EXPECT_EQ(gift->count, 0);
    frames(2);
    EXPECT_TRUE(storedItems(kGiftDefinitionId).empty());
    EXPECT_FALSE(log->containsError(""));

    // Bought again, it starts from 0 and is added anew.
    gifts().IncrementGift(101, 1);
    frames(2);
    EXPECT_EQ(storedItemsById(kGiftDefinitionId)["101"], (Platform::TextMap{{"count", "1"}}));
    EXPECT_FALSE(log->containsError(""));
}

// Three changes that must do nothing: taking a gift that is not held, adding 0, and adding an id
// the catalogue lacks. No item may be stored for any of them, not even one with a count of 0.
TEST_F(GiftDataManagerTest, RefusedChangesLeaveTheStockAsItIs) {
    gifts().DecrementGift(100);
    EXPECT_TRUE(log->containsError("Gift decrement failed! Gift count validation should be done before this method!"));
    gifts().IncrementGift(100, 0);
    gifts().IncrementGift(9999, 2);
    EXPECT_TRUE(gifts().AvailableGifts().empty());
    EXPECT_EQ(gifts().getGiftDatabaseByID(100)->count, 0);
    frames(2);
    EXPECT_TRUE(storedItems(kGiftDefinitionId).empty());
}

TEST_F(GiftDataManagerTest, HeldGiftsLoadAcrossPagesSkippingUnknownAndDamagedItems) {
    std::vector<int> ids;
    for (const auto& gift : gifts().GiftDatabase()) ids.push_back(gift->id);
    // The count depends on the id, so a count given to the wrong gift shows up. Gift 100, for
    // example, gets 100 % 7 + 1 = 3.
    for (int id : ids) storeItem(kGiftDefinitionId, std::to_string(id), {{"count", std::to_string(id % 7 + 1)}});
    storeItem(kGiftDefinitionId, "999", {{"count", "2"}});
    storeItem(kGiftDefinitionId, "x", {{"count", "2"}});
    // Taken before the load and read after it: loading fills in the existing catalogue entries, so
    // pointers to them stay valid.
    GiftModel* yarn = gifts().getGiftDatabaseByID(100);
    // 23 items: a page of 20 and one of 3.
    loadGifts();
    ASSERT_EQ(gifts().AvailableGifts().size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(gifts().AvailableGifts()[i]->id, ids[i]);
        EXPECT_EQ(gifts().AvailableGifts()[i]->count, ids[i] % 7 + 1);
    }
    EXPECT_EQ(yarn->count, 100 % 7 + 1);
    EXPECT_TRUE(log->containsError("Held gift \"999\" is not in the gift catalogue"));
    EXPECT_TRUE(log->containsError("Held gift \"x\" is not in the gift catalogue"));
    EXPECT_TRUE(log->contains("Fetching inventory completed."));
    EXPECT_TRUE(gifts().InventoryLoaded());
}

// Gift 100 has no count at all and gift 101 has one that is not a number. Both are left out of the
// held list, but their stored items stay, so nothing the player owned is deleted because it could
// not be read.
TEST_F(GiftDataManagerTest, AHeldItemWithoutACountIsSkippedWithAnError) {
    storeItem(kGiftDefinitionId, "100", {{"amount", "2"}});
    storeItem(kGiftDefinitionId, "101", {{"count", "two"}});
    storeItem(kGiftDefinitionId, "102", {{"count", "4"}});
    loadGifts();
    ASSERT_EQ(gifts().AvailableGifts().size(), 1u);
    EXPECT_EQ(gifts().AvailableGifts()[0]->id, 102);
    EXPECT_TRUE(log->containsError("held gift 100 is damaged (it has no \"count\")"));
    EXPECT_TRUE(log->containsError("held gift 101 is damaged (its \"count\" is not a whole number: \"two\")"));
    EXPECT_EQ(storedItems(kGiftDefinitionId).size(), 3u);
}

// Unlike a damaged item, one with a readable count of 0 or less is treated as not held and removed
// from the store. The negative count is also logged as an error. Both gifts read as 0 in memory
// and never as the negative number.
TEST_F(GiftDataManagerTest, AHeldItemStoredWithNoneOrFewerLoadsAsNotHeldAndCanBeBoughtAgain) {
    storeItem(kGiftDefinitionId, "100", {{"count", "0"}});
    storeItem(kGiftDefinitionId, "101", {{"count", "-3"}});
    storeItem(kGiftDefinitionId, "102", {{"count", "1"}});
    loadGifts();
    for (int id : {100, 101}) {
        EXPECT_FALSE(gifts().isGiftExistedInInventory(id)) << id;
        EXPECT_EQ(gifts().getGiftDatabaseByID(id)->count, 0) << id;
    }
    EXPECT_TRUE(gifts().isGiftExistedInInventory(102));
    EXPECT_TRUE(log->containsError("Held gift 101 is stored with a count of -3"));
    // Gives the removal of the old items time to finish. Gift 101 is then added as a new item with
    // a count of 2, which would meet the old one if it were still stored.
    frames(3);
    gifts().IncrementGift(101, 2);
    frames(3);
    auto stored = storedItemsById(kGiftDefinitionId);
    EXPECT_EQ(stored.count("100"), 0u);
    EXPECT_EQ(stored["101"]["count"], "2");
    EXPECT_FALSE(log->containsError("Adding gift 101"));
}

// The stock before the failure has one gift that was loaded and one added since, and both must
// survive. The failure sets the flag and calls the handler once. A later load sets the counts
// rather than adding to them, so gift 100 stays at 2 and does not become 4.
TEST_F(GiftDataManagerTest, AFailingLoadEndsWithAFlagAndLosesNothingHeld) {
    storeItem(kGiftDefinitionId, "100", {{"count", "2"}});
    loadGifts();
    gifts().IncrementGift(101, 1);
    frames(2);

    int reported = 0;
    gifts().onInventoryLoadFailed = [&](const std::string&) { ++reported; };
    hub->faults().failNext(Platform::CallKind::GetInventory, 1, "the network is down");
    loadGifts();
    EXPECT_TRUE(gifts().InventoryLoadFailed());
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(log->containsError("Fetching the held gifts failed, giving up: the network is down"));
    ASSERT_EQ(gifts().AvailableGifts().size(), 2u);
    EXPECT_EQ(gifts().getGiftDatabaseByID(100)->count, 2);
    EXPECT_EQ(gifts().getGiftDatabaseByID(101)->count, 1);
    EXPECT_EQ(storedItems(kGiftDefinitionId).size(), 2u);

    // Tried again, it counts nothing twice.
    loadGifts();
    EXPECT_TRUE(gifts().InventoryLoaded());
    EXPECT_EQ(gifts().AvailableGifts().size(), 2u);
    EXPECT_EQ(gifts().getGiftDatabaseByID(100)->count, 2);
}

TEST_F(GiftDataManagerTest, TheDumpShowsHeldCountsById) {
    auto& dump = Platform::stateDump(*engine);
    // The starting text stays in place if no provider is registered under "gifts", so the
    // comparison fails with a readable reason.
    std::string text = "missing";
    gifts().IncrementGift(100, 3);
    gifts().IncrementGift(203, 1);
    for (const auto& [key, provider] : dump.providers()) {
        if (key == "gifts") text = provider();
    }
    EXPECT_EQ(text, R"({"100":3,"203":1})");
}

}  // namespace

namespace {

// Counts stop at the most they can hold instead of wrapping round to a negative count (which
// the next start would read as none, and delete).
TEST_F(GiftDataManagerTest, ACountAtItsLimitStaysThereAfterOneMore) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    gifts().IncrementGift(101, kMost - 1);
    gifts().IncrementGift(101, 1);
    GiftModel* gift = gifts().getGiftDatabaseByID(101);
    EXPECT_EQ(gift->count, kMost);
    EXPECT_FALSE(log->containsError(""));
    gifts().IncrementGift(101, 1);
    gifts().IncrementGift(101, kMost);
    EXPECT_EQ(gift->count, kMost);
    EXPECT_TRUE(log->containsError("The count of gift 101 stays at 2147483647"));
    frames(2);
    EXPECT_EQ(storedItemsById(kGiftDefinitionId)["101"], (Platform::TextMap{{"count", "2147483647"}}));

    // A purchase of one more is refused before anything is paid: its operation is not staged.
    Platform::PlayerOperation purchase("Buying gift 101");
    // Staging refuses where IncrementGift() merely stops at the limit, because a purchase must not
    // take payment for a gift that cannot be counted. The sum in the message, 2147483648, does not
    // fit in 32 bits, so it has to be worked out in a wider type.
    EXPECT_FALSE(gifts().StageGifts(purchase, 101, 1));
    EXPECT_TRUE(log->containsError("Gift 101 x1 cannot be granted: the player would hold 2147483648"));
    EXPECT_EQ(gift->count, kMost);
}

}  // namespace
