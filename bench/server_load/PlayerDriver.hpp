#pragma once

// Plays simulated players over one connection the way a careful client does: a call that gets
// no answer (or a 5xx, or a 429) is sent again with the same idempotency key until it is
// answered; a 401 refreshes the session once and repeats the call.

#include "Gate.hpp"
#include "Player.hpp"
#include "ServerApi.hpp"
#include "Stats.hpp"

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace LoadBench {

struct DriverContext {
    Gate& gate;
    Counters& counters;
    Failures& failures;
    std::chrono::seconds retryFor{60};  // how long a call without answer is tried again
    std::string environment = "testers";
    // Set when the run cannot go on (the server is gone for good, or the run was interrupted):
    // calls then give up at once instead of each waiting out its retries.
    std::atomic<bool> abandoned{false};
};

class PlayerDriver {
public:
    PlayerDriver(ServerApi& api, DriverContext& context) : api_(api), context_(context) {}

    bool signIn(Player& player, std::vector<double>& latencies);
    // Makes the player's next write (or finishes the one left pending) until it is answered.
    void write(Player& player, std::vector<double>& latencies);
    // A call answered with something other than 5xx, 429 or 401, or given up (`gaveUp`).
    Reply call(Player& player, std::string_view method, const std::string& path, const std::string& body,
               const std::string& idempotencyKey);

private:
    bool refresh(Player& player);
    // After an update whose first attempt got no answer was refused as out of date: whether the
    // item holds exactly that update (the first attempt was applied).
    bool updateWasApplied(Player& player, const Op& op, std::int64_t& version);

    ServerApi& api_;
    DriverContext& context_;
};

// The server's items of `player`, every page; false (and a failure noted) when a page is refused.
bool queryAllItems(PlayerDriver& driver, Player& player, Failures& failures, std::vector<Item>& items);

std::string describe(const Reply& reply);

}  // namespace LoadBench
