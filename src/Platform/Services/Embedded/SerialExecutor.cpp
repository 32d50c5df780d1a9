/*
 * Feeds a single thread from a queue, with one extra slot for a job that runs after a period
 * without work. One mutex guards the queue, the slot and the flags, and it is released while a job
 * runs, so a job may itself post more work.
 */
#include "Platform/Services/Embedded/SerialExecutor.hpp"

#include <utility>

namespace Vellum::Platform::Embedded {

SerialExecutor::SerialExecutor() : thread_([this] { run(); }) {}

SerialExecutor::~SerialExecutor() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SerialExecutor::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SerialExecutor::whenQuiet(std::chrono::milliseconds quiet, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        quietJob_ = std::move(job);
        quiet_ = quiet;
        quietAt_ = std::chrono::steady_clock::now() + quiet;
    }
    wake_.notify_one();
}

void SerialExecutor::cancelQuiet() {
    std::lock_guard lock(mutex_);
    quietJob_ = nullptr;
}

void SerialExecutor::waitIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, because the last job may still be running. A waiting quiet job
    // does not count as work here.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void SerialExecutor::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto ready = [this] { return stopping_ || !jobs_.empty(); };
        if (quietJob_) {
            wake_.wait_until(lock, quietAt_, ready);
        } else {
            wake_.wait(lock, ready);
        }
        // Stopping is looked at only once the queue is empty, so posted jobs still run.
        if (jobs_.empty()) {
            if (stopping_) return;
            // The quiet job may have been cancelled or put off during the wait, so both are
            // checked again.
            if (!quietJob_ || std::chrono::steady_clock::now() < quietAt_) continue;
        }
        std::function<void()> job;
        if (!jobs_.empty()) {
            job = std::move(jobs_.front());
            jobs_.pop_front();
        } else {
            job = std::exchange(quietJob_, nullptr);
        }
        // Set under the same lock that took the job out, so waitIdle cannot see an idle moment in
        // between.
        busy_ = true;
        lock.unlock();
        job();
        job = nullptr;  // destroy captures outside the lock
        lock.lock();
        busy_ = false;
        // Quiet means no job for the whole wait: each one puts the waiting job off again.
        if (quietJob_) quietAt_ = std::chrono::steady_clock::now() + quiet_;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace Vellum::Platform::Embedded
