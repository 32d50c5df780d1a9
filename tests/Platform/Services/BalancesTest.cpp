/*
 * Checks the arithmetic, limits, notifications, paging and ordering of currency balances. Most
 * cases run on both backends; the ceiling case is separate because it depends on a setting of the
 * embedded one. Tests either use the fixture's helpers, which carry one call through to its
 * result, or issue several calls at once and await the last. Results are then compared with a
 * balance read back through getBalances, so a change has to show in the store as well as in its
 * own reply.
 */
#include "ServicesFixture.hpp"

#include "Platform/Services/EconomyBalances.hpp"

#include <cstdint>
#include <limits>
#include <vector>

namespace Vellum::Platform::Testing {
namespace {

// The helpers run each call to completion before returning, so a test can read the outcome at
// once. Tests that need several calls outstanding go to hub->balances() directly.
class BalancesTest : public OnBothBackends<> {
protected:
    // Reads one page of five, which covers the whole test economy. An unknown id records a failure
    // and returns -1, a value none of the callers expects.
    std::int64_t balanceOf(const std::string& currency) {
        auto task = hub->balances().getBalances({5, 0});
        run(task);
        EXPECT_TRUE(task.succeeded()) << task.errorMessage();
        for (const auto& entry : task.result().balances) {
            if (entry.currencyId == currency) return entry.balance;
        }
        ADD_FAILURE() << currency << " is missing from the page";
        return -1;
    }

    // Returns the finished task, failed or not, without judging it: the refusal tests read its
    // error code.
    ServiceTask<PlayerBalance> increment(const std::string& currency, std::int64_t amount) {
        auto task = hub->balances().incrementBalance(currency, amount);
        run(task);
        return task;
    }
    ServiceTask<PlayerBalance> decrement(const std::string& currency, std::int64_t amount) {
        auto task = hub->balances().decrementBalance(currency, amount);
        run(task);
        return task;
    }
};

TEST_P(BalancesTest, IncrementsAndDecrementsReportTheNewBalanceAndNotifyOncePerChange) {
    start();
    std::vector<std::string> notified;
    // The listener lives as long as this handle. After reset() below, the last increment must
    // leave the count at 3.
    auto subscription = hub->balances().onBalanceUpdated([&](const std::string& id) { notified.push_back(id); });

    auto gems = increment("GEMS", 120);
    ASSERT_TRUE(gems.succeeded()) << gems.errorMessage();
    EXPECT_EQ(gems.result().balance, 120);
    // 120 - 20 leaves 100, so the later attempt to take 101 is exactly one too many.
    EXPECT_EQ(decrement("GEMS", 20).result().balance, 100);
    EXPECT_EQ(increment("COOKIES", 7).result().balance, 7);
    EXPECT_EQ(balanceOf("GEMS"), 100);

    auto refused = decrement("GEMS", 101);  // changes nothing, so tells nobody
    EXPECT_EQ(refused.errorCode(), ServiceErrorCode::InsufficientBalance);
    EXPECT_EQ((std::vector<std::string>{"GEMS", "GEMS", "COOKIES"}), notified);

    subscription.reset();
    increment("GEMS", 1);
    EXPECT_EQ(notified.size(), 3u);
}

TEST_P(BalancesTest, RefusedChangesFailClearlyAndLeaveTheBalanceAlone) {
    start();
    ASSERT_TRUE(increment("GEMS", 30).succeeded());
    struct Case {
        const char* currency;
        std::int64_t amount;
        bool isIncrement;
        ServiceErrorCode expected;
    };
    // The sum is formed in 64 bits, giving 2147483648 without overflowing; it is the first amount
    // past the accepted range. "gems" shows that ids are case-sensitive. The balance is 30
    // throughout, so taking 31 is the smallest overdraft.
    const Case cases[] = {
        {"GEMS", 31, false, ServiceErrorCode::InsufficientBalance},  // below zero
        {"GEMS", 0, true, ServiceErrorCode::InvalidArgument},
        {"GEMS", -5, true, ServiceErrorCode::InvalidArgument},
        {"GEMS", -5, false, ServiceErrorCode::InvalidArgument},
        {"GEMS", std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1, true, ServiceErrorCode::InvalidArgument},
        {"DIAMONDS", 1, true, ServiceErrorCode::InvalidArgument},
        {"gems", 1, true, ServiceErrorCode::InvalidArgument},
    };
    LogCapture log;
    for (const auto& c : cases) {
        auto task = c.isIncrement ? increment(c.currency, c.amount) : decrement(c.currency, c.amount);
        EXPECT_EQ(task.errorCode(), c.expected) << c.currency << " " << c.amount;
        EXPECT_FALSE(task.errorMessage().empty());
    }
    EXPECT_EQ(balanceOf("GEMS"), 30);
    EXPECT_TRUE(log.containsError("Economy: decrement of GEMS by 31 failed"));

    // The largest amount accepted, and the exact balance, are fine.
    EXPECT_TRUE(increment("COOKIES", std::numeric_limits<std::int32_t>::max()).succeeded());
    EXPECT_EQ(decrement("GEMS", 30).result().balance, 0);
}

// The ceiling is the backend's own setting (the server keeps the largest 64-bit balance).
using EmbeddedBalancesTest = ServicesTest;

TEST_F(EmbeddedBalancesTest, CeilingRefusesAnIncrementThatWouldPassIt) {
    ServiceHubSettings settings;
    settings.maxBalance = 100;
    start(settings);
    // 0 + 100 reaches the ceiling exactly and is accepted; one more would make 101 and is refused.
    // The page read after both shows that the refusal left 100 in place.
    auto full = hub->balances().incrementBalance("COOKIES", 100);
    auto over = hub->balances().incrementBalance("COOKIES", 1);
    auto page = hub->balances().getBalances({5, 0});
    run(page);
    EXPECT_TRUE(full.succeeded()) << full.errorMessage();
    EXPECT_EQ(over.errorCode(), ServiceErrorCode::LimitExceeded);
    EXPECT_EQ(page.result().balances[1].balance, 100);  // COOKIES
}

TEST_P(BalancesTest, PagesListEveryCurrencyOnceInIdOrder) {
    start();
    // Only one currency is ever changed, yet all five must be listed: a currency without any
    // change still has its entry.
    increment("SUMMONTICKETS", 3);
    std::vector<std::string> seen;
    // Five currencies at two a page come as 2, 2 and 1, so hasNext turns false on page 3. Each
    // request starts at the nextIndex of the page before.
    GetBalancesOptions options{2, 0};
    for (int pages = 1;; ++pages) {
        auto task = hub->balances().getBalances(options);
        run(task);
        // ASSERT leaves the test, so a failing page cannot keep this otherwise endless loop
        // turning.
        ASSERT_TRUE(task.succeeded()) << task.errorMessage();
        for (const auto& entry : task.result().balances) {
            seen.push_back(entry.currencyId);
            if (entry.currencyId == "SUMMONTICKETS") {
                EXPECT_EQ(entry.balance, 3);
            }
        }
        if (!task.result().hasNext) {
            EXPECT_EQ(pages, 3);
            break;
        }
        options.startIndex = task.result().nextIndex;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"ADVENTURETICKETS", "COOKIES", "GEMS", "GENERALFRAGMENTS",
                                              "SUMMONTICKETS"}));
    // A page size outside 1 to 100 is refused.
    auto task = hub->balances().getBalances({0, 0});
    run(task);
    EXPECT_EQ(task.errorCode(), ServiceErrorCode::InvalidArgument);
}

TEST_P(BalancesTest, ABurstOfIncrementsCompletesInOrderWithEveryOneCounted) {
    start();
    std::vector<ServiceTask<PlayerBalance>> tasks;
    for (int i = 0; i < 200; ++i) tasks.push_back(hub->balances().incrementBalance("COOKIES", 1));
    EXPECT_FALSE(tasks.front().IsCompleted());  // never inside the call
    run(tasks.back());
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(tasks[i].succeeded());
        // Task 0 must report 1 and task 199 must report 200. A lost, doubled or reordered
        // increment would break the sequence at the first task it touches.
        EXPECT_EQ(tasks[i].result().balance, i + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, BalancesTest, bothBackends(), backendName);

}  // namespace
}  // namespace Vellum::Platform::Testing
