// The browser build's SerialExecutor (no threads there): jobs run on the main thread as they
// are posted, in submission order; the quiet job runs on a browser timer once no job has run
// for its quiet time. Completions still reach the game through the main-thread queue, at the
// start of the next frame, in the order the desktop's worker would post them.
#include "Platform/Services/Embedded/SerialExecutor.hpp"

#include <emscripten/eventloop.h>

#include <utility>

namespace Vellum::Platform::Embedded {

namespace {

long long millisecondsUntil(std::chrono::steady_clock::time_point at) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(at - std::chrono::steady_clock::now());
    return left.count() > 0 ? left.count() : 0;
}

}  // namespace

SerialExecutor::SerialExecutor() = default;

SerialExecutor::~SerialExecutor() {
    stopping_ = true;
    if (quietTimer_ != 0) emscripten_clear_timeout(quietTimer_);
}

void SerialExecutor::post(std::function<void()> job) {
    jobs_.push_back(std::move(job));
    if (busy_) return;  // posted by a running job: runs after it, in order
    busy_ = true;
    while (!jobs_.empty()) {
        std::function<void()> next = std::move(jobs_.front());
        jobs_.pop_front();
        next();
    }
    busy_ = false;
    // Quiet means no job for the whole wait: each one puts the waiting job off again.
    if (quietJob_) quietAt_ = std::chrono::steady_clock::now() + quiet_;
}

void SerialExecutor::whenQuiet(std::chrono::milliseconds quiet, std::function<void()> job) {
    quietJob_ = std::move(job);
    quiet_ = quiet;
    quietAt_ = std::chrono::steady_clock::now() + quiet;
    // A timer already waiting looks at quietAt_ when it fires.
    if (quietTimer_ == 0) quietTimer_ = emscripten_set_timeout(quietTimerFired, static_cast<double>(quiet.count()), this);
}

void SerialExecutor::cancelQuiet() {
    quietJob_ = nullptr;
    if (quietTimer_ != 0) emscripten_clear_timeout(quietTimer_);
    quietTimer_ = 0;
}

void SerialExecutor::waitIdle() {}  // every job has run by the time post() returns

// The quiet timer fired: runs the quiet job when its time has come, else waits again.
void SerialExecutor::run() {
    quietTimer_ = 0;
    if (!quietJob_ || stopping_) return;
    if (std::chrono::steady_clock::now() < quietAt_) {
        quietTimer_ = emscripten_set_timeout(quietTimerFired, static_cast<double>(millisecondsUntil(quietAt_)), this);
        return;
    }
    post(std::exchange(quietJob_, nullptr));
}

void SerialExecutor::quietTimerFired(void* self) { static_cast<SerialExecutor*>(self)->run(); }

}  // namespace Vellum::Platform::Embedded
