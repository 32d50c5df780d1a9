/*
 * Holds work posted under a lock until drain runs it, once its frame delay is used up and the
 * storage mark taken at posting has been reached. drain sorts the items while locked and runs the
 * due ones after unlocking, so work may itself post; such items wait for a later drain.
 */
#include "Platform/MainThreadQueue.hpp"

#include "Platform/Log.hpp"
#include "Platform/Web/BrowserStorage.hpp"

#include <exception>
#include <string>
#include <utility>

namespace Vellum::Platform {

void MainThreadQueue::post(std::function<void()> work, int delayFrames) {
    std::lock_guard lock(mutex_);
    items_.push_back({std::move(work), delayFrames < 0 ? 0 : delayFrames, Web::storageWriteMark()});
}

std::size_t MainThreadQueue::drain() {
    std::vector<Item> due;
    {
        std::lock_guard lock(mutex_);
        const std::uint64_t stored = Web::storageStoredMark();
        std::vector<Item> later;
        for (auto& item : items_) {
            if (item.framesLeft == 0 && item.writeMark > stored) {
                later.push_back(std::move(item));  // its write is not in the browser's storage yet
            } else if (item.framesLeft == 0) {
                due.push_back(std::move(item));
            } else {
                // A delay of 2 is counted down by two drains, and the third may run the item.
                --item.framesLeft;
                later.push_back(std::move(item));
            }
        }
        items_ = std::move(later);
    }
    for (auto& item : due) {
        // One failing completion must not swallow the others queued behind it.
        try {
            item.work();
        } catch (const std::exception& e) {
            Log::error(std::string("Main-thread work failed: ") + e.what());
        } catch (...) {
            Log::error("Main-thread work failed with an unknown error");
        }
    }
    // Work that threw is counted too.
    return due.size();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace Vellum::Platform
