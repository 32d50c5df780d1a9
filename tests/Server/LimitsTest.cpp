/*
 * Checks that the HTTP layer turns away requests that are too large, too frequent or malformed,
 * and that it goes on answering afterwards. Requests go through the fixture's call() and
 * callRaw(), and every test runs once for each store kind. The first request starts the server
 * with default settings, so a test that needs other limits has to call start() before anything
 * else. Refusals are judged by both the HTTP status and the error code in the JSON body.
 */
#include "ServerFixture.hpp"

namespace Vellum::Server::Testing {
namespace {

using nlohmann::json;

// Adds nothing to the fixture; it gives these tests a suite name of their own to instantiate over
// the stores.
class LimitsTest : public ServerTest {};
VELLUM_SERVER_TEST_SUITE(LimitsTest);

TEST_P(LimitsTest, ABodyOver256KiBIsRefusedAndNothingIsStored) {
    const std::string token = signUp()["accessToken"];
    // Seven values of 40000 characters make 280000 bytes, above the limit of 256 * 1024 = 262144.
    // The limit is passed by the body as a whole, with each single value smaller than those
    // accepted further down.
    json big = {{"values", {{"a", std::string(40000, 'x')}, {"b", std::string(40000, 'x')}, {"c", std::string(40000, 'x')},
                                  {"d", std::string(40000, 'x')}, {"e", std::string(40000, 'x')}, {"f", std::string(40000, 'x')},
                                  {"g", std::string(40000, 'x')}}}};
    Reply reply = call("POST", "/v1/cloud/save", big, token);
    EXPECT_EQ(reply.status, 413);
    EXPECT_EQ(reply.errorCode(), "LimitExceeded");
    // An empty key list shows that no part of the refused save was written.
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, token).body["keys"], json::array());
    // Just under the limit is read as usual.
    json fits = {{"values", {{"a", std::string(60000, 'x')}, {"b", std::string(60000, 'x')}, {"c", std::string(60000, 'x')},
                                   {"d", std::string(60000, 'x')}}}};
    // Four values of 60000 characters make 240000 bytes plus a little JSON around them, which
    // stays below 262144.
    EXPECT_EQ(call("POST", "/v1/cloud/save", fits, token).status, 200);
}

TEST_P(LimitsTest, ACallerOverItsRateIsToldWhenToComeBack) {
    ApiSettings api;
    api.ratePerSecond = 0.01;  // one request every 100 s after the burst: no refill during the test
    api.burst = 3;
    // Must come before the first signUp(), which would otherwise start the server with the default
    // rate.
    start(api);
    // Sign-ups carry no token, so they are charged to the address and leave both players' own
    // buckets full.
    const std::string first = signUp()["accessToken"];
    const std::string second = signUp()["accessToken"];
    // Uses up the burst of 3; the next request with this token finds the bucket empty.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, first).status, 200);
    Reply limited = call("GET", "/v1/cloud/keys", {}, first);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.errorCode(), "Unavailable");
    // At 0.01 requests per second one whole request takes 1 / 0.01 = 100 seconds to come back. The
    // header is compared as text.
    EXPECT_EQ(limited.retryAfter, "100");
    // Each token has its own bucket; callers without one share their address's (two
    // sign-ups spent two of its three).
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, second).status, 200);
    EXPECT_EQ(call("GET", "/v1/health").status, 200);
    // The health check is not exempt: two sign-ups and one health call used the address's three,
    // so this fourth request is refused.
    EXPECT_EQ(call("GET", "/v1/health").status, 429);
}

TEST_P(LimitsTest, MalformedRequestsAreRefusedNotCrashedOn) {
    // A valid token makes sure the refusals below come from the body and not from missing
    // authorization.
    const std::string token = signUp()["accessToken"];
    const std::pair<const char*, const char*> paths[] = {
        {"POST", "/v1/auth/anonymous"},      {"POST", "/v1/auth/refresh"},   {"POST", "/v1/auth/social"},
        {"POST", "/v1/auth/transfer"},       {"POST", "/v1/balances/GEMS/increment"}, {"POST", "/v1/inventory/query"},
        {"POST", "/v1/inventory"},           {"PUT", "/v1/inventory/cat"},   {"POST", "/v1/cloud/load"},
        {"POST", "/v1/cloud/save"},
    };
    // Not a JSON object at all: refused everywhere.
    const char* bodies[] = {"", "not json", "[1, 2]", "\"text\"", "{\"unterminated\": ", "null", "{\"a\": 1}}"};
    // Ten routes with seven bodies each. callRaw() is needed because call() serializes a JSON
    // value and so could not send broken text. "null" and the array are valid JSON but no object,
    // and the last body has one brace too many.
    for (const auto& [method, path] : paths) {
        for (const char* body : bodies) {
            Reply reply = callRaw(method, path, body, token);
            EXPECT_EQ(reply.status, 400) << method << " " << path << " " << body;
            EXPECT_EQ(reply.errorCode(), "InvalidArgument") << method << " " << path << " " << body;
        }
    }
    // Fields of the wrong type.
    const std::tuple<const char*, const char*, const char*> typed[] = {
        {"POST", "/v1/auth/anonymous", "{\"environment\": 5}"},
        {"POST", "/v1/auth/refresh", "{\"environment\": \"testers\", \"refreshToken\": [1]}"},
        {"POST", "/v1/auth/social", "{\"environment\": \"testers\"}"},
        {"POST", "/v1/auth/transfer", "{\"environment\": \"testers\", \"code\": 123456789012}"},
        {"POST", "/v1/balances/GEMS/increment", "{\"amount\": {}}"},
        {"POST", "/v1/balances/GEMS/increment", "{\"amount\": 1e40}"},
        {"POST", "/v1/balances/GEMS/increment", "{\"amount\": 18446744073709551615}"},
        {"POST", "/v1/inventory/query", "{\"cursor\": \"3\"}"},
        {"POST", "/v1/inventory", "{\"definitionId\": \"AVAILABLECAT\", \"playerItemId\": \"c\", \"instanceData\": [\"a\"]}"},
        {"PUT", "/v1/inventory/cat", "{\"instanceData\": {}, \"version\": true}"},
        {"PUT", "/v1/inventory/cat", "{\"version\": 1}"},
        {"POST", "/v1/cloud/load", "{\"keys\": {\"a\": 1}}"},
        {"POST", "/v1/cloud/save", "{\"values\": []}"},
        {"POST", "/v1/cloud/save", "{\"values\": {\"a\": 1}}"},
        {"POST", "/v1/cloud/save", "{\"values\": {\"a\": \"x\"}, \"versions\": [1]}"},
    };
    // These bodies all parse as objects, so it is a field that gets them refused.
    // 18446744073709551615 is 2^64 - 1, which does not fit a signed 64-bit integer, and 1e40 is
    // larger still.
    for (const auto& [method, path, body] : typed) {
        Reply reply = callRaw(method, path, body, token);
        EXPECT_EQ(reply.status, 400) << method << " " << path << " " << body;
        EXPECT_EQ(reply.errorCode(), "InvalidArgument") << method << " " << path << " " << body;
    }
    EXPECT_EQ(call("GET", "/v1/health").status, 200);
}

}  // namespace
}  // namespace Vellum::Server::Testing
