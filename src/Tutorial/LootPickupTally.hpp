#pragma once

#include <cstdint>

namespace Vellum {
class EventArgs;
class EventCallback;

// Counts the cat's drops picked up ("Quest Event" with "Picked Loot") while it is running.
// The first phase's lessons use it so that no pick-up is lost between them: a drop caught by a
// tickle's tap, or in the frames between the tickle lesson's end and the sweep lesson's start,
// still counts for the sweep lesson, whose drops are only the ones the tickles made.
class LootPickupTally {
public:
    LootPickupTally() = default;
    LootPickupTally(const LootPickupTally&) = delete;
    LootPickupTally& operator=(const LootPickupTally&) = delete;
    ~LootPickupTally();

    // Starts counting from 0 (again, if it was already running).
    void start();
    // The pick-ups counted since start(); counting stops.
    std::int32_t take();
    bool running() const { return running_; }

private:
    void onQuestEvent(EventArgs& args);
    EventCallback callback();
    std::int32_t count_ = 0;
    bool running_ = false;
};

}  // namespace Vellum
