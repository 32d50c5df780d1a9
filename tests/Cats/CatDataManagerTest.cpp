/*
 * Runs the cat manager against the embedded services and checks what it keeps in memory, what it
 * stores, what it charges and what it logs. A test takes cats from the loaded catalogue or seeds
 * stored records, starts a save, load or upgrade, and steps frames until the answer has arrived.
 * Owned cats and the selected cat point at the catalogue's own records, so a change made through
 * one lookup shows through the others. Order matters: frames must pass before the service is read,
 * and after a restart cats are looked up again rather than reached through old pointers.
 */
#include "Account/PlayerDataManager.hpp"
#include "Cats/CatsFixture.hpp"
#include "Cats/InventoryDefinitions.hpp"
#include "Platform/Assets.hpp"
#include "Platform/StateDump.hpp"

#include <cmath>

using namespace Vellum;
using Vellum::kCatDefinitionId;

namespace {

class CatDataManagerTest : public Testing::CatsFixture {
protected:
    // The base set-up has to run first, as it starts the services and signs the player in. Waiting
    // for the catalogues here lets a test body use the result of getCatDatabaseByID() straight
    // away.
    void SetUp() override {
        CatsFixture::SetUp();
        readyCatalogues();
    }
    // Gives the player cookies on the service and waits for the local copy to follow.
    void giveCookies(int amount) {
        auto& player = PlayerDataManager::Instance();
        frames(2);  // its first refresh
        // Counted from the refreshed local balance, so gifts add up: with 999 cookies held,
        // giveCookies(1) waits for 1000.
        const auto target = player.Cookies() + amount;
        player.IncrementBalance(BalanceType::cookie, amount);
        // Both balances must agree before a test goes on, since an upgrade consults the local one
        // and the service applies the charge. A failed ASSERT leaves only this helper, so the
        // calling test still runs on.
        ASSERT_TRUE(stepUntil([&] { return serviceBalance("COOKIES") == target && player.Cookies() == target; }));
    }
    // Runs a star upgrade to its end (the cookie charge answered) and lets the balance
    // refresh that follows the charge settle.
    Platform::ServiceTask<> upgrade(CatModel* cat) {
        auto task = cats().upgradeStarLevel(cat);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns a task.
        EXPECT_TRUE(stepUntil([&] { return task.IsCompleted(); })) << "the upgrade did not end";
        frames(3);
        return task;
    }
};

TEST_F(CatDataManagerTest, TheCatalogueLoadsFromTheAssetInOrderWithItsStartingValues) {
    const auto& catalogue = cats().CatDatabase();
    // Fatal, because front() on an empty catalogue would be undefined behaviour.
    ASSERT_EQ(catalogue.size(), 42u);
    const CatModel& king = *catalogue.front();
    EXPECT_EQ(king.id, 1);
    EXPECT_EQ(king.name, "國王");
    EXPECT_EQ(king.tier, "S");
    EXPECT_EQ(king.level, 1);
    EXPECT_EQ(king.levelUpgradeRequiredAmount, 100);
    EXPECT_EQ(king.starUpgradeRequiredAmount, 30);
    EXPECT_EQ(king.attackPoints, 127);
    EXPECT_EQ(king.counts, 0);
    EXPECT_FALSE(king.isWeaponEquipped);
    EXPECT_TRUE(log->contains("Loaded Raw Json:{"));

    // The cats the rest of the game names, found by id and by name as the same object.
    ASSERT_NE(cats().getCatDatabaseByID(30), nullptr);
    ASSERT_NE(cats().getCatDatabaseByName("小滴"), nullptr);
    // Compares pointers, not fields: a lookup that handed out an equal copy would fail, and
    // changes made through it would be lost to the other lookups.
    EXPECT_EQ(cats().getCatDatabaseByName(cats().getCatDatabaseByID(30)->name), cats().getCatDatabaseByID(30));
    EXPECT_EQ(cats().getCatDatabaseByID(999), nullptr);
    EXPECT_EQ(cats().getCatDatabaseByName("not a cat"), nullptr);
    // Id 30 was found in the catalogue above, yet it is absent here: loading the catalogue makes
    // no cat owned.
    EXPECT_EQ(cats().getAvailableCatByID(30), nullptr);
    EXPECT_FALSE(cats().isCatAvailable(30));
}

TEST_F(CatDataManagerTest, ADamagedCatalogueKeepsTheCatsBeforeTheDamageAndSaysWhy) {
    // One number, starUpgradeRequiredAmount, is written as the text "6". The record still counts
    // as good, so whole numbers in quotes are accepted.
    const std::string good = R"({"id": 7, "name": "A", "tier": "C", "experimentPoints": 0, "level": 1,
        "levelUpgradeRequiredAmount": 100, "friendshipLevel": 1, "friendshipPoints": 0, "starLevel": 1,
        "starFragments": 0, "starUpgradeRequiredAmount": "6", "attackPoints": 9, "catLootSpriteIndex": 0})";
    struct Case {
        const char* name;
        std::string text;
        // Catalogue size after the parse. Three cases put one good record before the damage and
        // keep 1; the other two fail before any record is reached and keep 0.
        std::size_t kept;
        const char* error;
    };
    // In the second case, 10 is the length of the text "level": 1 with its quotes. Changing the
    // searched text means changing that number too, or the replacement would cut into the
    // neighbouring characters.
    const Case cases[] = {
        {"a missing key", "{\"collections\": [" + good + R"(, {"id": 8, "name": "B"}]})", 1, "has no \"tier\""},
        {"a number that is not whole",
         "{\"collections\": [" + good + ", " + std::string(good).replace(good.find("\"level\": 1"), 10, "\"level\": \"x\"") + "]}",
         1, "\"level\" that is not a whole number"},
        {"text that is not JSON", "{\"collections\": [", 0, "not valid JSON"},
        {"no collections", R"({"cats": []})", 0, "no array \"collections\""},
        {"a repeated id", "{\"collections\": [" + good + ", " + good + "]}", 1, "lists cat id 7 twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message left by an earlier case could satisfy the check of a later one.
        log->clear();
        Platform::TextAssetResult result;
        result.success = true;
        result.text = c.text;
        // Each parse replaces the catalogue rather than adding to it: 42 cats were loaded in
        // SetUp(), and 1 or 0 remain afterwards. Even text that is not JSON empties it, unlike the
        // failed read checked after the loop.
        cats()._parseCatsDatabaseJson(result);
        EXPECT_EQ(cats().CatDatabase().size(), c.kept);
        EXPECT_TRUE(log->containsError(c.error));
    }
    // A failed load (a deleted catalogue) leaves the catalogue as it was and says which file.
    const auto before = cats().CatDatabase().size();
    log->clear();
    // A default result reports no success, and that must be noticed before the catalogue is
    // cleared. The last case above left one cat, so a kept catalogue can be told from an emptied
    // one.
    cats()._parseCatsDatabaseJson(Platform::TextAssetResult{});
    EXPECT_EQ(cats().CatDatabase().size(), before);
    EXPECT_TRUE(log->containsError("cats_database.json could not be read"));
}

TEST_F(CatDataManagerTest, AFirstSaveAddsTheCatWithItsNameAndALaterSaveUpdatesWithoutIt) {
    CatModel* cat = cats().getCatDatabaseByID(30);
    cats().saveToInventory(cat);
    // Owned at once, before the service has answered, and as the catalogue's own record.
    EXPECT_TRUE(cats().isCatAvailable(30));
    EXPECT_EQ(cats().getAvailableCatByID(30), cat);
    EXPECT_TRUE(log->contains("Attempt to add a cat into Player's inventory"));
    frames(2);

    auto stored = storedItemsById(kCatDefinitionId);
    ASSERT_EQ(stored.count("30"), 1u);
    // Compared as a whole map, so an extra key fails as well as a missing one. Numbers are stored
    // as text and the flag as "False" with a capital letter.
    const Platform::TextMap firstAdd = {{"name", cat->name},
                                        {"experimentPoints", "0"},
                                        {"level", "1"},
                                        {"levelUpgradeRequiredAmount", "100"},
                                        {"starLevel", "1"},
                                        {"starFragments", "0"},
                                        {"starUpgradeRequiredAmount", "10"},
                                        {"friendshipLevel", "1"},
                                        {"friendshipPoints", "0"},
                                        {"attackPoints", std::to_string(cat->attackPoints)},
                                        {"isWeaponEquipped", "False"}};
    EXPECT_EQ(stored["30"], firstAdd);

    cat->level = 7;
    cat->starFragments = 5;
    cat->isWeaponEquipped = true;
    cats().saveToInventory(cat);
    EXPECT_EQ(cats().AvailableCats().size(), 1u);
    EXPECT_TRUE(log->contains("Just update the existing one."));
    frames(2);
    stored = storedItemsById(kCatDefinitionId);
    // An update replaces the stored record instead of merging into it: the add wrote eleven keys,
    // and ten are left once "name" is dropped. Code that reads records therefore cannot count on a
    // name.
    EXPECT_EQ(stored["30"].count("name"), 0u);
    EXPECT_EQ(stored["30"].size(), 10u);
    EXPECT_EQ(stored["30"]["level"], "7");
    EXPECT_EQ(stored["30"]["starFragments"], "5");
    EXPECT_EQ(stored["30"]["isWeaponEquipped"], "True");
    EXPECT_FALSE(log->containsError(""));

    // Next start: the record without "name" still restores the cat, by its id.
    restartGame();
    readyCatalogues();
    loadCats();
    CatModel* restored = cats().getAvailableCatByID(30);
    ASSERT_NE(restored, nullptr);
    // Loading fills the catalogue's own record with the stored values, so the owned cat is the
    // same object after a load as after a save.
    EXPECT_EQ(restored, cats().getCatDatabaseByID(30));
    EXPECT_EQ(restored->level, 7);
    EXPECT_EQ(restored->starFragments, 5);
    EXPECT_TRUE(restored->isWeaponEquipped);
}

TEST_F(CatDataManagerTest, StoredRecordsLoadWithTheirDefaultsAndWeaponFlags) {
    // The seeded values differ from the defaults expected below, for example 40 experience points
    // against 0. Missing attack points become 0 and do not fall back on the catalogue, which has
    // 127 for this cat.
    auto withoutDefaults = catRecord();
    withoutDefaults.erase("levelUpgradeRequiredAmount");
    withoutDefaults.erase("attackPoints");
    withoutDefaults.erase("experimentPoints");
    withoutDefaults.erase("friendshipPoints");
    storeItem(kCatDefinitionId, "1", withoutDefaults);
    storeItem(kCatDefinitionId, "2", catRecord(4, 2, "True"));
    // The flag is read without regard to case. Text that is not "true", such as "yes" for cat 5,
    // means no weapon but does not count as damage, so all five cats load.
    storeItem(kCatDefinitionId, "3", catRecord(4, 2, "tRUE"));
    storeItem(kCatDefinitionId, "4", catRecord(4, 2, "False"));
    storeItem(kCatDefinitionId, "5", catRecord(4, 2, "yes"));
    loadCats();
    ASSERT_EQ(cats().AvailableCats().size(), 5u);
    const CatModel& first = *cats().getAvailableCatByID(1);
    EXPECT_EQ(first.levelUpgradeRequiredAmount, 100);
    EXPECT_EQ(first.attackPoints, 0);
    EXPECT_EQ(first.experimentPoints, 0);
    EXPECT_EQ(first.friendshipPoints, 0);
    EXPECT_EQ(first.friendshipLevel, 3);
    EXPECT_EQ(first.starUpgradeRequiredAmount, 10);
    EXPECT_TRUE(cats().getAvailableCatByID(2)->isWeaponEquipped);
    EXPECT_TRUE(cats().getAvailableCatByID(3)->isWeaponEquipped);
    EXPECT_FALSE(cats().getAvailableCatByID(4)->isWeaponEquipped);
    EXPECT_FALSE(cats().getAvailableCatByID(5)->isWeaponEquipped);
    EXPECT_EQ(cats().getAvailableCatByID(2)->level, 4);
    EXPECT_EQ(cats().getAvailableCatByID(2)->attackPoints, 88);
    EXPECT_EQ(cats().CurrentCat, nullptr);  // nothing selected yet
    EXPECT_TRUE(cats().InventoryLoaded());
    EXPECT_TRUE(log->contains("Try fetching inventory..."));
    EXPECT_TRUE(log->contains("Current Cat: none"));
    EXPECT_TRUE(log->contains("Fetching inventory completed."));
}

TEST_F(CatDataManagerTest, UnknownIdsAndDamagedRecordsAreSkippedWithAnErrorWhileTheRestLoads) {
    // An id that is a number without a catalogue entry and an id that is no number at all end in
    // the same error.
    storeItem(kCatDefinitionId, "999", catRecord());
    storeItem(kCatDefinitionId, "cat", catRecord());
    // A record counts as a whole or not at all. This one carries friendshipLevel 3, but cat 2 must
    // keep the catalogue's 1, so stored values may not reach the shared record until the whole of
    // it has been read.
    auto noLevel = catRecord();
    noLevel.erase("level");
    storeItem(kCatDefinitionId, "2", noLevel);
    auto badStars = catRecord();
    badStars["starLevel"] = "many";
    storeItem(kCatDefinitionId, "3", badStars);
    // Stored last, so that its loading shows the four bad records before it did not end the load.
    storeItem(kCatDefinitionId, "4", catRecord(9));
    saveCloud("selectedCat", cats().getCatDatabaseByID(4)->name);
    loadCats();

    ASSERT_EQ(cats().AvailableCats().size(), 1u);
    EXPECT_EQ(cats().AvailableCats()[0]->id, 4);
    EXPECT_EQ(cats().CurrentCat, cats().getAvailableCatByID(4));
    EXPECT_TRUE(log->containsError("Owned cat \"999\" is not in the cat catalogue"));
    EXPECT_TRUE(log->containsError("Owned cat \"cat\" is not in the cat catalogue"));
    EXPECT_TRUE(log->containsError("owned cat 2 is damaged (it has no \"level\")"));
    EXPECT_TRUE(log->containsError("owned cat 3 is damaged (its \"starLevel\" is not a whole number"));
    // The damaged cats keep their catalogue values and their stored records stay untouched.
    EXPECT_EQ(cats().getCatDatabaseByID(2)->friendshipLevel, 1);
    EXPECT_EQ(storedItemsById(kCatDefinitionId)["2"], noLevel);
    // Skipped records do not make the load a failed one; that flag is kept for requests that fail.
    EXPECT_TRUE(cats().InventoryLoaded());
}

TEST_F(CatDataManagerTest, OwnedCatsLoadAcrossPagesInStoredOrder) {
    // Ids run downwards, so a list sorted by id or left in catalogue order would not match.
    std::vector<int> order;
    for (int id = 42; id >= 1; --id) order.push_back(id);  // 42 cats: pages of 20, 20 and 2
    // Neighbouring cats get different levels, for example 3 for id 42 and 2 for id 41, which
    // exposes a record applied to the wrong cat.
    for (int id : order) storeItem(kCatDefinitionId, std::to_string(id), catRecord(id % 20 + 1));
    loadCats();
    ASSERT_EQ(cats().AvailableCats().size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(cats().AvailableCats()[i]->id, order[i]);
        EXPECT_EQ(cats().AvailableCats()[i]->level, order[i] % 20 + 1);
    }
}

TEST_F(CatDataManagerTest, ALoadStartedBeforeTheCataloguesArriveWaitsForThem) {
    storeItem(kCatDefinitionId, "30", catRecord());
    storeItem(kGiftDefinitionId, "100", {{"count", "2"}});
    // No readyCatalogues() after this restart, as the loads must do the waiting. A load that
    // looked ids up in an empty catalogue would log that they are not in it, which the last check
    // rules out.
    restartGame();
    // The managers are made by the loads themselves, as a sign-in on a fresh start does.
    loadCats();
    loadGifts();
    EXPECT_TRUE(cats().isCatAvailable(30));
    EXPECT_TRUE(gifts().isGiftExistedInInventory(100));
    EXPECT_FALSE(log->containsError("catalogue"));
}

TEST_F(CatDataManagerTest, TheSelectedCatIsRestoredOnlyWhenTheNameIsAnOwnedCat) {
    storeItem(kCatDefinitionId, "30", catRecord());
    // Names are copied as strings because each case restarts the game, and a cat pointer taken
    // here should not be used after that.
    const std::string owned = cats().getCatDatabaseByID(30)->name;
    const std::string notOwned = cats().getCatDatabaseByID(1)->name;
    struct Case {
        const char* stored;  // null: no "selectedCat" saved
        bool selected;
    };
    // The case with nothing saved has to come first: cloud values outlive a restart on the same
    // data directory, so a name saved by another case would still be there.
    const Case cases[] = {{nullptr, false}, {"owned", true}, {"not owned", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        restartGame();
        readyCatalogues();
        if (c.stored) saveCloud("selectedCat", std::string(c.stored) == "owned" ? owned : notOwned);
        loadCats();
        EXPECT_EQ(cats().CurrentCat, c.selected ? cats().getAvailableCatByID(30) : nullptr);
    }
}

TEST_F(CatDataManagerTest, SelectingACatSavesItsName) {
    CatModel* cat = cats().getCatDatabaseByID(36);
    cats().saveToInventory(cat);
    cats().updateSelectedCat(cat);
    EXPECT_EQ(cats().CurrentCat, cat);
    EXPECT_TRUE(log->contains("Trying to update the current selected cat."));
    EXPECT_TRUE(log->contains("Cat Saved!"));
    frames(2);
    // The cloud holds the cat's name, not its id, and the next load looks the name up among the
    // owned cats. Renaming a cat in the catalogue would therefore lose a saved selection.
    EXPECT_EQ(cloudValues({"selectedCat"})["selectedCat"], "小滴");
}

// The services already try a call as often as is useful: the load makes its request once.
TEST_F(CatDataManagerTest, ALoadDoesNotTryAFailedRequestAgainOnItsOwn) {
    storeItem(kCatDefinitionId, "30", catRecord());
    // Only one failure is queued. A load that tried again by itself would succeed on its second
    // request, so ending as failed shows that it asked once.
    hub->faults().failNext(Platform::CallKind::GetInventory, 1, "the network is down");
    loadCats();
    EXPECT_TRUE(cats().InventoryLoadFailed());
    EXPECT_FALSE(cats().isCatAvailable(30));
    EXPECT_TRUE(log->containsError("Fetching the owned cats failed, giving up: the network is down"));
    loadCats();
    EXPECT_TRUE(cats().InventoryLoaded());
    EXPECT_TRUE(cats().isCatAvailable(30));
}

TEST_F(CatDataManagerTest, ALoadThatKeepsFailingEndsWithAFlagAndKeepsWhatItHadLoaded) {
    for (int id = 1; id <= 25; ++id) storeItem(kCatDefinitionId, std::to_string(id), catRecord());
    saveCloud("selectedCat", cats().getCatDatabaseByID(3)->name);
    std::vector<std::string> reported;
    cats().onInventoryLoadFailed = [&](const std::string& error) { reported.push_back(error); };

    // The first page arrives; every try at the second fails.
    auto handle = cats().StartRoutine(cats().checkPlayerInventory());
    // Queued after the routine has started, because its first request is already made by then and
    // the failure falls on the second page. Queued earlier, it would hit the first page and no cat
    // would load.
    hub->faults().failNext(Platform::CallKind::GetInventory, 1, "the network is down");
    ASSERT_TRUE(stepUntil([&] { return handle.isDone(); }, 2000));
    EXPECT_TRUE(cats().InventoryLoadFailed());
    EXPECT_FALSE(cats().InventoryLoaded());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "the network is down");
    EXPECT_TRUE(log->containsError("Fetching the next page of owned cats failed, giving up"));
    EXPECT_TRUE(log->containsError("The connection failed"));
    EXPECT_EQ(cats().AvailableCats().size(), 20u);
    // Cat 3 is on the first page and already owned, but the saved selection is applied only once
    // the last page has arrived.
    EXPECT_EQ(cats().CurrentCat, nullptr);
    EXPECT_FALSE(log->contains("Fetching inventory completed."));

    // Trying again loads the rest without counting the first page twice; nothing stored was touched.
    loadCats();
    EXPECT_TRUE(cats().InventoryLoaded());
    EXPECT_EQ(cats().AvailableCats().size(), 25u);
    EXPECT_EQ(cats().CurrentCat, cats().getAvailableCatByID(3));
    EXPECT_EQ(storedItems(kCatDefinitionId).size(), 25u);

    // A failing load of the selected cat also ends, with the cats kept.
    hub->faults().failNext(Platform::CallKind::CloudLoad, 1, "the cloud is down");
    loadCats();
    EXPECT_TRUE(cats().InventoryLoadFailed());
    EXPECT_EQ(cats().AvailableCats().size(), 25u);
    // One report for each failed load: the page failure, then the cloud failure. The successful
    // load between them added none.
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(CatDataManagerTest, TheStarUpgradeChargesTheTableTimesTheTierRoundedHalfToEven) {
    // Level x tier checkpoints of the cookie charge.
    const std::map<int, std::map<std::string, int>> charges = {
        {1, {{"S", 1000}, {"A", 500}, {"B", 300}, {"C", 210}, {"D", 168}}},
        {2, {{"S", 3000}, {"A", 1500}, {"B", 900}, {"C", 630}, {"D", 504}}},
        {6, {{"S", 20000}, {"A", 10000}, {"B", 6000}, {"C", 4200}, {"D", 3360}}},
        {20, {{"S", 400000}, {"A", 200000}, {"B", 120000}, {"C", 84000}, {"D", 67200}}},
        // Past the table's last row (level 20) a cat pays that row's price.
        {25, {{"S", 400000}, {"A", 200000}, {"B", 120000}, {"C", 84000}, {"D", 67200}}},
        {100, {{"S", 400000}, {"D", 67200}}},
    };
    for (const auto& [level, byTier] : charges) {
        for (const auto& [tier, charge] : byTier) {
            // A bare model is enough, since the price depends on level and tier alone and the cat
            // need not be owned.
            CatModel cat;
            cat.level = level;
            cat.tier = tier;
            auto cost = cats().starUpgradeCost(cat);
            ASSERT_TRUE(cost.has_value()) << level << tier;
            // The cost comes back unrounded. nearbyint() follows the current rounding mode, which
            // by default sends ties to the even number. Tier D pays 0.168 of the tier S price: 168
            // of 1000 at level 1, 3360 of 20000 at level 6.
            EXPECT_EQ(std::nearbyint(*cost), charge) << level << tier;
        }
    }
    // No cost entry: an error that is not the shortage, before any change.
    for (auto [level, tier] : {std::pair{0, "S"}, std::pair{1, "X"}}) {
        CatModel cat;
        cat.level = level;
        cat.tier = tier;
        cat.starLevel = 3;
        auto task = cats().upgradeStarLevel(&cat);
        // The task must have failed by the time the call returns, with no frame stepped. Level 0
        // has no price, whereas level 25 above falls back on the last row.
        ASSERT_TRUE(task.IsFaulted()) << "no error for level " << level << " tier " << tier;
        EXPECT_NE(task.errorMessage(), "balance-insufficient");
        EXPECT_EQ(cat.starLevel, 3);
    }
}

TEST_F(CatDataManagerTest, AnUpgradeWith999CookiesFailsAndWith1000ChargesThemAndRaisesTheStar) {
    CatModel* king = cats().getCatDatabaseByID(1);  // tier S, level 1: 1000 cookies
    king->starFragments = 30;
    cats().saveToInventory(king);
    giveCookies(999);
    auto& player = PlayerDataManager::Instance();

    // No frame passes between this call and the check, so the shortage is found in the local
    // balance without waiting for the service.
    auto refused = cats().upgradeStarLevel(king);
    ASSERT_TRUE(refused.IsFaulted()) << "999 cookies were enough";
    EXPECT_EQ(refused.errorMessage(), "balance-insufficient");
    EXPECT_EQ(king->starLevel, 1);
    EXPECT_EQ(king->starFragments, 30);
    EXPECT_EQ(player.Cookies(), 999);

    giveCookies(1);
    EXPECT_TRUE(upgrade(king).succeeded());
    EXPECT_EQ(player.Cookies(), 0);
    EXPECT_EQ(king->starLevel, 2);
    // The upgrade uses up the fragments, 30 held against 30 required, while the requirement itself
    // stays the same for the next star.
    EXPECT_EQ(king->starFragments, 0);
    EXPECT_EQ(king->starUpgradeRequiredAmount, 30);
    frames(3);
    EXPECT_EQ(serviceBalance("COOKIES"), 0);
    auto stored = storedItemsById(kCatDefinitionId)["1"];
    EXPECT_EQ(stored["starLevel"], "2");
    EXPECT_EQ(stored["starFragments"], "0");
}

TEST_F(CatDataManagerTest, ABalanceOfExactlyTheRoundedChargeAffordsTheUpgrade) {
    // Tier D at these levels costs a hair above a whole number in floating point.
    for (int level : {2, 13, 19}) {
        CatModel* cat = cats().getCatDatabaseByID(8);
        ASSERT_EQ(cat->tier, "D");
        cat->level = level;
        const auto charge = cats().starUpgradeCharge(*cat);
        ASSERT_TRUE(charge.has_value());
        // Makes sure the case is worth testing. At level 2 the charge is 504 and the raw cost
        // slightly more, so comparing the balance with the raw cost would refuse a player who
        // holds exactly 504.
        ASSERT_GT(*cats().starUpgradeCost(*cat), static_cast<double>(*charge)) << "level " << level;
        auto& player = PlayerDataManager::Instance();
        giveCookies(static_cast<int>(*charge - player.Cookies()));
        const int before = cat->starLevel;
        // This cat is given no fragments: the manager decides by the cookies, and whether enough
        // fragments are there is for the caller to check first.
        auto task = upgrade(cat);
        EXPECT_TRUE(task.succeeded()) << "level " << level << ": " << task.errorMessage();
        EXPECT_EQ(cat->starLevel, before + 1);
        EXPECT_EQ(player.Cookies(), 0);
    }
}

TEST_F(CatDataManagerTest, AChargeTheServiceRefusesLeavesTheCatAsItWasAndTheBalanceTrue) {
    CatModel* king = cats().getCatDatabaseByID(1);  // 1000 cookies
    king->starFragments = 30;
    cats().saveToInventory(king);
    giveCookies(1000);
    frames(3);
    auto& player = PlayerDataManager::Instance();
    // The local copy says 1000 but the service has since been spent down.
    hub->faults().failNext(Platform::CallKind::ApplyOperation, 1, "not enough COOKIES",
                           Platform::ServiceErrorCode::InsufficientBalance);
    // Attached only after the gift of cookies has settled, so the updates counted at the end come
    // from the refused charge.
    Testing::EventRecorder updates(Events::CurrencyUpdate);
    auto task = upgrade(king);
    ASSERT_TRUE(task.IsFaulted());
    // The service's own wording, "not enough COOKIES", is turned into the message used for a local
    // shortage, so a caller has one text to compare with.
    EXPECT_EQ(task.errorMessage(), "balance-insufficient");
    EXPECT_EQ(king->starLevel, 1);
    EXPECT_EQ(king->starFragments, 30);
    frames(3);
    EXPECT_EQ(storedItemsById(kCatDefinitionId)["1"]["starLevel"], "1");
    // The refused charge brought the local copy back from the service.
    EXPECT_EQ(player.Cookies(), 1000);
    EXPECT_GE(updates.count(), 2u);
}

// The cookies and the new rank are one operation: when the cat's record cannot be updated
// (gone from the services), no cookie is taken either.
TEST_F(CatDataManagerTest, AnUpgradeWhoseCatCannotBeStoredTakesNoCookies) {
    CatModel* king = cats().getCatDatabaseByID(1);  // 1000 cookies
    king->starFragments = 30;
    cats().saveToInventory(king);
    giveCookies(1000);
    frames(3);
    // Deleted behind the manager's back: it still holds the cat as owned and so sends an update
    // for a record that is gone.
    await(hub->inventory().deleteItem("1"));
    auto task = upgrade(king);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(king->starLevel, 1);
    EXPECT_EQ(king->starFragments, 30);
    frames(3);
    EXPECT_EQ(serviceBalance("COOKIES"), 1000);
    EXPECT_EQ(PlayerDataManager::Instance().Cookies(), 1000);
}

TEST_F(CatDataManagerTest, ASecondTapWhileTheChargeIsOnItsWayChargesAndUpgradesOnce) {
    CatModel* king = cats().getCatDatabaseByID(1);
    king->starFragments = 30;
    cats().saveToInventory(king);
    // Enough for five upgrades at 1000 each, so a second charge would not fail for lack of
    // cookies. Only the check for a pending upgrade can stop it.
    giveCookies(5000);
    auto first = cats().upgradeStarLevel(king);
    // Called before any frame is stepped, while the first upgrade is still open. It fails at once
    // and must not disturb the first one.
    auto second = cats().upgradeStarLevel(king);
    ASSERT_TRUE(second.IsFaulted());
    EXPECT_EQ(second.errorMessage(), "upgrade-pending");
    ASSERT_TRUE(stepUntil([&] { return first.IsCompleted(); }));
    EXPECT_TRUE(first.succeeded());
    EXPECT_EQ(king->starLevel, 2);
    frames(3);
    EXPECT_EQ(serviceBalance("COOKIES"), 4000);
    EXPECT_EQ(PlayerDataManager::Instance().Cookies(), 4000);
}

TEST_F(CatDataManagerTest, DuplicatesAndUpgradesReachRanks15And20WithTheWeaponAt15) {
    CatModel* cat = cats().getCatDatabaseByID(8);  // tier D: 2 fragments a duplicate, 4 a star
    ASSERT_EQ(cat->tier, "D");
    cats().saveToInventory(cat);
    // Going from rank 1 to 20 takes 19 upgrades. The price follows the cat's level, which stays at
    // 1, and not its rank, so each costs 168 and the total of 3192 is spent exactly.
    giveCookies(168 * 19);
    while (cat->starLevel < 20) {
        // Two duplicates land exactly on the requirement, as the page needs to offer the upgrade.
        cat->starFragments += 2;
        EXPECT_NE(cat->starFragments, cat->starUpgradeRequiredAmount);
        cat->starFragments += 2;
        ASSERT_EQ(cat->starFragments, cat->starUpgradeRequiredAmount) << "rank " << cat->starLevel;
        const int before = cat->starLevel;
        // Has to be fatal: after a failed upgrade the rank would not rise, and the loop might not
        // end.
        ASSERT_TRUE(upgrade(cat).succeeded());
        EXPECT_EQ(cat->starLevel, before + 1);
        // The weapon comes with rank 15 and stays.
        EXPECT_EQ(cat->isWeaponEquipped, cat->starLevel >= 15) << "rank " << cat->starLevel;
    }
    EXPECT_EQ(PlayerDataManager::Instance().Cookies(), 0);
    // Lets the last update reach the store before the restart, which reads everything back from
    // there.
    frames(3);
    restartGame();
    readyCatalogues();
    loadCats();
    const CatModel* restored = cats().getAvailableCatByID(8);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->starLevel, 20);
    EXPECT_TRUE(restored->isWeaponEquipped);
}

TEST_F(CatDataManagerTest, TheWeaponFlagIsSetOnlyByTheUpgradeThatReachesRank15) {
    giveCookies(3000);
    // The third pair starts at rank 15 with the flag cleared and must stay without it at 16. The
    // flag is thus set on the step from 14 to 15 and not worked out again from the rank.
    for (auto [before, flagged] : {std::pair{13, false}, std::pair{14, true}, std::pair{15, false}}) {
        // A copy, so the catalogue's record keeps its rank and each pass starts from the same cat.
        // It also shows that a cat which is not owned can be upgraded.
        CatModel cat = *cats().getCatDatabaseByID(10);  // tier D, level 1: 168 cookies
        cat.starLevel = before;
        cat.isWeaponEquipped = false;
        ASSERT_TRUE(upgrade(&cat).succeeded());
        EXPECT_EQ(cat.starLevel, before + 1);
        EXPECT_EQ(cat.isWeaponEquipped, flagged) << "from rank " << before;
    }
}

TEST_F(CatDataManagerTest, TheDumpListsOwnedCatsInOrderAndTheSelectedCatsName) {
    auto& dump = Platform::stateDump(*engine);
    // Calls the provider on each lookup, so the same key shows the state at that moment. "missing"
    // cannot be mistaken for an empty list or for no selection.
    auto value = [&](const std::string& key) {
        for (const auto& [k, provider] : dump.providers()) {
            if (k == key) return provider();
        }
        return std::string("missing");
    };
    EXPECT_EQ(value("ownedCats"), "[]");
    EXPECT_EQ(value("currentCat"), "null");
    cats().saveToInventory(cats().getCatDatabaseByID(30));
    cats().saveToInventory(cats().getCatDatabaseByID(2));
    cats().updateSelectedCat(cats().getAvailableCatByID(2));
    // Cats are listed in the order they were acquired, not by id.
    EXPECT_EQ(value("ownedCats"), "[30,2]");
    EXPECT_EQ(value("currentCat"), "\"喵鈴\"");
}

}  // namespace
