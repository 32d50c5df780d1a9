/*
 * Turns failed and successful requests from many threads into a few log lines per outage. The down
 * flag changes only under the mutex, which also guards the times and counters. No timer runs: a
 * reminder is written only when another request fails.
 */
#include "Server/Store/OutageLog.hpp"

#include "Platform/Log.hpp"

namespace Vellum::Server {

namespace {

constexpr std::int64_t kSecondsBetweenLines = 60;

}  // namespace

OutageLog::OutageLog(std::function<std::int64_t()> clock) : clock_(std::move(clock)) {}

void OutageLog::failed(const SqlError& error) {
    const std::int64_t at = clock_();
    std::lock_guard lock(mutex_);
    if (!down_.load()) {
        down_ = true;
        since_ = lastLine_ = at;
        failedSinceLine_ = 0;
        // The first failure has its own line, so it counts in the total but not towards the next
        // reminder.
        failedInAll_ = 1;
        Platform::Log::error(std::string("vellum-server: the store is unavailable, requests answer 503 until it is back: ") +
                             error.what());
        return;
    }
    ++failedSinceLine_;
    ++failedInAll_;
    // Failures at 0, 10, 59 and 61 s log at 0 and 61, the second line counting 3.
    if (at - lastLine_ >= kSecondsBetweenLines) {
        Platform::Log::error("vellum-server: the store is still unavailable (" + std::to_string(at - since_) + " s, " +
                             std::to_string(failedSinceLine_) + " requests failed since the last line): " + error.what());
        lastLine_ = at;
        failedSinceLine_ = 0;
    }
}

void OutageLog::served() {
    if (!down_.load()) return;  // the common case takes no lock
    const std::int64_t at = clock_();
    std::lock_guard lock(mutex_);
    // Another thread may have ended the outage before the lock was taken; without this second look
    // its end would be logged twice.
    if (!down_.load()) return;
    down_ = false;
    Platform::Log::info("vellum-server: the store is back after " + std::to_string(at - since_) + " s (" +
                        std::to_string(failedInAll_) + " requests failed meanwhile)");
}

}  // namespace Vellum::Server
