/*
 * Drives the sign-in calls through the server fixture and checks what a session may do from
 * sign-up to its end. The usual path is a sign-up or social sign-in that yields a player id, an
 * access token and a refresh token, then a data call (mostly the cloud key list) used as a probe:
 * 200 means the access token is live, 401 that it has ended. Refreshes replace both tokens, and
 * transfer codes open a further session for the same player. Expiry is tested by moving the
 * fixture's clock, so the order of calls and clock steps inside a test is part of what it checks.
 */
#include "ServerFixture.hpp"

#include "Platform/Log.hpp"

#include <regex>

namespace Vellum::Server::Testing {
namespace {

using nlohmann::json;

// TEST_P takes the fixture class as the suite's name, so the empty subclass gives these tests a
// suite of their own.
class AuthTest : public ServerTest {};
VELLUM_SERVER_TEST_SUITE(AuthTest);

// Used with regex_match, which must cover the whole string: 64 lower-case hex digits, the length
// of 32 bytes written in hex. A token of 65 digits or with a capital fails.
const std::regex kToken("[0-9a-f]{64}");

TEST_P(AuthTest, SessionsAreRandomAndStoredOnlyAsHashes) {
    json first = signUp();
    json second = signUp();
    EXPECT_NE(first["playerId"], second["playerId"]);
    for (const json& session : {first, second}) {
        EXPECT_TRUE(std::regex_match(session["accessToken"].get<std::string>(), kToken));
        EXPECT_TRUE(std::regex_match(session["refreshToken"].get<std::string>(), kToken));
        EXPECT_EQ(session["expiresIn"], 3600);
    }
    // No reply shows the stored columns, so the table is read directly through the store's pool.
    const auto rows = store().pool().transaction([](SqlConnection& db) {
        return db.exec("SELECT access_hash, refresh_hash FROM sessions");
    });
    // Has to stop the test: with no rows the loops below would pass without comparing anything.
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
        // The SELECT has no ORDER BY, so a row can't be matched to its sign-up by position; both
        // sessions are compared with both rows.
        for (const json& session : {first, second}) {
            EXPECT_NE(row.text(0), session["accessToken"].get<std::string>());
            EXPECT_NE(row.text(1), session["refreshToken"].get<std::string>());
        }
    }
}

TEST_P(AuthTest, RefreshRotatesTheTokensAndTheOldOnesStopWorking) {
    json session = signUp();
    Reply refreshed = call("POST", "/v1/auth/refresh", {{"environment", "testers"}, {"refreshToken", session["refreshToken"]}});
    ASSERT_EQ(refreshed.status, 200);
    EXPECT_EQ(refreshed.body["playerId"], session["playerId"]);
    EXPECT_NE(refreshed.body["accessToken"], session["accessToken"]);
    EXPECT_NE(refreshed.body["refreshToken"], session["refreshToken"]);
    // The old access token ends with the refresh itself, long before its 3600 seconds are over.
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, session["accessToken"]).status, 401);

    // Refreshing with the new refresh token ends the old one.
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, refreshed.body["accessToken"]).status, 200);
    // A second rotation, from the tokens the first one gave, shows that the chain can go on and
    // not just start.
    Reply next = call("POST", "/v1/auth/refresh", {{"environment", "testers"}, {"refreshToken", refreshed.body["refreshToken"]}});
    ASSERT_EQ(next.status, 200);
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, next.body["accessToken"]).status, 200);
}

// A refresh token that was replaced can only come back copied (the owner's client keeps the
// new one): whoever refreshed first, the session ends for both, and the owner's transfer code
// still reaches the player.
TEST_P(AuthTest, AReplacedRefreshTokenUsedAgainEndsTheWholeSession) {
    json session = signUp();
    // Made while the session still lives, since asking for a code needs a valid access token and
    // this session is about to end.
    const std::string code = call("POST", "/v1/transfer-codes", json::object(), session["accessToken"]).body["code"];
    // Opened before the refreshes, so that the error written at the second use is among the
    // captured lines.
    Platform::LogCapture log;
    const json stolen = {{"environment", "testers"}, {"refreshToken", session["refreshToken"]}};
    Reply thief = call("POST", "/v1/auth/refresh", stolen);  // the copy is used first
    ASSERT_EQ(thief.status, 200);
    // This use of the new access token is what sets the case apart from
    // ARefreshWhoseAnswerWasLostCanBeSentAgain. There the same token is also sent twice, but
    // nothing has used the first answer's tokens in between, and the second refresh gets 200
    // instead of 401.
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, thief.body["accessToken"]).status, 200);

    Reply owner = call("POST", "/v1/auth/refresh", stolen);
    EXPECT_EQ(owner.status, 401);
    EXPECT_EQ(owner.errorCode(), "NotSignedIn");
    // The tokens handed to the first caller end as well, both the access token here and the
    // refresh token in the next check.
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, thief.body["accessToken"]).status, 401);
    EXPECT_EQ(call("POST", "/v1/auth/refresh", {{"environment", "testers"}, {"refreshToken", thief.body["refreshToken"]}}).status,
              401);
    const std::string player = session["playerId"];
    EXPECT_TRUE(log.containsError("a refresh token of player " + player + " that had been replaced was used again"));
    // The log has to name the player but not the token that was sent.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find(session["refreshToken"].get<std::string>()), std::string::npos) << line.text;
    }

    // Transfer takes only an environment and a code, no access token, so it works after the
    // session has ended.
    Reply back = call("POST", "/v1/auth/transfer", {{"environment", "testers"}, {"code", code}});
    ASSERT_EQ(back.status, 200) << back.body.dump();
    EXPECT_EQ(back.body["playerId"], session["playerId"]);
}

TEST_P(AuthTest, ARefreshWhoseAnswerWasLostCanBeSentAgain) {
    json session = signUp();
    // Uses the original access token before the refresh: use of the old session must not count
    // against a retry, only use of the tokens that replaced it.
    call("GET", "/v1/balances", {}, session["accessToken"]);
    const json refresh = {{"environment", "testers"}, {"refreshToken", session["refreshToken"]}};
    Reply lost = call("POST", "/v1/auth/refresh", refresh);  // the client never saw this answer
    ASSERT_EQ(lost.status, 200);
    // Sends the identical body again. The answer carries new tokens for the same player, and the
    // checks below show that these replace the lost ones.
    Reply retried = call("POST", "/v1/auth/refresh", refresh);
    ASSERT_EQ(retried.status, 200);
    EXPECT_EQ(retried.body["playerId"], session["playerId"]);
    // The lost answer's tokens end; the retried one's work.
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, lost.body["accessToken"]).status, 401);
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, retried.body["accessToken"]).status, 200);
    Reply next = call("POST", "/v1/auth/refresh", {{"environment", "testers"}, {"refreshToken", retried.body["refreshToken"]}});
    EXPECT_EQ(next.status, 200);
}

TEST_P(AuthTest, TokensExpire) {
    json session = signUp();
    // The limit is inclusive for access tokens: 3600 seconds after sign-up the call still passes,
    // and at 3601 it is refused.
    advanceClock(3600);  // through its last second
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, session["accessToken"]).status, 200);
    advanceClock(1);
    Reply expired = call("GET", "/v1/cloud/keys", {}, session["accessToken"]);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.errorCode(), "NotSignedIn");

    // The refresh token outlives it, for 30 days.
    Reply refreshed = call("POST", "/v1/auth/refresh", {{"environment", "testers"}, {"refreshToken", session["refreshToken"]}});
    ASSERT_EQ(refreshed.status, 200);
    // Moves 2,592,000 seconds on from the refresh just made. Unlike the access token at its limit,
    // a refresh token is already refused when exactly its full life has passed.
    advanceClock(30 * 24 * 3600);
    EXPECT_EQ(call("POST", "/v1/auth/refresh", {{"environment", "testers"}, {"refreshToken", refreshed.body["refreshToken"]}}).status,
              401);
}

// Input of the wrong form gets 400 InvalidArgument, while a well-formed refresh token that fits no
// session of that environment gets 401 NotSignedIn. Access and refresh tokens look alike, so one
// case checks that they can't stand in for each other.
TEST_P(AuthTest, RefusedSessionsAndTokens) {
    json session = signUp();
    struct Case {
        // Printed when a check fails, because all rows share the same two expectations and the
        // line number would not tell them apart.
        const char* name;
        std::string path;
        json body;
        int status;
        const char* code;
    };
    const Case cases[] = {
        {"bad environment", "/v1/auth/anonymous", {{"environment", "no spaces"}}, 400, "InvalidArgument"},
        {"empty environment", "/v1/auth/anonymous", {{"environment", ""}}, 400, "InvalidArgument"},
        {"no environment", "/v1/auth/anonymous", json::object(), 400, "InvalidArgument"},
        {"refresh in another environment", "/v1/auth/refresh",
         {{"environment", "players"}, {"refreshToken", session["refreshToken"]}}, 401, "NotSignedIn"},
        {"unknown refresh token", "/v1/auth/refresh", {{"environment", "testers"}, {"refreshToken", std::string(64, 'a')}}, 401,
         "NotSignedIn"},
        {"access token as refresh token", "/v1/auth/refresh",
         {{"environment", "testers"}, {"refreshToken", session["accessToken"]}}, 401, "NotSignedIn"},
        {"empty social token", "/v1/auth/social", {{"environment", "testers"}, {"socialToken", ""}}, 400, "InvalidArgument"},
        {"social token with blanks", "/v1/auth/social", {{"environment", "testers"}, {"socialToken", "a b"}}, 400,
         "InvalidArgument"},
    };
    // The rows run in order against one session, whose refresh token has to survive them for the
    // last check of the test.
    for (const auto& c : cases) {
        Reply reply = call("POST", c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_EQ(reply.errorCode(), c.code) << c.name;
    }
    // The refused refresh in another environment did not use the token up.
    EXPECT_EQ(call("POST", "/v1/auth/refresh", {{"environment", "testers"}, {"refreshToken", session["refreshToken"]}}).status, 200);
}

TEST_P(AuthTest, EveryDataCallNeedsAValidAccessToken) {
    json session = signUp();
    const std::pair<const char*, const char*> calls[] = {
        {"GET", "/v1/balances"},          {"POST", "/v1/balances/GEMS/increment"}, {"POST", "/v1/inventory/query"},
        {"POST", "/v1/inventory"},        {"PUT", "/v1/inventory/cat"},            {"DELETE", "/v1/inventory/cat"},
        {"GET", "/v1/cloud/keys"},        {"POST", "/v1/cloud/load"},              {"POST", "/v1/cloud/save"},
        {"POST", "/v1/transfer-codes"},   {"POST", "/v1/auth/sign-out"},
    };
    for (const auto& [method, path] : calls) {
        // Three ways to lack access: an empty token, a token of the right shape that was not
        // issued here, and a real refresh token in the access token's place.
        for (const std::string& token : {std::string(), std::string(64, '0'), session["refreshToken"].get<std::string>()}) {
            // The same small body goes to each path, whether or not it suits the call. The answer
            // must still be 401, so the token has to be judged before the body.
            Reply reply = call(method, path, {{"amount", 1}}, token);
            EXPECT_EQ(reply.status, 401) << method << " " << path;
            EXPECT_EQ(reply.errorCode(), "NotSignedIn") << method << " " << path;
        }
    }
}

TEST_P(AuthTest, SignOutEndsOnlyThatSession) {
    json session = signUp();
    // Same session with new tokens, so the sign-out below is tried on a session that has already
    // been refreshed.
    Reply other = call("POST", "/v1/auth/refresh", {{"environment", "testers"}, {"refreshToken", session["refreshToken"]}});
    json social = call("POST", "/v1/auth/social", {{"environment", "testers"}, {"socialToken", "social-1"}}).body;
    EXPECT_EQ(call("POST", "/v1/auth/sign-out", {}, other.body["accessToken"]).status, 200);
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, other.body["accessToken"]).status, 401);
    // The refresh token must end too, or the client could bring the session back after signing
    // out.
    EXPECT_EQ(call("POST", "/v1/auth/refresh", {{"environment", "testers"}, {"refreshToken", other.body["refreshToken"]}}).status, 401);
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, social["accessToken"]).status, 200);
}

TEST_P(AuthTest, ASocialTokenAlwaysReachesItsOnePlayer) {
    json first = call("POST", "/v1/auth/social", {{"environment", "testers"}, {"socialToken", "friend-token"}}).body;
    json again = call("POST", "/v1/auth/social", {{"environment", "testers"}, {"socialToken", "friend-token"}}).body;
    json other = call("POST", "/v1/auth/social", {{"environment", "testers"}, {"socialToken", "someone-else"}}).body;
    // The player belongs to the pair of environment and social token: the same text in another
    // environment leads to a different player.
    json elsewhere = call("POST", "/v1/auth/social", {{"environment", "players"}, {"socialToken", "friend-token"}}).body;
    EXPECT_EQ(first["playerId"], again["playerId"]);
    EXPECT_NE(first["playerId"], other["playerId"]);
    EXPECT_NE(first["playerId"], elsewhere["playerId"]);
    // Both sessions of the player work: a second device does not sign the first out.
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, first["accessToken"]).status, 200);
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, again["accessToken"]).status, 200);
}

TEST_P(AuthTest, ATransferCodeMovesThePlayerOnceWithinADay) {
    json session = signUp();
    // The 7 GEMS mark the player, so that the balance read after the transfer shows the data came
    // along and not just the id.
    ASSERT_EQ(call("POST", "/v1/balances/GEMS/increment", {{"amount", 7}}, session["accessToken"]).status, 200);
    Reply made = call("POST", "/v1/transfer-codes", {}, session["accessToken"]);
    ASSERT_EQ(made.status, 200);
    const std::string code = made.body["code"];
    EXPECT_TRUE(std::regex_match(code, std::regex("[A-HJ-NP-Z2-9]{4}-[A-HJ-NP-Z2-9]{4}-[A-HJ-NP-Z2-9]{4}"))) << code;
    // An exact comparison, which holds only while the fixture's clock does not move between the
    // call and this line.
    EXPECT_EQ(made.body["expiresAt"], now() + 24 * 3600);

    // Typed without dashes and in lower case.
    std::string typed;
    // Turns a code such as ABCD-EFGH-JKLM into abcdefghjklm. The cast to unsigned char is needed
    // because tolower is undefined for negative char values.
    for (char c : code) {
        if (c != '-') typed.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    Reply moved = call("POST", "/v1/auth/transfer", {{"environment", "testers"}, {"code", typed}});
    ASSERT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body["playerId"], session["playerId"]);
    Reply balances = call("GET", "/v1/balances?limit=5", {}, moved.body["accessToken"]);
    // The currency is picked by position, so GEMS has to stay the third entry of the list.
    EXPECT_EQ(balances.body["balances"][2]["balance"], 7);
    // The first device carries on.
    EXPECT_EQ(call("GET", "/v1/cloud/keys", {}, session["accessToken"]).status, 200);

    // The dashed spelling is refused after the typed one was used: both are the same code, and it
    // works once.
    Reply reused = call("POST", "/v1/auth/transfer", {{"environment", "testers"}, {"code", code}});
    EXPECT_EQ(reused.status, 404);
    EXPECT_EQ(reused.errorCode(), "NotFound");
}

TEST_P(AuthTest, TransferCodesThatNoLongerWork) {
    json session = signUp();
    const std::string expired = call("POST", "/v1/transfer-codes", {}, session["accessToken"]).body["code"];
    // Exactly one day is already too late for a code; its last valid second is the one before.
    advanceClock(24 * 3600);
    EXPECT_EQ(call("POST", "/v1/auth/transfer", {{"environment", "testers"}, {"code", expired}}).status, 404);

    // The day that passed also ended the access token, but not the refresh token, so a refresh is
    // needed before new codes can be made.
    json fresh = call("POST", "/v1/auth/refresh", {{"environment", "testers"}, {"refreshToken", session["refreshToken"]}}).body;
    const std::string earlier = call("POST", "/v1/transfer-codes", {}, fresh["accessToken"]).body["code"];
    const std::string later = call("POST", "/v1/transfer-codes", {}, fresh["accessToken"]).body["code"];
    // Making the later code ended the earlier one, though neither had been used.
    EXPECT_EQ(call("POST", "/v1/auth/transfer", {{"environment", "testers"}, {"code", earlier}}).status, 404);
    // Must come before the successful transfer: it shows that a try in the wrong environment is
    // refused and leaves the code usable.
    EXPECT_EQ(call("POST", "/v1/auth/transfer", {{"environment", "players"}, {"code", later}}).status, 404);
    EXPECT_EQ(call("POST", "/v1/auth/transfer", {{"environment", "testers"}, {"code", later}}).status, 200);

    // Wrong in form, hence 400 and not the 404 of a code that isn't found: empty, too short, a 1
    // that is outside the alphabet, and 13 characters instead of 12.
    for (const char* malformed : {"", "ABCD", "ABCD-EFGH-JKL1", "ABCD-EFGH-JKLMN"}) {
        Reply reply = call("POST", "/v1/auth/transfer", {{"environment", "testers"}, {"code", malformed}});
        EXPECT_EQ(reply.status, 400) << malformed;
        EXPECT_EQ(reply.errorCode(), "InvalidArgument") << malformed;
    }
}

TEST_P(AuthTest, NoSecretReachesTheLog) {
    Platform::LogCapture log;
    json session = signUp();
    json social = call("POST", "/v1/auth/social", {{"environment", "testers"}, {"socialToken", "secret-social-token"}}).body;
    const std::string code = call("POST", "/v1/transfer-codes", {}, session["accessToken"]).body["code"];
    call("POST", "/v1/auth/transfer", {{"environment", "testers"}, {"code", code}});
    // Sent again so that the refusal of a spent code is logged, if it is, while the capture is
    // open. The repeated refresh below does the same for a token already replaced.
    call("POST", "/v1/auth/transfer", {{"environment", "testers"}, {"code", code}});
    call("POST", "/v1/auth/refresh", {{"environment", "testers"}, {"refreshToken", session["refreshToken"]}});
    call("POST", "/v1/auth/refresh", {{"environment", "testers"}, {"refreshToken", session["refreshToken"]}});
    // The code without dashes is searched for as well, since a log line holding that form would
    // not contain the dashed text.
    std::string compact = code;
    compact.erase(std::remove(compact.begin(), compact.end(), '-'), compact.end());
    const std::string secrets[] = {session["accessToken"], session["refreshToken"], social["accessToken"],
                                   "secret-social-token", code, compact};
    for (const auto& line : log.lines()) {
        for (const auto& secret : secrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
}

}  // namespace
}  // namespace Vellum::Server::Testing
