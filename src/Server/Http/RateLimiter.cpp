#include "Server/Http/RateLimiter.hpp"

#include <algorithm>
#include <cmath>

namespace Vellum::Server {

namespace {

// Buckets are dropped once full again; past this many callers the idle ones go at once,
// so a flood of made-up tokens cannot grow the table without end.
constexpr std::size_t kMaxBuckets = 100000;

}  // namespace

RateLimiter::RateLimiter(double ratePerSecond, double burst)
    : rate_(std::max(ratePerSecond, 0.001)), burst_(std::max(burst, 1.0)) {}

std::optional<int> RateLimiter::take(const std::string& caller, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= kMaxBuckets) forgetIdle(now);
    auto [it, made] = buckets_.try_emplace(caller, Bucket{burst_, now});
    Bucket& bucket = it->second;
    if (!made) {
        const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
        bucket.tokens = std::min(burst_, bucket.tokens + std::max(elapsed, 0.0) * rate_);
        bucket.last = now;
    }
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return std::nullopt;
    }
    return std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / rate_)));
}

void RateLimiter::forgetIdle(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double elapsed = std::chrono::duration<double>(now - it->second.last).count();
        if (it->second.tokens + elapsed * rate_ >= burst_) {
            it = buckets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Vellum::Server
