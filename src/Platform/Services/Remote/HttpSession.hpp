#pragma once

#include "Platform/Services/Remote/ServicesUrl.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Vellum::Platform::Remote {

// How patient the client is with the server. Every wait is bounded: a call never hangs. These
// tries are the only ones a call gets (the game does not try a failed call again on its own),
// so a server that takes connections and never answers fails a call within 3 x 8 s plus the
// waits between the tries, under half a minute.
struct HttpPatience {
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds readTimeout{8000};
    int attempts = 3;                             // tries of one call before it fails Unavailable
    std::chrono::milliseconds firstBackoff{250};  // doubled before each further try
    std::chrono::milliseconds longestWait{5000};  // a longer Retry-After gives up instead
};

// One request of a call.
struct HttpCall {
    enum class Method { Get, Post, Put, Delete };
    Method method = Method::Get;
    std::string path;                   // from "/v1/...", already percent-encoded
    std::optional<nlohmann::json> body;
    bool authorized = true;             // carries the access token (refreshed once on a 401)
    bool idempotencyKey = false;        // a fresh key for the call, sent again on its retries
    // Whether the call may be sent again when its answer may have been lost on the way (it
    // changes nothing twice). Any call is sent again when it never left.
    bool repeatable = true;
};

// A signed-in player's tokens, as the server handed them out.
struct SessionTokens {
    std::string playerId;
    std::string accessToken;
    std::string refreshToken;
};

// The client's side of the protocol: one HTTP connection to the server, the tokens of the
// signed-in player, and the versions last seen of the player's items and cloud keys. Used
// only on the backend's worker thread; no token ever reaches the log.
class HttpSession {
public:
    // `caFile`: the certificates (PEM) an https server's must chain to; empty: the system's.
    HttpSession(ServicesUrl url, HttpPatience patience, const std::string& caFile = {});
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // Sends the call and returns the body of its 2xx answer. Throws ServiceFailure: the
    // server's refusal (its error code name mapped back), NotSignedIn when no session
    // survives a refresh, Unavailable when the server cannot be reached after the retries.
    nlohmann::json send(const HttpCall& call);

    // The environment named at initialisation; sign-ins and refreshes send it.
    void setEnvironment(std::string environment) { environment_ = std::move(environment); }
    const std::string& environment() const { return environment_; }

    // Starts the player's session from a sign-in's answer (also forgets the versions seen).
    SessionTokens begin(const nlohmann::json& answer);
    // Forgets the session (tokens and versions).
    void end();
    bool active() const { return !tokens_.accessToken.empty(); }
    // The refresh token stops being kept in the data directory; the session goes on in memory.
    void forgetRefreshFile() { persistRefresh_ = {}; }
    // Called with each new refresh token (to keep it in the data directory).
    void persistRefreshWith(std::function<void(const std::string&)> persist) { persistRefresh_ = std::move(persist); }

    // Versions last seen per inventory item and cloud key of the signed-in player.
    std::map<std::string, std::int64_t>& itemVersions() { return itemVersions_; }
    std::map<std::string, std::int64_t>& cloudVersions() { return cloudVersions_; }

private:
    struct Answer;
    Answer exchange(const HttpCall& call, const std::string& idempotencyKey);
    void refresh();

    struct Connection;
    std::unique_ptr<Connection> connection_;
    ServicesUrl url_;
    HttpPatience patience_;
    std::string environment_;
    SessionTokens tokens_;
    std::function<void(const std::string&)> persistRefresh_;
    std::map<std::string, std::int64_t> itemVersions_;
    std::map<std::string, std::int64_t> cloudVersions_;
};

// "%XX" for every byte of a path segment but letters, digits and "-._~".
std::string encodePathSegment(const std::string& segment);

}  // namespace Vellum::Platform::Remote
