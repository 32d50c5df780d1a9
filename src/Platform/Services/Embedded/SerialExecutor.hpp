#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Vellum::Platform::Embedded {

// One background thread running jobs one after another, in submission order.
// Destruction runs every job already submitted, then joins the thread.
// The browser build has no threads: there a job runs on the calling (main) thread as it is
// posted, still one after another in submission order, and the quiet job on a browser timer
// (Platform/Web/Browser/SerialExecutorBrowser.cpp).
class SerialExecutor {
public:
    SerialExecutor();
    ~SerialExecutor();
    SerialExecutor(const SerialExecutor&) = delete;
    SerialExecutor& operator=(const SerialExecutor&) = delete;

    // Thread-safe. Jobs must not throw (the backend wraps them).
    void post(std::function<void()> job);
    // Blocks until every job submitted before the call has run (tests, shutdown).
    void waitIdle();
    // Thread-safe. Runs `job` once on the thread when no job has run for `quiet`; a later
    // call replaces a job still waiting. Dropped if the executor stops first.
    void whenQuiet(std::chrono::milliseconds quiet, std::function<void()> job);
    // Forgets a quiet job still waiting (one already running finishes; waitIdle waits for it).
    void cancelQuiet();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::function<void()> quietJob_;
    std::chrono::steady_clock::time_point quietAt_;
    std::chrono::milliseconds quiet_{0};
    bool busy_ = false;
    bool stopping_ = false;
#ifdef __EMSCRIPTEN__
    int quietTimer_ = 0;  // the browser timer of the quiet job, 0 when none
    static void quietTimerFired(void* self);
#endif
    std::thread thread_;  // last: starts once the members above exist
};

}  // namespace Vellum::Platform::Embedded
