#pragma once

#include "Server/Sql/SqlConnection.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace Vellum::Server {

// Says in the log that the store cannot be reached (or cannot take writes), once when it
// begins, then once a minute with the number of requests it failed meanwhile, and once when
// it is back: never a line per request, which an outage under load would turn into thousands.
// Shared by the request threads.
class OutageLog {
public:
    // Unix seconds; tests move it by hand.
    explicit OutageLog(std::function<std::int64_t()> clock);

    // A request failed because of the store (ConnectionLost or Unavailable).
    void failed(const SqlError& error);
    // A request got through to the store: ends an outage.
    void served();

private:
    std::function<std::int64_t()> clock_;
    std::atomic<bool> down_{false};
    std::mutex mutex_;
    std::int64_t since_ = 0;
    std::int64_t lastLine_ = 0;
    std::int64_t failedSinceLine_ = 0;
    std::int64_t failedInAll_ = 0;
};

}  // namespace Vellum::Server
