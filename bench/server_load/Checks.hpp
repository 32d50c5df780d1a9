#pragma once

// What the server holds for a player against what the player was told.

#include "PlayerDriver.hpp"

#include <atomic>
#include <cstdint>

namespace LoadBench {

struct CheckTally {
    std::atomic<int> playersChecked{0};
    std::atomic<int> balancesEqual{0};   // players whose every balance is the acknowledged sum
    std::atomic<int> itemsEqual{0};      // players whose items are the acknowledged ones, versions and all
    std::atomic<int> replaysSame{0};     // requests sent again with their key that got the first answer
    std::atomic<int> replaysChangedNothing{0};  // players whose balances and items a replay left alone
    // Bounds while the server came back, before any client tried again:
    std::atomic<int> withinBounds{0};    // players with acknowledged <= stored <= acknowledged + in flight
    std::atomic<int> inFlightApplied{0};     // writes in flight at the kill found applied
    std::atomic<int> inFlightNotApplied{0};  // ... found not applied (the retry applies them)
};

// After the run: balances and items equal what was acknowledged, and sending the last increment
// and the last add again with their keys answers as before and changes nothing.
void checkAfterRun(PlayerDriver& driver, Player& player, Failures& failures, CheckTally& tally);

// While the clients are held after a restart: no acknowledged write is missing, and nothing is
// there that was never sent.
void checkAfterRestart(PlayerDriver& driver, Player& player, Failures& failures, CheckTally& tally);

}  // namespace LoadBench
