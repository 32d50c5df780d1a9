#pragma once

#include <string>

namespace Vellum::Platform {
class SceneObject;
}

namespace Vellum {

// Where the player goes to do what a quest tracks.
enum class QuestDestination {
    Home,       // the cat on the home screen: tickles, rubs, loot
    GiftBox,    // the home screen's gift list and box
    Adventure,  // the adventure screen
    Summon,     // the summon screen
    Shop,       // the gift shop
    Nowhere,    // a key no screen serves (the all-quests count)
};

QuestDestination QuestDestinationOf(const std::string& trackingKey);

// The main flow's branch for a destination on another screen; null for the home screen's own.
const char* QuestDestinationBranch(QuestDestination destination);

// "前往" on a quest row: closes the quest window (`questWindow`, may be null) and takes the
// player where the quest is done: the home screen as it is, the gift list opened on it, or
// another screen through the main flow.
void GoToQuestDestination(const std::string& trackingKey, Platform::SceneObject* questWindow);

}  // namespace Vellum
