#include "ServerFixture.hpp"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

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

// A chunked body states no length: it is refused from its headers, before any of it is read
// (so it cannot grow the server's memory past the limit, however long it goes on).
TEST_P(LimitsTest, AChunkedBodyIsRefusedBeforeItIsRead) {
    start();
    int port = 0;
    {
        Reply health = call("GET", "/v1/health");  // the port the fixture serves on, from a first call
        ASSERT_EQ(health.status, 200);
        port = this->port();
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // The headers and a first chunk of what would be a 300 KiB body.
    const std::string start =
        "POST /v1/auth/anonymous HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n"
        "Transfer-Encoding: chunked\r\n\r\n4000\r\n" + std::string(0x4000, ' ') + "\r\n";
    ASSERT_EQ(::send(fd, start.data(), start.size(), MSG_NOSIGNAL), static_cast<ssize_t>(start.size()));
    std::string answer;
    char buffer[4096];
    for (ssize_t got; answer.find("\r\n\r\n") == std::string::npos && (got = ::recv(fd, buffer, sizeof(buffer), 0)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
    EXPECT_EQ(call("GET", "/v1/health").status, 200);  // and the server goes on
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

// A made-up token per request buys no fresh bucket: it is limited by its address, as a
// request without one.
TEST_P(LimitsTest, MadeUpTokensAreLimitedByTheirAddress) {
    ApiSettings api;
    api.ratePerSecond = 0.01;
    api.burst = 5;
    api.signInsPerAddressPerMinute = 3;
    start(api);
    int answered = 0;
    for (int i = 0; i < 20; ++i) {
        const std::string madeUp = std::string(63, 'a') + static_cast<char>('a' + i % 26) + std::to_string(i);
        if (call("GET", "/v1/cloud/keys", {}, madeUp).status != 429) ++answered;
    }
    EXPECT_EQ(answered, 5);  // the address's burst, then 429 whatever the token
}

// Sign-ins that make players or try transfer codes have limits of their own, per address and
// (new players) for the whole server.
TEST_P(LimitsTest, SignUpsAndTransferCodeGuessesHaveStricterLimits) {
    ApiSettings signups;
    signups.signInsPerAddressPerMinute = 3;
    start(signups);
    int made = 0;
    for (int i = 0; i < 6; ++i) {
        Reply reply = call("POST", "/v1/auth/anonymous", {{"environment", "testers"}});
        if (reply.status == 200) {
            ++made;
        } else {
            EXPECT_EQ(reply.status, 429);
            EXPECT_FALSE(reply.retryAfter.empty());
        }
    }
    EXPECT_EQ(made, 3);
    // A made-up bearer token on each sign-up buys no fresh allowance.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(call("POST", "/v1/auth/anonymous", {{"environment", "testers"}}, std::string(60, 'a') + std::to_string(i)).status,
                  429);
    }
    // Transfer-code guesses count against the same per-address sign-ins.
    EXPECT_EQ(call("POST", "/v1/auth/transfer", {{"environment", "testers"}, {"code", "ABCD-EFGH-JKLM"}}).status, 429);
}

TEST_P(LimitsTest, TheWholeServerMakesAtMostItsNewPlayersAMinute) {
    ApiSettings server;
    server.signupsPerMinute = 2;
    start(server);
    EXPECT_EQ(call("POST", "/v1/auth/anonymous", {{"environment", "testers"}}).status, 200);
    EXPECT_EQ(call("POST", "/v1/auth/anonymous", {{"environment", "testers"}}).status, 200);
    EXPECT_EQ(call("POST", "/v1/auth/anonymous", {{"environment", "testers"}}).status, 429);
}

}  // namespace
}  // namespace Vellum::Server::Testing
