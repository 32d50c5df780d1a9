#pragma once

#include "Platform/Engine.hpp"
#include "Platform/StateDump.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace Vellum {

// The figures a balance display shows now, in `dump` under `key`: { "cookies", "gems" } of the
// live `Counters` on the screen, which may lag the balances while they count. A screen being
// left and the one opening may both hold one for a frame, so the key goes only with the last.
template <class Counters>
Counters* liveShownBalances(Platform::Engine& engine, const Counters* leaving) {
    for (auto* counters : engine.findObjectsOfType<Counters>()) {
        if (counters != leaving && !counters->isDestroyed()) return counters;
    }
    return nullptr;
}

template <class Counters>
void publishShownBalances(Platform::Engine& engine, const char* key) {
    Platform::stateDump(engine).add(key, [&engine] {
        const auto* counters = liveShownBalances<Counters>(engine, nullptr);
        if (!counters) return std::string("null");
        return nlohmann::json{{"cookies", counters->shownCookies()}, {"gems", counters->shownGems()}}.dump();
    });
}

template <class Counters>
void withdrawShownBalances(Platform::Engine& engine, const char* key, const Counters* leaving) {
    auto* dump = engine.facility<Platform::StateDump>();
    if (dump && !liveShownBalances<Counters>(engine, leaving)) dump->remove(key);
}

}  // namespace Vellum
