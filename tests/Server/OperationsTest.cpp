/*
 * Sends lists of balance, inventory and cloud changes to /v1/operations and checks that a list is
 * applied as one unit or not at all. The tests read the state back through the ordinary endpoints,
 * so a refusal is judged by what it left behind and not just by its answer. The helpers share
 * token_, so signIn() has to come before them. Beyond atomicity, the tests cover repeats under an
 * idempotency key and many clients charging one balance at once.
 */
#include "ServerFixture.hpp"

#include <atomic>
#include <thread>
#include <vector>

namespace Vellum::Server::Testing {
namespace {

using nlohmann::json;

class OperationsTest : public ServerTest {
protected:
    std::string token_;
    // Signing up starts the server with default settings if it is not running yet, so a test that
    // wants other settings calls start() first.
    void signIn() { token_ = signUp()["accessToken"]; }

    // An empty key leaves the Idempotency-Key header out altogether.
    Reply operation(const json& changes, const std::string& key = {}) {
        httplib::Headers headers;
        if (!key.empty()) headers.emplace("Idempotency-Key", key);
        return call("POST", "/v1/operations", {{"changes", changes}}, token_, headers);
    }
    Reply give(const std::string& currency, std::int64_t amount) {
        return operation(json::array({{{"kind", "increment"}, {"currencyId", currency}, {"amount", amount}}}));
    }
    // Looks through one page of up to 100 balances. A currency that is not listed fails the test
    // and returns -1, so an untouched currency is expected to be listed with 0.
    std::int64_t balanceOf(const std::string& currency) {
        Reply page = call("GET", "/v1/balances?limit=100", {}, token_);
        for (const auto& entry : page.body["balances"]) {
            if (entry["currencyId"] == currency) return entry["balance"];
        }
        ADD_FAILURE() << "no balance of " << currency;
        return -1;
    }
    std::size_t itemCount() {
        return call("POST", "/v1/inventory/query", {{"limit", 100}}, token_).body["items"].size();
    }
};
VELLUM_SERVER_TEST_SUITE(OperationsTest);

// One draw touches all three kinds of data: it costs 10 tickets, adds a cat and writes a cloud
// record. The write names no version, so later draws can overwrite the record. catId has to be new
// for each draw meant to succeed.
json drawChanges(const std::string& catId) {
    return json::array({
        {{"kind", "decrement"}, {"currencyId", "SUMMONTICKETS"}, {"amount", 10}},
        {{"kind", "addItem"}, {"definitionId", "AVAILABLECAT"}, {"playerItemId", catId}, {"instanceData", {{"level", "1"}}}},
        {{"kind", "cloudWrite"}, {"key", "summonGuarantee"}, {"value", "3"}},
    });
}

TEST_P(OperationsTest, AppliesAllOrNothingAndAnswersWithWhatItLeft) {
    signIn();
    ASSERT_EQ(give("SUMMONTICKETS", 15).status, 200);

    Reply done = operation(drawChanges("7"));
    ASSERT_EQ(done.status, 200) << done.body.dump();
    // 15 granted less 10 for the draw leaves 5, too few for a second draw.
    EXPECT_EQ(done.body["balances"], json::parse(R"([{"currencyId":"SUMMONTICKETS","balance":5}])"));
    EXPECT_EQ(done.body["items"][0]["version"], 1);
    EXPECT_EQ(done.body["cloudVersions"], json::parse(R"({"summonGuarantee":1})"));
    EXPECT_EQ(done.body["deletedItemIds"], json::array());

    // The second draw's tickets are short: neither its cat nor its record is kept.
    Reply refused = operation(drawChanges("8"));
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.errorCode(), "InsufficientBalance");
    EXPECT_EQ(refused.body["error"]["subject"], "SUMMONTICKETS");
    EXPECT_EQ(balanceOf("SUMMONTICKETS"), 5);
    EXPECT_EQ(itemCount(), 1u);
    const Reply cloud = call("POST", "/v1/cloud/load", {{"keys", {"summonGuarantee"}}}, token_);
    // Still version 1, so the refused draw did not write the record again.
    EXPECT_EQ(cloud.body["versions"]["summonGuarantee"], 1);

    // A stale version among good changes refuses them all.
    Reply stale = operation(json::array({
        {{"kind", "increment"}, {"currencyId", "COOKIES"}, {"amount", 5}},
        {{"kind", "updateItem"}, {"playerItemId", "7"}, {"instanceData", json::object()}, {"version", 4}},
    }));
    // Item 7 is at version 1 but the change claims 4. The cookies come earlier in the same list,
    // so their balance of 0 below shows that they were undone or never applied.
    EXPECT_EQ(stale.status, 412);
    EXPECT_EQ(stale.body["error"]["subject"], "7");
    EXPECT_EQ(balanceOf("COOKIES"), 0);

    // Malformed requests change nothing either.
    for (const json& malformed : {json::array(), json::array({{{"kind", "steal"}}}), json::array({42}),
                                  json::array({{{"kind", "increment"}, {"currencyId", "COOKIES"}}})}) {
        EXPECT_EQ(operation(malformed).status, 400) << malformed.dump();
    }
    EXPECT_EQ(call("POST", "/v1/operations", {{"changes", "all"}}, token_).status, 400);
    // The changes are well formed and only the token is missing, so the answer is 401 rather than
    // 400.
    EXPECT_EQ(call("POST", "/v1/operations", {{"changes", drawChanges("9")}}).status, 401);
    EXPECT_EQ(balanceOf("COOKIES"), 0);
    EXPECT_EQ(itemCount(), 1u);
}

TEST_P(OperationsTest, ARepeatedKeyAppliesOnceAndAnswersTheSame) {
    signIn();
    give("SUMMONTICKETS", 30);
    const std::string key = "draw-0123456789abcdef";
    Reply first = operation(drawChanges("7"), key);
    Reply again = operation(drawChanges("7"), key);  // the first answer was lost on the way
    ASSERT_EQ(first.status, 200) << first.body.dump();
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, first.body);
    // 30 less one draw is 20; applying the repeat as well would have left 10.
    EXPECT_EQ(balanceOf("SUMMONTICKETS"), 20);
    EXPECT_EQ(itemCount(), 1u);

    // A versioned change sent again is answered as the first time, not refused as stale.
    const json upgrade = json::array({
        {{"kind", "updateItem"}, {"playerItemId", "7"}, {"instanceData", {{"level", "2"}}}, {"version", 1}},
        {{"kind", "cloudWrite"}, {"key", "summonGuarantee"}, {"value", "4"}, {"version", 1}},
    });
    const std::string upgradeKey = "upgrade-0123456789abcdef";
    Reply upgraded = operation(upgrade, upgradeKey);
    ASSERT_EQ(upgraded.status, 200) << upgraded.body.dump();
    // The item is at version 2 by now, so running the change again with version 1 would be
    // refused. An equal body shows that the first answer was given again.
    EXPECT_EQ(operation(upgrade, upgradeKey).body, upgraded.body);
    EXPECT_EQ(upgraded.body["items"][0]["version"], 2);

    // Another request under a used key is refused, and does nothing.
    EXPECT_EQ(operation(drawChanges("8"), key).status, 400);
    EXPECT_EQ(balanceOf("SUMMONTICKETS"), 20);
}

TEST_P(OperationsTest, ConcurrentChargesOfOneBalanceNeverTakeItBelowZero) {
    ApiSettings api;
    // Raised far above what the threads send, so no request is refused for its rate and counted as
    // unexpected.
    api.ratePerSecond = 1e6;
    api.burst = 1e6;
    start(api);
    signIn();
    give("SUMMONTICKETS", 55);
    constexpr int kThreads = 8;
    constexpr int kEach = 3;
    std::atomic<int> charged{0};
    std::atomic<int> unexpected{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Thread 3 in round 1 gets "3-1". Distinct keys and cat ids make each request a
                // draw of its own, neither a repeat nor a duplicate item.
                const std::string id = std::to_string(t) + "-" + std::to_string(i);
                const std::string key = "concurrent-" + id + "-padding";
                Reply reply = operation(drawChanges("cat" + id), key);
                if (reply.status == 200) {
                    ++charged;
                } else if (reply.errorCode() != "InsufficientBalance") {
                    ++unexpected;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(unexpected.load(), 0);
    // 24 draws compete for 55 tickets at 10 each: 5 succeed, 19 are refused and 5 tickets remain.
    EXPECT_EQ(charged.load(), 5);
    EXPECT_EQ(balanceOf("SUMMONTICKETS"), 5);
    EXPECT_EQ(itemCount(), 5u);
}

}  // namespace
}  // namespace Vellum::Server::Testing
