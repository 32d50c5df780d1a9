/*
 * Checks the per-player key store (save, load, list of keys) and the shared read-only documents.
 * Each test signs up a player first and makes its calls with that player's token through the save
 * and load helpers. A save gives each key it writes the next version number, and a caller may send
 * the versions it last saw, in which case one mismatch refuses the whole save. Tests build on the
 * versions left by their earlier saves, so the order of calls matters.
 */
#include "ServerFixture.hpp"

namespace Vellum::Server::Testing {
namespace {

using nlohmann::json;

class CloudTest : public ServerTest {
protected:
    // Access token of the player that SetUp signs up; the helpers send it, and a test that needs a
    // second player passes another token to call itself.
    std::string token_;
    void SetUp() override {
        ServerTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // sign-up would go on in a test already given up.
        if (IsSkipped()) return;
        token_ = signUp()["accessToken"];
    }
    // With versions left null the field is not sent at all, and the save is unconditional. An
    // object makes it conditional, key by key.
    Reply save(const json& values, const json& versions = nullptr) {
        json body = {{"values", values}};
        if (!versions.is_null()) body["versions"] = versions;
        return call("POST", "/v1/cloud/save", body, token_);
    }
    Reply load(const json& keys) { return call("POST", "/v1/cloud/load", {{"keys", keys}}, token_); }
};
VELLUM_SERVER_TEST_SUITE(CloudTest);

TEST_P(CloudTest, ValuesSaveLoadAndCountTheirVersions) {
    Reply saved = save({{"progress", "level 3"}, {"settings", {{"music", "on"}}}});
    ASSERT_EQ(saved.status, 200);
    EXPECT_EQ(saved.body["versions"], json({{"progress", 1}, {"settings", 1}}));
    // Versions count per key: progress goes from 1 to 2, while settings, not part of this save,
    // stays at 1.
    EXPECT_EQ(save({{"progress", "level 4"}}).body["versions"]["progress"], 2);

    Reply loaded = load({"progress", "settings", "missing"});
    ASSERT_EQ(loaded.status, 200);
    EXPECT_EQ(loaded.body["values"]["progress"], "level 4");
    // A map comes back as its JSON text.
    EXPECT_EQ(json::parse(loaded.body["values"]["settings"].get<std::string>()), json({{"music", "on"}}));
    // A key that doesn't exist is left out of the answer; it does not make the load fail.
    EXPECT_FALSE(loaded.body["values"].contains("missing"));
    EXPECT_EQ(loaded.body["versions"], json({{"progress", 2}, {"settings", 1}}));
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, token_).body["keys"], json({"progress", "settings"}));
}

TEST_P(CloudTest, AStaleVersionRefusesTheWholeSave) {
    save({{"a", "1"}, {"b", "1"}});
    save({{"a", "2"}});
    // At this point a is at version 2 and b at 1. The version sent for b is current, but the stale
    // one for a must keep b from being written too.
    Reply lost = save({{"a", "3"}, {"b", "3"}}, {{"a", 1}, {"b", 1}});
    EXPECT_EQ(lost.status, 412);
    EXPECT_EQ(lost.errorCode(), "Conflict");
    EXPECT_EQ(load({"a", "b"}).body["values"], json({{"a", "2"}, {"b", "1"}}));

    // With the current versions, 2 and 1, the same values go through and both keys move up by one.
    EXPECT_EQ(save({{"a", "3"}, {"b", "3"}}, {{"a", 2}, {"b", 1}}).body["versions"], json({{"a", 3}, {"b", 2}}));
    // Version 0 makes a key only where there is none.
    EXPECT_EQ(save({{"a", "x"}}, {{"a", 0}}).status, 412);
    // The first save of a key gives version 1, so 0 can stand for "not there yet".
    EXPECT_EQ(save({{"new", "x"}}, {{"new", 0}}).body["versions"]["new"], 1);
    // A version for a key that does not exist yet is not current either.
    EXPECT_EQ(save({{"other", "x"}}, {{"other", 4}}).status, 412);
}

TEST_P(CloudTest, TheStoreKeepsItsLimits) {
    // One more than a save may carry; that exactly 100 are accepted is shown by the batches in
    // APlayerKeepsAtMostAThousandKeys.
    json tooMany = json::object();
    for (int i = 0; i < 101; ++i) tooMany["k" + std::to_string(i)] = "v";
    // Holds 101 keys, k0 to k100, despite its name.
    json hundredKeys = json::array();
    for (int i = 0; i < 101; ++i) hundredKeys.push_back("k" + std::to_string(i));
    struct Case {
        const char* name;
        Reply reply;
        const char* code;
    };
    // The requests are sent here, in the order of the rows, while the array is being built; the
    // loop below only compares the replies already received.
    const Case cases[] = {
        {"nothing to save", save(json::object()), "InvalidArgument"},
        {"key with a slash", save({{"a/b", "x"}}), "InvalidArgument"},
        {"empty key", save({{"", "x"}}), "InvalidArgument"},
        {"key too long", save({{std::string(256, 'k'), "x"}}), "InvalidArgument"},
        {"value too large", save({{"big", std::string(64 * 1024 + 1, 'x')}}), "LimitExceeded"},
        {"map not of texts", save({{"m", {{"a", 1}}}}), "InvalidArgument"},
        {"101 keys at once", save(tooMany), "LimitExceeded"},
        {"load 101 keys", load(hundredKeys), "LimitExceeded"},
        {"load a bad key", load({"a b"}), "InvalidArgument"},
        {"version not a number", save({{"a", "x"}}, {{"a", "1"}}), "InvalidArgument"},
        {"version of a key not saved", save({{"a", "x"}}, {{"b", 1}}), "InvalidArgument"},
        // PostgreSQL would keep it cut at the NUL: refused instead, on both stores alike.
        {"text holding U+0000", save({{"nul", std::string("a\0b", 3)}}), "InvalidArgument"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.reply.errorCode(), c.code) << c.name << ": " << c.reply.body.dump();
    // The size limit is inclusive: 65,536 bytes are kept, while the 65,537 in the table were
    // refused.
    EXPECT_EQ(save({{"ok", std::string(64 * 1024, 'x')}}).status, 200);
    // Finding only this key shows that none of the refused saves left anything behind.
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, token_).body["keys"], json({"ok"}));
}

TEST_P(CloudTest, APlayerKeepsAtMostAThousandKeys) {
    for (int batch = 0; batch < 10; ++batch) {
        json values = json::object();
        // Ten batches of 100 fill k0 to k999 without a gap or a repeat; batch 3 with i = 7 gives
        // k307.
        for (int i = 0; i < 100; ++i) values["k" + std::to_string(batch * 100 + i)] = "v";
        ASSERT_EQ(save(values).status, 200);
    }
    Reply over = save({{"one-more", "v"}});
    EXPECT_EQ(over.status, 409);
    EXPECT_EQ(over.errorCode(), "LimitExceeded");
    EXPECT_EQ(save({{"k0", "changed"}}).status, 200);  // rewriting a kept key adds none
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, token_).body["keys"].size(), 1000u);
}

TEST_P(CloudTest, NoPlayerReachesAnothersKeys) {
    save({{"secret", "mine"}});
    const std::string other = signUp()["accessToken"];
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, other).body["keys"], json::array());
    EXPECT_EQ(call("POST", "/v1/cloud/load", {{"keys", {"secret"}}}, other).body["values"], json::object());
    // Version 1, not 2, shows that the second player's key is a new one and not the first
    // player's.
    EXPECT_EQ(call("POST", "/v1/cloud/save", {{"values", {{"secret", "theirs"}}}}, other).body["versions"]["secret"], 1);
    EXPECT_EQ(load({"secret"}).body["values"]["secret"], "mine");
}

TEST_P(CloudTest, DocumentsAreSharedAndReadOnly) {
    // Sent without a token: reading a document needs no sign-in.
    Reply test = call("GET", "/v1/documents/test/testConnect");
    ASSERT_EQ(test.status, 200);
    EXPECT_EQ(test.body["exists"], true);
    EXPECT_EQ(json::parse(test.body["json"].get<std::string>())["connected"], true);
    Reply missing = call("GET", "/v1/documents/test/nothing", {}, token_);
    // A missing document is an ordinary answer with an empty object as its text, not an error.
    EXPECT_EQ(missing.body, json({{"exists", false}, {"json", "{}"}}));
    EXPECT_EQ(call("GET", "/v1/documents/test/" + std::string(1501, 'd')).errorCode(), "InvalidArgument");
    EXPECT_EQ(call("GET", "/v1/documents/test/a%2Fb").status, 404);
}

}  // namespace
}  // namespace Vellum::Server::Testing
