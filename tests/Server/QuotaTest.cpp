// What one player may keep, and the purge of anonymous players who never came back.
#include "ServerFixture.hpp"

#include <string>

namespace Vellum::Server::Testing {
namespace {

using nlohmann::json;

class QuotaTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;  // no PostgreSQL for its cases
        StoreSettings settings;
        settings.quotas.cloudKeys = 3;
        settings.quotas.cloudBytes = 1000;
        settings.quotas.items = 3;
        settings.quotas.itemBytes = 1000;
        start({}, settings);
        token_ = signUp()["accessToken"];
    }

    Reply save(const std::string& key, std::size_t bytes) {
        return call("POST", "/v1/cloud/save", {{"values", {{key, std::string(bytes, 'x')}}}}, token_);
    }
    Reply addItem(const std::string& id, std::size_t bytes) {
        return call("POST", "/v1/inventory",
                    {{"definitionId", "AVAILABLEGIFT"}, {"playerItemId", id}, {"instanceData", {{"note", std::string(bytes, 'x')}}}},
                    token_);
    }
    Reply operation(const json& changes) { return call("POST", "/v1/operations", {{"changes", changes}}, token_); }
    std::size_t keyCount() { return call("GET", "/v1/cloud/keys", {}, token_).body["keys"].size(); }
    std::size_t itemCount() { return call("POST", "/v1/inventory/query", {{"limit", 100}}, token_).body["items"].size(); }

    static void expectQuotaRefusal(const Reply& reply) {
        EXPECT_EQ(reply.status, 409) << reply.body.dump();
        EXPECT_EQ(reply.errorCode(), "LimitExceeded");
        EXPECT_EQ(reply.body["error"]["subject"], "quota");
    }

    std::string token_;
};
VELLUM_SERVER_TEST_SUITE(QuotaTest);

TEST_P(QuotaTest, WritesPastAPlayersQuotaAreRefusedAndChangeNothing) {
    // Cloud store: three keys of 300 bytes fit; a fourth key, or a value growing past the bytes, do not.
    for (const char* key : {"a", "b", "c"}) ASSERT_EQ(save(key, 300).status, 200);
    expectQuotaRefusal(save("d", 10));
    expectQuotaRefusal(save("a", 400));
    EXPECT_EQ(keyCount(), 3u);
    EXPECT_EQ(save("a", 290).status, 200);  // smaller again: fine

    // Inventory: the same for items and their instance data.
    for (const char* id : {"i1", "i2"}) ASSERT_EQ(addItem(id, 300).status, 201);
    expectQuotaRefusal(addItem("i3", 500));
    ASSERT_EQ(addItem("i3", 100).status, 201);
    expectQuotaRefusal(addItem("i4", 1));
    expectQuotaRefusal(call("PUT", "/v1/inventory/i3", {{"instanceData", {{"note", std::string(600, 'x')}}}}, token_));
    EXPECT_EQ(itemCount(), 3u);

    // An operation that would pass a quota is refused whole: its grant is not kept either.
    ASSERT_EQ(operation(json::array({{{"kind", "increment"}, {"currencyId", "COOKIES"}, {"amount", 5}}})).status, 200);
    expectQuotaRefusal(operation(json::array({
        {{"kind", "decrement"}, {"currencyId", "COOKIES"}, {"amount", 5}},
        {{"kind", "addItem"}, {"definitionId", "AVAILABLECAT"}, {"playerItemId", "cat"}},
    })));
    Reply balances = call("GET", "/v1/balances?limit=100", {}, token_);
    for (const auto& entry : balances.body["balances"]) {
        if (entry["currencyId"] == "COOKIES") {
            EXPECT_EQ(entry["balance"], 5);
        }
    }
    EXPECT_EQ(itemCount(), 3u);
    // Another player has a quota of their own.
    token_ = signUp()["accessToken"];
    EXPECT_EQ(save("d", 300).status, 200);
}

TEST_P(QuotaTest, PurgingRemovesOnlyAnonymousPlayersNotSeenForTheDays) {
    const json gone = signUp();
    ASSERT_EQ(call("POST", "/v1/cloud/save", {{"values", {{"k", "v"}}}}, gone["accessToken"]).status, 200);
    const std::string goneCode = call("POST", "/v1/transfer-codes", json::object(), gone["accessToken"]).body["code"];
    const json refreshed = signUp();
    const json social = call("POST", "/v1/auth/social", {{"environment", "testers"}, {"socialToken", "social-1"}}).body;
    const std::int64_t base = store().pool().single("SELECT count(*) FROM players")[0].integer(0);

    advanceClock(20 * 24 * 3600);
    Reply again = call("POST", "/v1/auth/refresh", {{"environment", "testers"}, {"refreshToken", refreshed["refreshToken"]}});
    ASSERT_EQ(again.status, 200) << again.body.dump();
    advanceClock(11 * 24 * 3600);

    EXPECT_EQ(store().purgeInactive(30), 2);  // `gone` and the fixture's own player (31 days each)
    EXPECT_EQ(store().purgeInactive(30), 0);
    EXPECT_EQ(call("POST", "/v1/auth/transfer", {{"environment", "testers"}, {"code", goneCode}}).status, 404);
    const std::string goneId = gone["playerId"];
    for (const char* table : {"cloud_data", "sessions", "transfer_codes", "balances"}) {
        const std::string sql = std::string("SELECT count(*) FROM ") + table + " WHERE player_id = $1";
        EXPECT_EQ(store().pool().single(sql, {goneId})[0].integer(0), 0) << table;
    }
    // The player who refreshed 11 days ago, and the social one, stay.
    EXPECT_EQ(call("POST", "/v1/auth/refresh", {{"environment", "testers"}, {"refreshToken", again.body["refreshToken"]}}).status,
              200);
    EXPECT_EQ(call("POST", "/v1/auth/social", {{"environment", "testers"}, {"socialToken", "social-1"}}).body["playerId"],
              social["playerId"]);
    EXPECT_EQ(store().pool().single("SELECT count(*) FROM players")[0].integer(0), base - 2);
}

}  // namespace
}  // namespace Vellum::Server::Testing
