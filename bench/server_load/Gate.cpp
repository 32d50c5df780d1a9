/*
 * One mutex and one condition variable serve both sides: a worker parking or finishing wakes the
 * thread waiting for stillness, and a release wakes the parked workers.
 */
#include "Gate.hpp"

namespace LoadBench {

void Gate::hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void Gate::release() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    changed_.notify_all();
}

bool Gate::parkIfHeld() {
    std::unique_lock lock(mutex_);
    if (!held_) return false;
    ++parked_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !held_; });
    --parked_;
    return true;
}

void Gate::finished() {
    {
        std::lock_guard lock(mutex_);
        ++finished_;
    }
    changed_.notify_all();
}

bool Gate::waitUntilAllStill(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // A finished worker stays counted: of 4 workers, 3 parked and 1 finished are still.
    return changed_.wait_for(lock, timeout, [this] { return parked_ + finished_ >= workers_; });
}

}  // namespace LoadBench
