/*
 * Checks the player's five balances and stored profile picture against a service, a cloud store
 * and a log that run inside the test. A change made through the player shows in the local copy at
 * once, reaches the service over later frames, and the service's notice then reloads the local
 * copy, so the tests compare player, service, posted events and log. Balance tests call started()
 * before they begin recording, so that the first refresh is not counted. The picture tests begin
 * recording first, because the loading is what they watch.
 */
#include "Account/PlayerDataManager.hpp"
#include "Cats/EconomyFixture.hpp"
#include "Platform/StateDump.hpp"

#include <nlohmann/json.hpp>

using namespace Vellum;

namespace {

class PlayerDataManagerTest : public Testing::EconomyFixture {
protected:
    // The manager after its first frame: picture loaded, first refresh done.
    PlayerDataManager& started() {
        auto& player = PlayerDataManager::Instance();
        // The wait also ends on a logged error, because a damaged stored value leaves PFPID() at
        // -1 and waiting for the id alone would then run into the limit.
        EXPECT_TRUE(stepUntil([&] { return player.PFPID() != -1 || log->containsError("profile picture"); }));
        frames(2);
        return player;
    }
    // Sets a balance on the service and waits until the local copy shows it.
    void serviceIncrement(const std::string& currencyId, int amount) {
        // The awaited call only changes the service. The two frames after it give the notice and
        // the refresh it causes time to reach the player.
        await(hub->balances().incrementBalance(currencyId, amount));
        frames(2);
    }
    std::string dumpOf(const std::string& key) {
        // The provider is called at the moment of asking, so the text shows the state as it is
        // now. An unknown key gives "missing", which is not JSON, so a test that parses it fails
        // instead of comparing nothing.
        for (const auto& [k, provider] : Platform::stateDump(*engine).providers()) {
            if (k == key) return provider();
        }
        return "missing";
    }
};

TEST_F(PlayerDataManagerTest, TheCookieMultipliersMatchTheCheckpoints) {
    const auto& table = PlayerDataManager::Instance().TierLevelToCookieMultiplexTable;
    const std::map<std::string, std::vector<int>> checkpoints = {
        // levels 1, 2, 10, 20, 50, 100
        {"D", {5, 6, 9, 11, 13, 16}},  {"B", {7, 8, 12, 15, 19, 22}},  {"C", {10, 12, 18, 21, 27, 32}},
        {"A", {13, 15, 23, 27, 35, 41}}, {"S", {16, 19, 28, 34, 43, 51}},
    };
    const int levels[] = {1, 2, 10, 20, 50, 100};
    ASSERT_EQ(table.size(), 5u);
    for (const auto& [tier, expected] : checkpoints) {
        ASSERT_EQ(table.at(tier).size(), 100u);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Levels count from 1 and the vector from 0: level 20 is read at index 19, which for
            // tier "D" must hold 11. The next line asks CookieMultiplier for the same level and
            // must get the same number.
            EXPECT_EQ(table.at(tier)[levels[i] - 1], expected[i]) << tier << " level " << levels[i];
            EXPECT_EQ(PlayerDataManager::Instance().CookieMultiplier(tier, levels[i]), expected[i]);
        }
    }
    // Outside the table the multiplier is 0 and nothing is thrown: level 101 lies past the 100
    // entries, and "X" has no row.
    EXPECT_EQ(PlayerDataManager::Instance().CookieMultiplier("S", 101), 0);
    EXPECT_EQ(PlayerDataManager::Instance().CookieMultiplier("X", 1), 0);
}

TEST_F(PlayerDataManagerTest, RefusedAmountsChangeNothingCallNothingAndPostNothing) {
    auto& player = started();
    Testing::EventRecorder updates(Events::CurrencyUpdate);
    struct Case {
        BalanceType type;
        std::int32_t amount;
        bool decrement;
        const char* message;
    };
    // Increments and decrements are judged alike: an amount below 1 gets the first message, one of
    // 2140000000 or more the second. The decrement by -1 shows that a negative charge cannot be
    // used to add gems.
    const Case cases[] = {
        {BalanceType::cookie, 0, false, "Blind? or perhaps hacked this game huh?"},
        {BalanceType::cookie, -5, false, "Blind? or perhaps hacked this game huh?"},
        {BalanceType::gem, -1, true, "Blind? or perhaps hacked this game huh?"},
        {BalanceType::gem, 2140000000, false, "I'm not allowing you to do that."},
        {BalanceType::summonTicket, 2147483647, true, "I'm not allowing you to do that."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        log->clear();
        c.decrement ? player.DecrementBalance(c.type, c.amount) : player.IncrementBalance(c.type, c.amount);
        EXPECT_TRUE(log->contains(c.message));
        EXPECT_EQ(player.Balance(c.type), 0);
    }
    // A call to the service or a notice from it would only show some frames later, so the checks
    // for silence come after a wait.
    frames(3);
    EXPECT_EQ(updates.count(), 0u);
    EXPECT_EQ(serviceBalance("GEMS"), 0);
    EXPECT_FALSE(log->contains("The currency that was updated was"));

    // The largest amount allowed goes through.
    player.IncrementBalance(BalanceType::gem, 2139999999);
    EXPECT_EQ(player.Gems(), 2139999999);
    // Counted before any frame has run, so this is the event of the local change alone and not one
    // from a later refresh.
    EXPECT_EQ(updates.count(), 1u);
    frames(3);
    EXPECT_EQ(serviceBalance("GEMS"), 2139999999);
}

TEST_F(PlayerDataManagerTest, ChangesApplyLocallyAtOnceAndTheServiceNoticeRefreshesAllFive) {
    auto& player = started();
    Testing::EventRecorder updates(Events::CurrencyUpdate);
    player.IncrementBalance(BalanceType::adventureTicket, 3);
    EXPECT_EQ(player.AdventureTickets(), 3);
    EXPECT_EQ(updates.count(), 1u);

    // A change made on the service directly reaches the local copy through its notice.
    await(hub->balances().incrementBalance("SUMMONTICKETS", 4));
    frames(2);
    EXPECT_EQ(player.SummonTickets(), 4);
    // The refresh replaces all five balances, so a 3 here means the earlier local increment had
    // reached the service as well. Had it stayed local, the refresh would have put it back to 0.
    EXPECT_EQ(player.AdventureTickets(), 3);
    EXPECT_TRUE(log->contains("The currency that was updated was SUMMONTICKETS"));
    // A lower bound, because both increments can bring a refresh and the test does not depend on
    // how many have ended by now.
    EXPECT_GE(updates.count(), 2u);

    const auto services = nlohmann::json::parse(dumpOf("serviceBalances"));
    EXPECT_EQ(services["SUMMONTICKETS"], 4);
    EXPECT_EQ(services["ADVENTURETICKETS"], 3);
    const auto local = nlohmann::json::parse(dumpOf("balances"));
    // Both sides are parsed and compared as values, so the order of the keys in the dump does not
    // matter.
    EXPECT_EQ(local, nlohmann::json::parse(
                         R"({"COOKIES":0,"GEMS":0,"ADVENTURETICKETS":3,"SUMMONTICKETS":4,"GENERALFRAGMENTS":0})"));
}

TEST_F(PlayerDataManagerTest, ADecrementTheServiceRefusesBringsTheLocalCopyBackFromTheService) {
    auto& player = started();
    serviceIncrement("GEMS", 30);
    ASSERT_EQ(player.Gems(), 30);
    Testing::EventRecorder updates(Events::CurrencyUpdate);
    // The service holds 30 and 50 is taken, so the local copy goes to 30 - 50 = -20 before the
    // service has answered. The returned task is kept to learn how the charge ended.
    auto charge = player.DecrementBalance(BalanceType::gem, 50);
    EXPECT_EQ(player.Gems(), -20);  // the local copy moves at once
    ASSERT_TRUE(stepUntil([&] { return charge.IsCompleted(); }));
    EXPECT_TRUE(charge.IsFaulted());  // the service refuses to go below zero
    // The balance returns to 30 through a refresh, which may end later than the charge itself, so
    // it gets a wait of its own.
    ASSERT_TRUE(stepUntil([&] { return player.Gems() == 30; }, 10));
    EXPECT_EQ(serviceBalance("GEMS"), 30);
    EXPECT_EQ(updates.count(), 2u);  // the local change, then the refresh
    EXPECT_TRUE(log->containsError("The economy service refused GEMS -50"));
}

TEST_F(PlayerDataManagerTest, ANoticeForAnotherCurrencyDoesNotRefresh) {
    auto& player = started();
    Testing::EventRecorder updates(Events::CurrencyUpdate);
    // Called directly in place of a notice. The name is logged before it is compared with the five
    // known currencies, so both log lines appear although no refresh follows.
    player.onBalanceUpdated("STARDUST");
    frames(2);
    EXPECT_TRUE(log->contains("The currency that was updated was STARDUST"));
    EXPECT_TRUE(log->contains("Not any currencies!"));
    EXPECT_EQ(updates.count(), 0u);
}

TEST_F(PlayerDataManagerTest, AFailedRefreshKeepsTheLocalCopyAndPostsNothing) {
    auto& player = started();
    player.IncrementBalance(BalanceType::cookie, 10);
    frames(3);
    Testing::EventRecorder updates(Events::CurrencyUpdate);
    player.DecrementBalance(BalanceType::cookie, 4);
    // Only reading the balances fails; the decrement itself is left alone. Several failures are
    // queued so that a second read within these frames would fail too. The local copy then keeps
    // 10 - 4 = 6.
    hub->faults().failNext(Platform::CallKind::GetBalances, 5, "the network is down");
    frames(3);  // the notice's refresh fails
    EXPECT_EQ(player.Cookies(), 6);
    EXPECT_EQ(updates.count(), 1u);  // only the local change
    EXPECT_TRUE(log->containsError("Refreshing the balances failed: the network is down"));
}

TEST_F(PlayerDataManagerTest, ANewPlayerGetsPicture5SavedAndAnnounced) {
    // Recording starts before the manager does, or the announcement made while loading would be
    // missed.
    Testing::EventRecorder pictures(Events::ChangeProfilePic);
    auto& player = started();
    EXPECT_EQ(player.PFPID(), 5);
    ASSERT_EQ(pictures.count(), 1u);
    EXPECT_EQ(std::get<std::int32_t>(pictures.payloads[0]), 5);
    EXPECT_EQ(cloudValues({"pfpID"})["pfpID"], "5");
}

TEST_F(PlayerDataManagerTest, AStoredPictureIsLoadedAndADamagedOneLeavesMinusOne) {
    struct Case {
        const char* stored;
        std::int32_t expected;
    };
    for (const Case& c : {Case{"12", 12}, Case{"abc", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.stored);
        // Each case needs a new manager, since the picture is read when it starts. The stored
        // value is written after the restart and before started() first asks for the instance.
        restartGame();
        saveCloud("pfpID", c.stored);
        Testing::EventRecorder pictures(Events::ChangeProfilePic);
        auto& player = started();
        EXPECT_EQ(player.PFPID(), c.expected);
        // A damaged value must not be announced as picture -1, so the listeners hear nothing in
        // that case.
        EXPECT_EQ(pictures.count(), c.expected == -1 ? 0u : 1u);
        if (c.expected == -1) {
            EXPECT_TRUE(log->containsError("\"pfpID\" is not a number"));
        }
        EXPECT_EQ(cloudValues({"pfpID"})["pfpID"], c.stored);  // a damaged value is not overwritten
    }
}

TEST_F(PlayerDataManagerTest, AFailedKeyListKeepsTheStoredPicture) {
    saveCloud("pfpID", "9");
    // A failed listing must not pass for an empty one. If it did, the player would be treated as
    // new and picture 5 saved over the stored 9.
    hub->faults().failNext(Platform::CallKind::CloudListKeys, 1, "the network is down");
    auto& player = PlayerDataManager::Instance();
    frames(4);
    EXPECT_EQ(player.PFPID(), -1);
    EXPECT_TRUE(log->containsError("Loading the profile picture failed: the network is down"));
    EXPECT_EQ(cloudValues({"pfpID"})["pfpID"], "9");
}

}  // namespace
