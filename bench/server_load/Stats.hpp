#pragma once

// Latencies of answered requests and what went wrong on the way, gathered per thread and merged.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace LoadBench {

using Clock = std::chrono::steady_clock;

inline double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

struct LatencySummary {
    std::size_t count = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double maxMs = 0;
};

// Sorts `seconds` in place.
LatencySummary summarize(std::vector<double>& seconds);

// Counts shared by every thread of a run.
struct Counters {
    std::atomic<std::int64_t> acknowledged{0};       // writes answered 2xx
    std::atomic<std::int64_t> connectionErrors{0};   // attempts that got no answer
    std::atomic<std::int64_t> serverErrors{0};       // 5xx answers
    std::atomic<std::int64_t> tooManyRequests{0};    // 429 answers
    std::atomic<std::int64_t> refreshes{0};          // 401 answers followed by a refresh
    std::atomic<std::int64_t> retriedInDoubt{0};     // writes sent again after an attempt without an answer
    std::atomic<std::int64_t> inDoubtNow{0};         // writes whose last attempt got no answer yet
};

// Failed checks and refused requests, each with what was expected; the run fails when any.
class Failures {
public:
    void add(std::string what);
    std::int64_t count() const;
    std::vector<std::string> first(std::size_t n) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> kept_;
    std::int64_t count_ = 0;
};

}  // namespace LoadBench
