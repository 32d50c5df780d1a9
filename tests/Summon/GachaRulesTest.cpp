/*
 * Checks the summon rules through direct calls on literal inputs, with no engine running. A list
 * of weights goes in and a reward index or a set of chances comes out; a JSON text and a month
 * give that month's price and rewards; dates give the end of the period and the time left. Only
 * the turntable's wording depends on global state, so that test resets it first.
 */
#include "Summon/GachaDraw.hpp"
#include "Summon/GachaTable.hpp"
#include "Summon/SummonCalendar.hpp"
#include "Summon/TurnTablePlay.hpp"
#include "Support/GlobalStateReset.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Vellum;
using Vellum::Platform::LocalDateTime;

namespace {

// All rewards share one id, because the tests tell them apart by their index in the list.
std::vector<GachaModel> weights(std::initializer_list<int> points) {
    std::vector<GachaModel> rewards;
    for (int p : points) {
        GachaModel reward;
        reward.id = "100";
        reward.probability = p;
        rewards.push_back(reward);
    }
    return rewards;
}

TEST(GachaRules, TheWalkOverTheWeightsTakesTheFirstRewardTheValueDoesNotExceed) {
    const auto rewards = weights({5, 10, 85});
    // The running totals are 5, 15 and 100. A value equal to a total still belongs to that reward,
    // so 15.0 picks index 1 and 15.5 moves on to index 2.
    const struct {
        float value;
        int picked;
    } cases[] = {{1.0f, 0}, {5.0f, 0}, {15.0f, 1}, {15.5f, 2}, {100.0f, 2}};
    for (const auto& c : cases) EXPECT_EQ(Summon::pickReward(rewards, c.value), c.picked) << c.value;
    // Weights that add up to less than the value leave the draw empty.
    EXPECT_EQ(Summon::pickReward(weights({2, 8}), 10.5f), -1);
    EXPECT_EQ(Summon::pickReward({}, 1.0f), -1);
}

TEST(GachaRules, TheChancesShownAreWhatTheWalkGivesOverOneToOneHundred) {
    // The draw covers [1, 100]: the first reward wins on [1, 5], a span of 4 out of 99.
    const auto full = Summon::drawChances(weights({5, 10, 85}));
    // There is one element more than there are rewards: the last is the chance of drawing nothing.
    ASSERT_EQ(full.size(), 4u);
    EXPECT_NEAR(full[0], 4.0 / 99, 1e-9);
    EXPECT_NEAR(full[1], 10.0 / 99, 1e-9);
    EXPECT_NEAR(full[2], 85.0 / 99, 1e-9);
    EXPECT_NEAR(full[3], 0.0, 1e-9);
    // Short weights leave a chance of nothing; weights past 100 never win.
    const auto shortOnes = Summon::drawChances(weights({2, 8}));
    // The totals stop at 10, so a value from there up to 100 wins nothing: 90 of the 99.
    EXPECT_NEAR(shortOnes[2], 90.0 / 99, 1e-9);
    const auto over = Summon::drawChances(weights({60, 60, 5}));
    // The first reward reaches 60, which leaves the second only 60 to 100 of its own 60 points.
    // The third would begin at 120, beyond any draw.
    EXPECT_NEAR(over[1], 40.0 / 99, 1e-9);
    EXPECT_NEAR(over[2], 0.0, 1e-9);
}

TEST(GachaRules, TheTableGivesTheFirstEntryOfTheMonthAndSaysWhatIsWrongWithADamagedOne) {
    // February is in both entries, to show which one wins, and the second entry has a reward type
    // that is no known word.
    const std::string table = R"({"data": [
        {"availableMonths": [1, 2], "baseCost": 60, "costType": "gem", "availableGachaRewards": [
            {"type": "cat", "id": "1", "count": "1", "probability": "2"},
            {"type": "balance", "id": "cookie", "count": "5000", "probability": "98"}]},
        {"availableMonths": [2, 3], "baseCost": 1, "costType": "summonTicket", "availableGachaRewards": [
            {"type": "something", "id": "100", "count": "3", "probability": "100"}]}]})";
    auto january = Summon::parseGachaMonth(table, 1);
    ASSERT_TRUE(january);
    EXPECT_EQ(january->baseCost, 60);
    EXPECT_EQ(january->costType, BalanceType::gem);
    ASSERT_EQ(january->rewards.size(), 2u);
    EXPECT_EQ(january->rewards[0].type, RewardType::cat);
    EXPECT_EQ(january->rewards[1].counts, 5000);
    EXPECT_EQ(Summon::parseGachaMonth(table, 2)->baseCost, 60);  // the first match wins
    auto march = Summon::parseGachaMonth(table, 3);
    EXPECT_EQ(march->costType, BalanceType::summonTicket);
    // The unknown word "something" is read as an item and not rejected.
    EXPECT_EQ(march->rewards[0].type, RewardType::item);
    // A month without an entry gives an empty result, while damaged text throws, so a caller can
    // tell the two apart.
    EXPECT_FALSE(Summon::parseGachaMonth(table, 4));

    for (const char* damaged : {"{", R"({"months": []})",
                                R"({"data": [{"availableMonths": [1], "baseCost": 1, "availableGachaRewards": [
                                    {"type": "cat", "id": "1", "count": "one", "probability": "2"}]}]})",
                                R"({"data": [{"availableMonths": [1], "baseCost": 1, "availableGachaRewards": [
                                    {"type": "cat", "id": "1", "count": "1"}]}]})"}) {
        EXPECT_THROW(Summon::parseGachaMonth(damaged, 1), std::runtime_error) << damaged;
    }
}

TEST(GachaRules, ThePeriodEndsAtMidnightStartingNextMonthAndTheCountdownStopsAtZero) {
    const LocalDateTime december{2026, 12, 23, 16, 20, 0};
    const LocalDateTime end = Summon::periodEnd(december);
    EXPECT_EQ(end, (LocalDateTime{2027, 1, 1, 0, 0, 0}));
    EXPECT_EQ(Summon::periodEnd({2026, 1, 31, 23, 59, 59}), (LocalDateTime{2026, 2, 1, 0, 0, 0}));

    // The exact distance is 3 days, 14 hours and 30 minutes; the half hour is dropped, not rounded
    // up.
    const auto left = Summon::countdownTo({2026, 12, 28, 9, 30, 0}, end);
    EXPECT_EQ(left.days, 3);
    EXPECT_EQ(left.hours, 14);
    const auto past = Summon::countdownTo({2027, 1, 2, 0, 0, 0}, end);
    EXPECT_EQ(past.days, 0);
    EXPECT_EQ(past.hours, 0);
}

TEST(GachaRules, TheTurnTableCountsDownToItsGuarantee) {
    Testing::resetGlobalState();  // the game's localization table, which words the line
    // The number shown is 100 less the count so far, so 37 leaves 63.
    EXPECT_EQ(TurnTablePlay::guaranteeText(0).resolve(), "再抽100次必中大獎");
    EXPECT_EQ(TurnTablePlay::guaranteeText(37).resolve(), "再抽63次必中大獎");
}

}  // namespace
