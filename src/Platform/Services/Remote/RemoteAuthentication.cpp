/*
 * Turns the player's sign-in, sign-out and transfer-code requests into jobs for the backend's
 * worker. Each sign-in job sends one unauthorized request and passes the answer to beginSession,
 * which starts the HTTP session and writes the refresh token to disk. The player id then travels
 * through a shared string to a success hook on the main thread, which updates the shared state.
 * That state answers isSignedIn and sessionTokenExists, so the main thread never waits for the
 * token file. Signing out clears the state at once and queues the session's end behind earlier
 * calls.
 */
#include "Platform/Services/Remote/RemoteAuthentication.hpp"

#include "Platform/Services/Embedded/PrivateFiles.hpp"
#include "Platform/Services/Remote/RemoteBackend.hpp"
#include "Platform/Services/SessionTokenFile.hpp"

#include <algorithm>
#include <memory>
#include <system_error>

namespace Vellum::Platform::Remote {

namespace {

constexpr std::size_t kMaxSocialTokenLength = 4096;
constexpr std::size_t kMaxTransferCodeLength = 64;

// Turns a failed write into a thrown ServiceFailure, so a sign-in whose token could not be kept
// fails as a whole.
void cacheToken(const std::filesystem::path& tokenFile, const std::string& token) {
    if (auto error = Embedded::writePrivateFile(tokenFile, token)) {
        throw ServiceFailure(ServiceErrorCode::Unavailable, "cannot cache the session token: " + *error);
    }
}

// Builds the POST shared by the sign-ins. It is marked unauthorized because it is what obtains the
// tokens: no access token goes with it, and a 401 must not set off a refresh. The caller decides
// whether a lost answer allows a second send.
HttpCall signInCall(const std::string& path, nlohmann::json body, bool repeatable) {
    HttpCall call;
    call.method = HttpCall::Method::Post;
    call.path = path;
    call.body = std::move(body);
    call.authorized = false;
    call.repeatable = repeatable;
    return call;
}

// Starts the session the server answered with and caches its refresh token (and every one
// that replaces it while the session lasts).
std::string beginSession(HttpSession& http, const nlohmann::json& answer, const std::filesystem::path& tokenFile) {
    // The session must begin before the file is written, since begin() is what extracts the tokens
    // from the answer.
    const SessionTokens tokens = http.begin(answer);
    try {
        cacheToken(tokenFile, tokens.refreshToken);
    } catch (...) {
        // The task is about to fail and the main thread will record no player, so the worker must
        // not keep a live session either.
        http.end();
        throw;
    }
    // Runs later, whenever a refresh brings a new token, hence the path captured by value. Unlike
    // the first write, a failure here is only logged: the session in memory is still good and the
    // call that triggered the refresh can go on.
    http.persistRefreshWith([tokenFile](const std::string& token) {
        if (auto error = Embedded::writePrivateFile(tokenFile, token)) {
            Log::error("Authentication: cannot cache the renewed session token: " + *error);
        }
    });
    return tokens.playerId;
}

}  // namespace

RemoteAuthentication::RemoteAuthentication(RemoteBackend& backend, std::filesystem::path dataDirectory)
    : backend_(backend), dataDirectory_(std::move(dataDirectory)) {
    std::error_code ec;
    // On an error such as a missing file, file_size returns the largest uintmax_t, which is above
    // 0, so the test of ec is what makes the result false. It has to come second, after the call
    // has set ec. An empty file counts as no token.
    backend_.state().sessionTokenCached = std::filesystem::file_size(tokenPath(), ec) > 0 && !ec;
}

bool RemoteAuthentication::sessionTokenExists() const { return backend_.state().sessionTokenCached; }
bool RemoteAuthentication::isSignedIn() const { return !backend_.state().playerId.empty(); }
std::string RemoteAuthentication::playerId() const { return backend_.state().playerId; }

ServiceTask<void> RemoteAuthentication::signInAnonymously() {
    const auto tokenFile = tokenPath();
    auto shared = backend_.sharedState();
    auto signedIn = std::make_shared<std::string>();  // handed from the worker to the main thread
    return backend_.call<void>(
        CallKind::SignIn, "Authentication: anonymous sign-in", Access::Initialized,
        [=](RemoteContext& context) {
            auto& http = context.http();
            // Read on the worker, in order with the jobs that write or remove the file, so an
            // earlier sign-in or sign-out has already finished with it.
            const auto cached = readCachedSessionToken(tokenFile);
            nlohmann::json answer;
            if (cached) {
                try {
                    // Safe to send again: the cached token lasts until the new tokens are first used.
                    answer = http.send(signInCall(
                        "/v1/auth/refresh", {{"environment", http.environment()}, {"refreshToken", *cached}}, true));
                } catch (const ServiceFailure& failure) {
                    // Only a rejected token is set aside. Any other failure, such as Unavailable,
                    // ends this sign-in but leaves the file in place for a later try.
                    if (failure.error().code != ServiceErrorCode::NotSignedIn) throw;
                    // A token the server does not know (or no longer).
                    setUnknownSessionTokenAside(tokenFile);
                }
            } else {
                answer = http.send(signInCall("/v1/auth/anonymous", {{"environment", http.environment()}}, true));
            }
            *signedIn = beginSession(http, answer, tokenFile);
            // A void task still needs a stored value to count as successful, so the work returns a
            // bool that the hook receives and ignores.
            return true;
        },
        [shared, signedIn](const bool&) {
            shared->playerId = *signedIn;
            shared->sessionTokenCached = true;
            Log::info("Authentication: signed in as player " + *signedIn);
        },
        [shared](const ServiceError& error) {
            // Other errors leave the flag as it was, because the cached token may still be usable.
            if (error.code == ServiceErrorCode::NotFound) shared->sessionTokenCached = false;
        });
}

ServiceTask<void> RemoteAuthentication::signInWithSocialToken(const std::string& accessToken) {
    const auto tokenFile = tokenPath();
    auto shared = backend_.sharedState();
    auto signedIn = std::make_shared<std::string>();
    return backend_.call<void>(
        CallKind::SignIn, "Authentication: social sign-in", Access::Initialized,
        [=](RemoteContext& context) {
            // The lambda's copy capture copies the string behind the reference, so the caller's
            // token may be gone by the time this runs. The check fails the task before any request
            // is sent.
            if (!plausibleToken(accessToken, kMaxSocialTokenLength)) {
                throw ServiceFailure(ServiceErrorCode::InvalidArgument, "the social access token is empty or malformed");
            }
            auto& http = context.http();
            const auto answer = http.send(signInCall(
                "/v1/auth/social", {{"environment", http.environment()}, {"socialToken", accessToken}}, true));
            *signedIn = beginSession(http, answer, tokenFile);
            return true;
        },
        [shared, signedIn](const bool&) {
            shared->playerId = *signedIn;
            shared->sessionTokenCached = true;
            Log::info("Authentication: signed in with the social network as player " + *signedIn);
        });
}

ServiceTask<TransferCode> RemoteAuthentication::createTransferCode() {
    return backend_.call<TransferCode>(
        CallKind::SignIn, "Authentication: transfer code", Access::SignedIn,
        [](RemoteContext& context) {
            HttpCall call;
            call.method = HttpCall::Method::Post;
            call.path = "/v1/transfer-codes";
            call.body = nlohmann::json::object();
            const auto answer = context.http().send(call);
            // Each contains() must come before its operator[], because reading a missing key of a
            // const JSON object is undefined. The checks also keep get() from meeting the wrong
            // type.
            if (!answer.contains("code") || !answer["code"].is_string() || !answer.contains("expiresAt") ||
                !answer["expiresAt"].is_number_integer()) {
                throw ServiceFailure(ServiceErrorCode::Unavailable, "the server's transfer code answer is malformed");
            }
            return TransferCode{answer["code"].get<std::string>(), answer["expiresAt"].get<std::int64_t>()};
        },
        // The code itself is a secret: the log only says one was made.
        [](const TransferCode&) { Log::info("Authentication: a transfer code was made"); });
}

ServiceTask<void> RemoteAuthentication::signInWithTransferCode(const std::string& code) {
    const auto tokenFile = tokenPath();
    auto shared = backend_.sharedState();
    auto signedIn = std::make_shared<std::string>();
    return backend_.call<void>(
        CallKind::SignIn, "Authentication: sign-in with a transfer code", Access::Initialized,
        [=](RemoteContext& context) {
            // A length of 64 passes and 65 is refused, both decided before anything is sent.
            if (code.empty() || code.size() > kMaxTransferCodeLength) {
                throw ServiceFailure(ServiceErrorCode::InvalidArgument, "the transfer code is empty or too long");
            }
            auto& http = context.http();
            // A code works once, so this is never sent twice.
            const auto answer =
                http.send(signInCall("/v1/auth/transfer", {{"environment", http.environment()}, {"code", code}}, false));
            *signedIn = beginSession(http, answer, tokenFile);
            return true;
        },
        [shared, signedIn](const bool&) {
            shared->playerId = *signedIn;
            shared->sessionTokenCached = true;
            Log::info("Authentication: signed in with a transfer code as player " + *signedIn);
        });
}

void RemoteAuthentication::signOut(bool clearCredentials) {
    auto& state = backend_.state();
    if (!state.playerId.empty()) Log::info("Authentication: signed out");
    // isSignedIn() turns false right here, before the worker has run. Calls already queued still
    // carry the player id copied when they were made.
    state.playerId.clear();
    if (clearCredentials) {
        state.sessionTokenCached = false;
        const auto tokenFile = tokenPath();
        // On the worker, after the calls already started: the server ends the session's
        // tokens, and the cached one goes.
        backend_.post([tokenFile](RemoteContext& context) {
            auto& http = context.http();
            // Without an access token there is no session to end on the server, so only the local
            // clean-up below runs.
            if (http.active()) {
                HttpCall call;
                call.method = HttpCall::Method::Post;
                call.path = "/v1/auth/sign-out";
                call.body = nlohmann::json::object();
                try {
                    http.send(call);
                } catch (const ServiceFailure& failure) {
                    // Logged and not rethrown, so the local tokens and the file go even when the
                    // server cannot be reached.
                    Log::error("Authentication: the server could not end the session: " + failure.error().message);
                }
            }
            http.end();
            // With an error code, remove() does not throw, and a file that is already gone is not
            // an error.
            std::error_code ec;
            std::filesystem::remove(tokenFile, ec);
        });
    } else {
        // The cached refresh token brings the player back at the next sign-in.
        backend_.post([](RemoteContext& context) { context.http().end(); });
    }
}

void RemoteAuthentication::clearSessionToken() {
    backend_.state().sessionTokenCached = false;
    const auto tokenFile = tokenPath();
    // On the worker, after any sign-in still writing the file.
    backend_.post([tokenFile](RemoteContext& context) {
        // Must come before the removal's effect can last: otherwise the next token refresh of the
        // running session would write the file again.
        context.http().forgetRefreshFile();
        std::error_code ec;
        std::filesystem::remove(tokenFile, ec);
    });
}

}  // namespace Vellum::Platform::Remote
