#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Vellum::Platform {

// Work handed from any thread to the game's main thread. The engine drains the
// queue at the start of every frame, so completions and notifications of
// background work always run on the main thread, between frames' game logic.
// In the browser an item posted after a write to the data directory waits, besides, until
// that write is in the browser's storage (Web::storageStoredMark).
class MainThreadQueue {
public:
    // Thread-safe. `delayFrames` holds the work back for that many extra frame starts.
    void post(std::function<void()> work, int delayFrames = 0);

    // Main thread only: runs every item that is due, in posting order, and returns how many ran.
    // Items posted while draining wait for the next drain.
    std::size_t drain();

    std::size_t pending() const;

private:
    struct Item {
        std::function<void()> work;
        int framesLeft;
        std::uint64_t writeMark;  // the data directory's writes when it was posted
    };
    mutable std::mutex mutex_;
    std::vector<Item> items_;
};

}  // namespace Vellum::Platform
