/*
 * Adds a "rewards" section to the state dump: a JSON array with one object for each card on the
 * open reward panels. The callback captures nothing and looks up the engine and its panels afresh
 * on every run, so it follows panels that come and go after registration.
 */
#include "Summon/RewardDump.hpp"

#include "Platform/Engine.hpp"
#include "Platform/StateDump.hpp"
#include "Summon/RewardController.hpp"

#include <nlohmann/json.hpp>

namespace Vellum::Summon {

std::string rewardTypeName(RewardType type) {
    switch (type) {
        case RewardType::item: return "item";
        case RewardType::cat: return "cat";
        case RewardType::balance: return "balance";
        case RewardType::special_catImage: return "special_catImage";
        case RewardType::special_profilePics: return "special_profilePics";
        case RewardType::special_friendship: return "special_friendship";
        case RewardType::special_story: return "special_story";
    }
    return "unknown";
}

void registerRewardDump(Platform::Engine& engine) {
    Platform::stateDump(engine).add("rewards", [] {
        nlohmann::json cards = nlohmann::json::array();
        auto* engine = Platform::Engine::currentOrNull();
        // With no current engine the section is still valid JSON, the empty array "[]".
        if (!engine) return cards.dump();
        for (auto* panel : engine->findObjectsOfType<RewardController>(true)) {
            if (!panel->isOpen()) continue;
            for (const auto& reward : panel->shownCards()) {
                nlohmann::json card{{"name", reward.name}, {"type", rewardTypeName(reward.rewardType)}, {"count", reward.count}};
                // The fragments and guarantee keys are written only when they apply, so a reader
                // must take a missing key as zero or false.
                if (reward.starFragments > 0) card["fragments"] = reward.starFragments;
                if (reward.guaranteePrize) card["guarantee"] = true;
                cards.push_back(std::move(card));
            }
        }
        return cards.dump();
    });
}

}  // namespace Vellum::Summon
