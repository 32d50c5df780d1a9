#pragma once

#include "Server/Http/RateLimiter.hpp"
#include "Server/Http/Router.hpp"

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Vellum::Server {

class Store;

struct ApiSettings {
    double ratePerSecond = 50;
    double burst = 200;
    // Sign-ins that may make a player or try a transfer code (anonymous, social, transfer):
    // per client address, and new players of the whole server, per minute each.
    double signInsPerAddressPerMinute = 60;
    double signupsPerMinute = 600;
};

// The HTTP protocol of the hosted services (docs/services-protocol.md) over the store.
class Api {
public:
    Api(Store& store, ApiSettings settings);
    // Adds the routes, the rate limit, the size limit and the error answers to `server`.
    void install(Http::Router& server);

private:
    // Whether a bearer token (its hash) is a live session's: known ones a minute from their
    // last look-up, unknown ones looked up in the store once.
    bool validToken(const std::string& token, const std::string& hash);

    Store& store_;
    ApiSettings settings_;
    RateLimiter limiter_;
    RateLimiter signInsByAddress_;
    RateLimiter signups_;  // one bucket: the whole server's
    std::mutex knownMutex_;
    std::unordered_map<std::string, std::chrono::steady_clock::time_point> knownTokens_;
};

}  // namespace Vellum::Server
