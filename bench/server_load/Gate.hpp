#pragma once

// Holds the players' threads while the server is down, so that what the store kept can be
// compared with what the players were told before any of them tries again.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace LoadBench {

class Gate {
public:
    explicit Gate(int workers) : workers_(workers) {}

    void hold();
    void release();
    // A worker whose request got no answer waits here while the gate is held; true when it waited.
    bool parkIfHeld();
    // A worker that has no more writes to make.
    void finished();
    // Whether every worker is parked or finished within `timeout`.
    bool waitUntilAllStill(std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int workers_;
    int parked_ = 0;
    int finished_ = 0;
    bool held_ = false;
};

}  // namespace LoadBench
