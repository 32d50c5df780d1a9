/*
 * Tests a player's currency balances and inventory over HTTP, including repeated, outdated and
 * simultaneous requests. A test first calls start if it needs its own settings, then signIn, which
 * fills the token that change and balanceOf send; swapping that token is how a test acts as
 * another player. Two safeguards run through the tests. An idempotency key makes a repeated
 * request return the kept answer without applying it again, and a version refuses a write that is
 * based on an outdated read.
 */
#include "ServerFixture.hpp"

#include <thread>
#include <vector>

namespace Vellum::Server::Testing {
namespace {

using nlohmann::json;

class EconomyTest : public ServerTest {
protected:
    std::string token_;
    // Left to each test instead of SetUp, because a test with its own settings has to call start
    // first. Calling it again signs up a new player and replaces token_, so a test that still
    // needs the earlier player must keep a copy.
    void signIn() { token_ = signUp()["accessToken"]; }
    // The amount is taken as JSON so that tests can also send texts, fractions and null. An empty
    // key sends no Idempotency-Key header.
    Reply change(const std::string& currency, const char* way, const json& amount, const std::string& key = {}) {
        httplib::Headers headers;
        if (!key.empty()) headers.emplace("Idempotency-Key", key);
        return call("POST", "/v1/balances/" + currency + "/" + way, {{"amount", amount}}, token_, headers);
    }
    // A currency the player never touched is still listed, with 0, so a missing entry counts as a
    // failure. The -1 then also fails the caller's comparison, as the balances expected here are
    // never negative.
    std::int64_t balanceOf(const std::string& currency) {
        Reply page = call("GET", "/v1/balances?limit=100", {}, token_);
        for (const auto& entry : page.body["balances"]) {
            if (entry["currencyId"] == currency) return entry["balance"];
        }
        ADD_FAILURE() << "no balance of " << currency;
        return -1;
    }
};
VELLUM_SERVER_TEST_SUITE(EconomyTest);

TEST_P(EconomyTest, BalancesChangeAndRefuseWhatTheEmbeddedBackendRefuses) {
    StoreSettings settings;
    // A low ceiling makes the limit reachable with small amounts.
    settings.maxBalance = 1000;
    start({}, settings);
    signIn();
    EXPECT_EQ(change("GEMS", "increment", 400).body, json({{"currencyId", "GEMS"}, {"balance", 400}}));
    EXPECT_EQ(change("GEMS", "decrement", 150).body["balance"], 250);
    struct Case {
        const char* currency;
        const char* way;
        json amount;
        int status;
        const char* code;
    };
    // The rows rely on GEMS standing at 250 and COOKIES at 0. Taking 251 is one too many, and
    // adding 751 would make 1001, one over the ceiling. 2147483648 is one more than a signed
    // 32-bit integer holds. Refusals that depend on the balance answer 409, those that depend on
    // the request alone 400.
    const Case cases[] = {
        {"GEMS", "decrement", 251, 409, "InsufficientBalance"},
        {"COOKIES", "decrement", 1, 409, "InsufficientBalance"},
        {"GEMS", "increment", 751, 409, "LimitExceeded"},
        {"GEMS", "increment", 0, 400, "InvalidArgument"},
        {"GEMS", "decrement", -5, 400, "InvalidArgument"},
        {"GEMS", "increment", 2147483648LL, 400, "InvalidArgument"},
        {"GEMS", "increment", "5", 400, "InvalidArgument"},
        {"GEMS", "increment", 1.5, 400, "InvalidArgument"},
        {"GEMS", "increment", nullptr, 400, "InvalidArgument"},
        {"DIAMONDS", "increment", 5, 400, "InvalidArgument"},
    };
    for (const auto& c : cases) {
        Reply reply = change(c.currency, c.way, c.amount);
        EXPECT_EQ(reply.status, c.status) << c.currency << " " << c.way << " " << c.amount.dump();
        EXPECT_EQ(reply.errorCode(), c.code) << c.currency << " " << c.way << " " << c.amount.dump();
    }
    // Still 250, so no refused row changed anything. The next two changes then land exactly on the
    // ceiling and exactly on zero, and both are allowed.
    EXPECT_EQ(balanceOf("GEMS"), 250);
    EXPECT_EQ(change("GEMS", "increment", 750).body["balance"], 1000);
    EXPECT_EQ(change("GEMS", "decrement", 1000).body["balance"], 0);
}

TEST_P(EconomyTest, BalancePagesWalkTheCurrenciesInIdOrder) {
    signIn();
    Reply first = call("GET", "/v1/balances?start=0&limit=2", {}, token_);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body["balances"][0]["currencyId"], "ADVENTURETICKETS");
    EXPECT_EQ(first.body["balances"][1]["currencyId"], "COOKIES");
    EXPECT_EQ(first.body["hasNext"], true);
    EXPECT_EQ(first.body["nextIndex"], 2);
    // There are five currencies, so a page of two from index 4 holds just one.
    Reply last = call("GET", "/v1/balances?start=4&limit=2", {}, token_);
    EXPECT_EQ(last.body["balances"].size(), 1u);
    EXPECT_EQ(last.body["hasNext"], false);
    EXPECT_EQ(call("GET", "/v1/balances?start=5", {}, token_).body["balances"].size(), 0u);
    // Starting at 5, right at the end, gave an empty page, but 6 is past it and refused. The last
    // two texts catch loose number parsing: an exponent form, and a value too big for 64 bits.
    for (const char* query : {"start=6", "start=-1", "limit=0", "limit=101", "limit=x", "start=1e3", "limit=99999999999999999999"}) {
        Reply reply = call("GET", std::string("/v1/balances?") + query, {}, token_);
        EXPECT_EQ(reply.status, 400) << query;
        EXPECT_EQ(reply.errorCode(), "InvalidArgument") << query;
    }
}

TEST_P(EconomyTest, AnIdempotencyKeyAppliesItsChangeOnce) {
    StoreSettings settings;
    settings.accessTokenSeconds = 3 * 24 * 3600;  // the session outlives the kept answers
    start({}, settings);
    signIn();
    const std::string key = "retry-0123456789abcdef";
    Reply first = change("COOKIES", "increment", 30, key);
    // The repeat gets the kept answer, so the balance stays at 30 and does not become 60.
    Reply again = change("COOKIES", "increment", 30, key);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(balanceOf("COOKIES"), 30);

    // A different request under a used key is refused, not answered with the other's reply.
    Reply misuse = change("COOKIES", "increment", 31, key);
    EXPECT_EQ(misuse.status, 400);
    EXPECT_EQ(balanceOf("COOKIES"), 30);
    // Refusals are not kept: the retry after an increment goes through.
    const std::string spend = "spend-0123456789abcdef";
    // With 30 cookies, spending 50 is refused. The keyless increment brings them to 60, and the
    // same key then succeeds and leaves 10. Had the refusal been kept, the retry would have
    // received it again.
    EXPECT_EQ(change("COOKIES", "decrement", 50, spend).errorCode(), "InsufficientBalance");
    change("COOKIES", "increment", 30);
    EXPECT_EQ(change("COOKIES", "decrement", 50, spend).body["balance"], 10);
    // A day later the key is forgotten and counts as new.
    advanceClock(24 * 3600 + 1);
    EXPECT_EQ(change("COOKIES", "increment", 30, key).body["balance"], 40);

    // One key is too short, one contains spaces and one is made of bytes outside ASCII. They are
    // refused before the change is applied, as the unchanged balance below shows.
    for (const char* malformed : {"short", "has spaces in it here", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"}) {
        EXPECT_EQ(change("COOKIES", "increment", 1, malformed).status, 400) << malformed;
    }
    EXPECT_EQ(balanceOf("COOKIES"), 40);
}

TEST_P(EconomyTest, KeysBelongToTheirPlayer) {
    signIn();
    const std::string key = "shared-key-0123456789";
    change("GEMS", "increment", 5, key);
    const std::string first = token_;
    // A second sign-up gives a new player with a balance of 0, who now sends the first player's
    // key.
    signIn();
    EXPECT_EQ(change("GEMS", "increment", 5, key).body["balance"], 5);
    token_ = first;
    // Still 5, not 10: the second player's request did not touch the first player's balance.
    EXPECT_EQ(balanceOf("GEMS"), 5);
}

TEST_P(EconomyTest, ConcurrentChangesAreNeitherLostNorDoubled) {
    ApiSettings api;
    // The test sends 8 x 10 x 2 = 160 changes in quick succession, so the rate limit is raised far
    // enough not to refuse any of them.
    api.ratePerSecond = 1e6;
    api.burst = 1e6;
    start(api);
    signIn();
    constexpr int kThreads = 8;
    constexpr int kEach = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs. The
        // threads share token_ but only read it.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Each change is sent twice with its key, as a client retrying a lost answer.
                const std::string key = "key-" + std::to_string(t) + "-" + std::to_string(i) + "-padding-xx";
                change("SUMMONTICKETS", "increment", 1, key);
                change("SUMMONTICKETS", "increment", 1, key);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // The replies are not checked inside the threads, so a lost or doubled change shows up only
    // here, as a total other than 80.
    EXPECT_EQ(balanceOf("SUMMONTICKETS"), kThreads * kEach);
}

TEST_P(EconomyTest, InventoryItemsAddUpdateAndDelete) {
    signIn();
    json cat = {{"definitionId", "AVAILABLECAT"}, {"playerItemId", "cat-1"}, {"instanceData", {{"level", "1"}}}};
    Reply added = call("POST", "/v1/inventory", cat, token_);
    EXPECT_EQ(added.status, 201);
    EXPECT_EQ(added.body["version"], 1);
    EXPECT_EQ(added.body["instanceData"]["level"], "1");

    struct Case {
        const char* name;
        json body;
        int status;
        const char* code;
    };
    // The first row needs cat-1 from the add above. The refused rows for cat-2 differ only in
    // their data: a number where a text belongs, and a text that is too long.
    const Case refusals[] = {
        {"same id", cat, 409, "AlreadyExists"},
        {"unknown definition", {{"definitionId", "DOG"}, {"playerItemId", "dog-1"}}, 400, "InvalidArgument"},
        {"bad id", {{"definitionId", "AVAILABLECAT"}, {"playerItemId", "cat/1"}}, 400, "InvalidArgument"},
        {"id too long", {{"definitionId", "AVAILABLECAT"}, {"playerItemId", std::string(65, 'a')}}, 400, "InvalidArgument"},
        {"data not texts", {{"definitionId", "AVAILABLECAT"}, {"playerItemId", "cat-2"}, {"instanceData", {{"level", 1}}}}, 400,
         "InvalidArgument"},
        {"data too large",
         {{"definitionId", "AVAILABLECAT"}, {"playerItemId", "cat-2"}, {"instanceData", {{"notes", std::string(17000, 'x')}}}},
         409, "LimitExceeded"},
    };
    for (const auto& c : refusals) {
        Reply reply = call("POST", "/v1/inventory", c.body, token_);
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_EQ(reply.errorCode(), c.code) << c.name;
    }

    // The version sent is the one the client last saw. It matches, so the write goes through and
    // the item moves to 2. The body carries no definitionId, yet the reply has it, so an update
    // leaves it alone.
    Reply updated = call("PUT", "/v1/inventory/cat-1", {{"instanceData", {{"level", "2"}}}, {"version", 1}}, token_);
    EXPECT_EQ(updated.status, 200);
    EXPECT_EQ(updated.body["version"], 2);
    EXPECT_EQ(updated.body["definitionId"], "AVAILABLECAT");
    // No version: the write overwrites whatever is there.
    EXPECT_EQ(call("PUT", "/v1/inventory/cat-1", {{"instanceData", {{"level", "3"}}}}, token_).body["version"], 3);
    EXPECT_EQ(call("PUT", "/v1/inventory/cat-9", {{"instanceData", json::object()}}, token_).errorCode(), "NotFound");
    EXPECT_EQ(call("DELETE", "/v1/inventory/cat-9", {}, token_).errorCode(), "NotFound");
    EXPECT_EQ(call("DELETE", "/v1/inventory/cat-1", {}, token_).status, 200);
    // Deleting again is an error, not a silent success, so a client can tell that the item was
    // already gone.
    EXPECT_EQ(call("DELETE", "/v1/inventory/cat-1", {}, token_).errorCode(), "NotFound");
}

TEST_P(EconomyTest, AStaleVersionIsRefusedAndChangesNothing) {
    signIn();
    call("POST", "/v1/inventory", {{"definitionId", "AVAILABLEGIFT"}, {"playerItemId", "gift"}, {"instanceData", {{"count", "1"}}}},
         token_);
    // Two devices read version 1; the second to write loses.
    EXPECT_EQ(call("PUT", "/v1/inventory/gift", {{"instanceData", {{"count", "2"}}}, {"version", 1}}, token_).status, 200);
    Reply lost = call("PUT", "/v1/inventory/gift", {{"instanceData", {{"count", "5"}}}, {"version", 1}}, token_);
    EXPECT_EQ(lost.status, 412);
    EXPECT_EQ(lost.errorCode(), "Conflict");
    // A DELETE gives its expected version in the query string. The item is at 2 after the first
    // PUT, so 1 is stale here as well.
    EXPECT_EQ(call("DELETE", "/v1/inventory/gift?version=1", {}, token_).status, 412);
    Reply page = call("POST", "/v1/inventory/query", json::object(), token_);
    ASSERT_EQ(page.body["items"].size(), 1u);
    // The count is "2" from the first writer, not "5" from the refused one.
    EXPECT_EQ(page.body["items"][0]["instanceData"]["count"], "2");
    EXPECT_EQ(page.body["items"][0]["version"], 2);
    EXPECT_EQ(call("DELETE", "/v1/inventory/gift?version=2", {}, token_).status, 200);
}

TEST_P(EconomyTest, AnIdempotentAddMakesOneItem) {
    signIn();
    const httplib::Headers key = {{"Idempotency-Key", "add-cat-0123456789abc"}};
    json cat = {{"definitionId", "AVAILABLECAT"}, {"playerItemId", "cat-1"}};
    Reply first = call("POST", "/v1/inventory", cat, token_, key);
    Reply again = call("POST", "/v1/inventory", cat, token_, key);
    EXPECT_EQ(first.status, 201);
    EXPECT_EQ(again.status, 201);
    EXPECT_EQ(again.body, first.body);
    // The same body without the key counts as a new request and meets the existing item. The
    // second 201 above therefore came from the kept answer and not from another add.
    EXPECT_EQ(call("POST", "/v1/inventory", cat, token_).errorCode(), "AlreadyExists");
}

TEST_P(EconomyTest, TheSameAddSentAtOnceFromManyThreadsMakesOneItemAndOneAnswer) {
    ApiSettings api;
    api.ratePerSecond = 1e6;
    api.burst = 1e6;
    start(api);
    signIn();
    const httplib::Headers key = {{"Idempotency-Key", "add-at-once-0123456789"}};
    const json cat = {{"definitionId", "AVAILABLECAT"}, {"playerItemId", "cat-1"}, {"instanceData", {{"level", "1"}}}};
    constexpr int kThreads = 8;
    // Sized before the threads start, so each thread writes its own element and the vector never
    // reallocates; no lock is needed.
    std::vector<Reply> replies(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { replies[t] = call("POST", "/v1/inventory", cat, token_, key); });
    for (auto& thread : threads) thread.join();
    for (const auto& reply : replies) {
        // A thread that loses the race must still get the winner's 201 with the same body, not
        // AlreadyExists, because it sent the same key.
        EXPECT_EQ(reply.status, 201) << reply.body.dump();
        EXPECT_EQ(reply.body, replies[0].body);
    }
    EXPECT_EQ(call("POST", "/v1/inventory/query", json::object(), token_).body["items"].size(), 1u);
}

TEST_P(EconomyTest, InventoryPagesFollowTheOrderItemsWereAdded) {
    signIn();
    // Cats and gifts are mixed so that the filter and the cursor have to work together: a page
    // must skip g2 and still carry on after it.
    const char* order[] = {"g1", "c1", "g2", "c2", "c3"};
    for (const char* id : order) {
        const std::string definition = id[0] == 'c' ? "AVAILABLECAT" : "AVAILABLEGIFT";
        ASSERT_EQ(call("POST", "/v1/inventory", {{"definitionId", definition}, {"playerItemId", id}}, token_).status, 201);
    }
    std::vector<std::string> seen;
    json query = {{"definitionIds", {"AVAILABLECAT"}}, {"limit", 2}};
    // With two items a page, c1 and c2 come first, then c3 with hasNext false. The bound of five
    // pages keeps the loop finite even if hasNext never turned false.
    for (int pages = 0; pages < 5; ++pages) {
        Reply page = call("POST", "/v1/inventory/query", query, token_);
        ASSERT_EQ(page.status, 200);
        for (const auto& item : page.body["items"]) seen.push_back(item["playerItemId"]);
        if (!page.body["hasNext"].get<bool>()) break;
        // The cursor is passed back exactly as received; the test does not work it out from item
        // counts.
        query["cursor"] = page.body["nextCursor"];
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"c1", "c2", "c3"}));
    EXPECT_EQ(call("POST", "/v1/inventory/query", json::object(), token_).body["items"].size(), 5u);
    // Each query breaks a single rule: a limit out of range, a negative cursor, a definition list
    // that is not a list of texts, or a limit given as text.
    for (const json& bad : {json{{"limit", 0}}, json{{"limit", 101}}, json{{"cursor", -1}}, json{{"definitionIds", "AVAILABLECAT"}},
                            json{{"definitionIds", {1}}}, json{{"limit", "2"}}}) {
        EXPECT_EQ(call("POST", "/v1/inventory/query", bad, token_).errorCode(), "InvalidArgument") << bad.dump();
    }
}

TEST_P(EconomyTest, NoPlayerReachesAnothersEconomy) {
    signIn();
    const std::string owner = token_;
    change("GEMS", "increment", 50);
    call("POST", "/v1/inventory", {{"definitionId", "AVAILABLECAT"}, {"playerItemId", "cat-1"}, {"instanceData", {{"name", "Mochi"}}}},
         token_);
    signIn();
    EXPECT_EQ(balanceOf("GEMS"), 0);
    EXPECT_EQ(change("GEMS", "decrement", 1).errorCode(), "InsufficientBalance");
    EXPECT_EQ(call("POST", "/v1/inventory/query", json::object(), token_).body["items"].size(), 0u);
    // The answer is NotFound, as for an item that does not exist, so a player cannot learn which
    // ids another player holds.
    EXPECT_EQ(call("PUT", "/v1/inventory/cat-1", {{"instanceData", json::object()}}, token_).errorCode(), "NotFound");
    EXPECT_EQ(call("DELETE", "/v1/inventory/cat-1", {}, token_).errorCode(), "NotFound");
    // The other player's own item of the same id is theirs alone.
    EXPECT_EQ(call("POST", "/v1/inventory", {{"definitionId", "AVAILABLECAT"}, {"playerItemId", "cat-1"}}, token_).status, 201);
    // Back to the first player, whose balance and item must have survived the second player's
    // attempts, including the add under the same id.
    token_ = owner;
    EXPECT_EQ(balanceOf("GEMS"), 50);
    Reply mine = call("POST", "/v1/inventory/query", json::object(), token_);
    ASSERT_EQ(mine.body["items"].size(), 1u);
    EXPECT_EQ(mine.body["items"][0]["instanceData"]["name"], "Mochi");
}

}  // namespace
}  // namespace Vellum::Server::Testing
