#pragma once

#include "Server/Http/RateLimiter.hpp"

#include <cstddef>
#include <memory>

namespace httplib {
class Server;
}

namespace Vellum::Server {

class Store;

struct ApiSettings {
    double ratePerSecond = 50;
    double burst = 200;
    std::size_t maxBodyBytes = 256 * 1024;
};

// The HTTP protocol of the hosted services (docs/services-protocol.md) over the store.
class Api {
public:
    Api(Store& store, ApiSettings settings);
    // Adds the routes, the rate limit, the size limit and the error answers to `server`.
    void install(httplib::Server& server);

private:
    Store& store_;
    ApiSettings settings_;
    RateLimiter limiter_;
};

}  // namespace Vellum::Server
