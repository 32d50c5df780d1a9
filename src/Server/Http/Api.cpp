#include "Server/Http/Api.hpp"

#include "Server/Http/Answers.hpp"
#include "Server/Http/Requests.hpp"
#include "Server/Http/Routes.hpp"
#include "Server/Store/Refusal.hpp"
#include "Server/Store/Store.hpp"

#include "Platform/Log.hpp"
#include "Platform/Services/Embedded/Sha256.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace Vellum::Server {

using namespace Answers;

namespace {

constexpr auto kKnownTokenLifetime = std::chrono::seconds(60);
constexpr std::size_t kMostKnownTokens = 200'000;

bool isSignIn(const httplib::Request& request) {
    return request.method == "POST" &&
           (request.path == "/v1/auth/anonymous" || request.path == "/v1/auth/social" || request.path == "/v1/auth/transfer");
}

bool makesPlayers(const httplib::Request& request) {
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

void Api::install(httplib::Server& server) {
    // Larger bodies are answered 413 from their Content-Length, before they are read.
    server.set_payload_max_length(settings_.maxBodyBytes);

    // Runs before a body is read: a caller over its rate is turned away cheaply.
    // A token counts as a caller of its own only when it is a live session's: a made-up token
    // per request is limited by its address, as a request without one.
    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        const auto turnAway = [&response](int wait) {
            response.set_header("Retry-After", std::to_string(wait));
            refuse(response, ServiceErrorCode::Unavailable, "too many requests; try again in " + std::to_string(wait) + " s");
            response.status = 429;
            return httplib::Server::HandlerResponse::Handled;
        };
        // A body must say its length before it is read (the limit above then refuses a large
        // one from its Content-Length): a chunked body would be read whole, whatever its size.
        // The protocol's clients always send the length.
        if (request.has_header("Transfer-Encoding")) {
            refuse(response, ServiceErrorCode::LimitExceeded,
                   "a request body must give its Content-Length (at most 256 KiB); chunked bodies are refused");
            response.status = 413;
            response.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        const std::string token = Requests::bearerToken(request);
        const std::string address = "address:" + request.remote_addr;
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
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // httplib's own refusals (no such route, too large, a request it cannot parse) in the
    // protocol's form.
    server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const int status = response.status;
        if (status == 413) {
            // (httplib also refuses a form-encoded body past 8 KiB; the protocol sends JSON only.)
            answer(response, 413, errorBody(ServiceErrorCode::LimitExceeded, "the request is too large (256 KiB at most)"));
        } else if (status == 404) {
            answer(response, 404, errorBody(ServiceErrorCode::NotFound, "no such call"));
        } else if (status < 500) {
            answer(response, status, errorBody(ServiceErrorCode::InvalidArgument, "malformed request"));
        } else {
            answer(response, status, errorBody(ServiceErrorCode::Internal, "the server failed"));
        }
        return httplib::Server::HandlerResponse::Handled;
    }));
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        refuse(response, ServiceErrorCode::Internal, "the server failed");
    });

    server.Get("/v1/health", guarded(store_.outages(), [](const httplib::Request&, httplib::Response& response) {
        answer(response, 200, dump({{"ok", true}, {"version", 1}}));
    }));

    Routes::addSessionRoutes(server, store_);
    Routes::addEconomyRoutes(server, store_);
    Routes::addCloudRoutes(server, store_);
    Routes::addOperationRoutes(server, store_);
}

}  // namespace Vellum::Server
