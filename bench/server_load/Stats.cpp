/*
 * Turns collected latencies into a count, median, 99th percentile and maximum in milliseconds, and
 * gathers failure texts from several threads under one mutex.
 */
#include "Stats.hpp"

#include <algorithm>
#include <utility>

namespace LoadBench {

LatencySummary summarize(std::vector<double>& seconds) {
    LatencySummary summary;
    summary.count = seconds.size();
    if (seconds.empty()) return summary;
    std::sort(seconds.begin(), seconds.end());
    // Takes the lower rank without interpolating: of 100 values p50 is index 49 (0.50 * 99 = 49.5,
    // cut) and p99 is index 98.
    auto at = [&](double q) { return seconds[static_cast<std::size_t>(q * static_cast<double>(seconds.size() - 1))] * 1e3; };
    summary.p50Ms = at(0.50);
    summary.p99Ms = at(0.99);
    summary.maxMs = seconds.back() * 1e3;
    return summary;
}

void Failures::add(std::string what) {
    std::lock_guard lock(mutex_);
    ++count_;
    // The count goes on after 50, but later texts are dropped.
    if (kept_.size() < 50) kept_.push_back(std::move(what));
}

std::int64_t Failures::count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

std::vector<std::string> Failures::first(std::size_t n) const {
    std::lock_guard lock(mutex_);
    return {kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(std::min(n, kept_.size()))};
}

}  // namespace LoadBench
