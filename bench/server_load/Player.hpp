#pragma once

// One simulated player: its session, its write stream and what it was told.

#include "Workload.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>

namespace LoadBench {

// An acknowledged request kept to be sent again with the same idempotency key.
struct Replay {
    std::string path;
    std::string body;
    std::string key;
    int status = 0;
    nlohmann::json answer;
};

struct Player {
    Player(int index, OpStream ops) : index(index), ops(std::move(ops)) {}

    int index;
    std::string playerId;
    std::string accessToken;
    std::string refreshToken;
    OpStream ops;
    Ledger ledger;
    std::optional<Op> pending;  // begun and not yet answered: it may or may not have been applied
    std::optional<Replay> lastIncrement;
    std::optional<Replay> lastAdd;
};

}  // namespace LoadBench
