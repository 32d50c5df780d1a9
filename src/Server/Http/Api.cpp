#include "Server/Http/Api.hpp"

#include "Server/Http/Answers.hpp"
#include "Server/Http/Requests.hpp"
#include "Server/Http/Routes.hpp"
#include "Server/Store/Refusal.hpp"
#include "Server/Store/Store.hpp"

#include "Platform/Log.hpp"
#include "Platform/Services/Embedded/Sha256.hpp"

#include <nlohmann/json.hpp>

#include <functional>

namespace Vellum::Server {

using namespace Answers;

namespace {

constexpr auto kKnownTokenLifetime = std::chrono::seconds(60);
constexpr std::size_t kMostKnownTokens = 200'000;

bool isSignIn(const Http::Request& request) {
    return request.method == "POST" &&
           (request.path == "/v1/auth/anonymous" || request.path == "/v1/auth/social" || request.path == "/v1/auth/transfer");
}

bool makesPlayers(const Http::Request& request) {
    return request.method == "POST" && (request.path == "/v1/auth/anonymous" || request.path == "/v1/auth/social");
}

}  // namespace

Api::Api(Store& store, ApiSettings settings)
    : store_(store),
      settings_(settings),
      limiter_(settings.ratePerSecond, settings.burst),
      signInsByAddress_(settings.signInsPerAddressPerMinute / 60.0, settings.signInsPerAddressPerMinute),
      signups_(settings.signupsPerMinute / 60.0, settings.signupsPerMinute) {}

bool Api::validToken(const std::string& token, const std::string& hash) {
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(knownMutex_);
        if (const auto found = knownTokens_.find(hash); found != knownTokens_.end() && found->second > now) return true;
    }
    bool valid = false;
    try {
        valid = store_.playerOfAccessToken(token).has_value();
    } catch (const SqlError&) {
        return false;  // the route says what is wrong with the store
    }
    if (!valid) return false;
    std::lock_guard lock(knownMutex_);
    if (knownTokens_.size() >= kMostKnownTokens) {
        std::erase_if(knownTokens_, [now](const auto& entry) { return entry.second <= now; });
        if (knownTokens_.size() >= kMostKnownTokens) knownTokens_.clear();
    }
    knownTokens_[hash] = now + kKnownTokenLifetime;
    return true;
}

void Api::install(Http::Router& server) {
    // Runs before the route: a caller over its rate is turned away cheaply (the body was read
    // already, but bounded by the HTTP server). A token counts as a caller of its own only when
    // it is a live session's: a made-up token per request is limited by its address, as a
    // request without one.
    server.setFilter([this](const Http::Request& request, Http::Response& response) {
        const auto turnAway = [&response](int wait) {
            response.setHeader("Retry-After", std::to_string(wait));
            refuse(response, ServiceErrorCode::Unavailable, "too many requests; try again in " + std::to_string(wait) + " s");
            response.status = 429;
            return true;
        };
        const std::string token = Requests::bearerToken(request);
        const std::string address = "address:" + request.remoteAddress;
        std::string caller = address;
        if (!token.empty()) {
            const std::string hash = Platform::Embedded::sha256Hex(token);
            if (validToken(token, hash)) caller = "token:" + hash;
        }
        if (const auto wait = limiter_.take(caller)) return turnAway(*wait);
        // Sign-ins that make players or guess transfer codes have stricter limits of their own.
        if (isSignIn(request)) {
            if (const auto wait = signInsByAddress_.take(address)) return turnAway(*wait);
            if (makesPlayers(request)) {
                if (const auto wait = signups_.take("server")) return turnAway(*wait);
            }
        }
        return false;
    });

    // What the router and the HTTP server decide themselves (no such route, too large, a
    // request that cannot be parsed, a route that failed) in the protocol's form.
    server.setStatusAnswer([](int status, Http::Response& response) {
        if (status == 413) {
            // (A chunked body is refused too: a body states its length before it is read.)
            answer(response, 413,
                   errorBody(ServiceErrorCode::LimitExceeded,
                             "the request is too large (256 KiB at most, with a Content-Length; chunked bodies are refused)"));
        } else if (status == 431) {
            answer(response, 431, errorBody(ServiceErrorCode::LimitExceeded, "the request's headers are too large or too many"));
        } else if (status == 404) {
            answer(response, 404, errorBody(ServiceErrorCode::NotFound, "no such call"));
        } else if (status < 500) {
            answer(response, status, errorBody(ServiceErrorCode::InvalidArgument, "malformed request"));
        } else {
            answer(response, status, errorBody(ServiceErrorCode::Internal, "the server failed"));
        }
    });

    server.Get("/v1/health", guarded(store_.outages(), [](const Http::Request&, Http::Response& response) {
        answer(response, 200, dump({{"ok", true}, {"version", 1}}));
    }));

    Routes::addSessionRoutes(server, store_);
    Routes::addEconomyRoutes(server, store_);
    Routes::addCloudRoutes(server, store_);
    Routes::addOperationRoutes(server, store_);
}

}  // namespace Vellum::Server
