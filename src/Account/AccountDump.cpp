/*
 * Registers callbacks that turn the account's current state into JSON text each time a dump asks
 * for it. Each one checks that its manager exists and answers "null" when it does not, so dumping
 * never changes the game.
 */
#include "Account/AccountDump.hpp"

#include "Account/AuthManager.hpp"
#include "Cats/FriendshipManager.hpp"
#include "Platform/StateDump.hpp"

#include <nlohmann/json.hpp>

namespace Vellum {

void registerAccountDump(Platform::Engine& engine) {
    auto& dump = Platform::stateDump(engine);
    // Read only what exists: asking for an instance here would make one.
    dump.add("displayName", [] {
        return AuthManager::IsInitialized() ? nlohmann::json(AuthManager::Instance().DisplayName).dump() : "null";
    });
    dump.add("isFirstTimePlay", [] {
        return AuthManager::IsInitialized() ? nlohmann::json(AuthManager::Instance().isFirstTimePlay).dump() : "null";
    });
    dump.add("tutorialPhase", [] {
        return AuthManager::IsInitialized() ? nlohmann::json(AuthManager::Instance().tutorialPhase).dump() : "null";
    });
    dump.add("friendshipQuests", [] {
        if (!FriendshipManager::IsInitialized()) return std::string("null");
        // A null pointer means there is no quest list to show and dumps as null, whereas a list
        // without quests dumps as [].
        auto* quests = FriendshipManager::Instance().CurrentCatFriendshipQuest();
        if (!quests) return std::string("null");
        nlohmann::json list = nlohmann::json::array();
        for (const auto& quest : *quests) {
            list.push_back({{"id", quest.id}, {"progress", quest.CurrentProgress}, {"completed", quest.isCompleted}});
        }
        return list.dump();
    });
}

}  // namespace Vellum
