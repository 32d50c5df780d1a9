/*
 * Maps a quest's tracking key to the place where it is done and takes the player there.
 * GoToQuestDestination looks the key up, closes the quest window, then either branches the main
 * flow to another screen or opens the gift list on the current one. QuestDestinationOf and
 * QuestDestinationBranch are plain lookups that change nothing.
 */
#include "Quests/QuestGuide.hpp"

#include "Framework/Global.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/SceneObject.hpp"

#include <array>
#include <utility>

namespace Vellum {

namespace {

// The home screen's gift panel ("GiftList"), opened as its side button opens it.
constexpr const char* kGiftList = "GiftList";

}  // namespace

QuestDestination QuestDestinationOf(const std::string& trackingKey) {
    static const std::array<std::pair<const char*, QuestDestination>, 10> table{{
        {QuestKeys::CatTickled, QuestDestination::Home},
        {QuestKeys::CatSleeping, QuestDestination::Home},
        {QuestKeys::CatWakeUp, QuestDestination::Home},
        {QuestKeys::PickedLoot, QuestDestination::Home},
        {QuestKeys::PurchasedGift, QuestDestination::GiftBox},
        {QuestKeys::BuyBounsGift, QuestDestination::GiftBox},
        {QuestKeys::SendGift, QuestDestination::GiftBox},
        {QuestKeys::GiftSent, QuestDestination::GiftBox},
        {QuestKeys::StartAdventure, QuestDestination::Adventure},
        {QuestKeys::Gacha, QuestDestination::Summon},
    }};
    // Keys are compared by their text and must match exactly; one outside the table ends as
    // Nowhere.
    for (const auto& [key, destination] : table) {
        if (trackingKey == key) return destination;
    }
    return QuestDestination::Nowhere;
}

const char* QuestDestinationBranch(QuestDestination destination) {
    switch (destination) {
        case QuestDestination::Adventure: return "Adventure";
        case QuestDestination::Summon: return "Gacha";
        case QuestDestination::Shop: return "CatMarket";
        // Home, GiftBox and Nowhere have no branch; GoToQuestDestination reads null as staying on
        // the current screen.
        default: return nullptr;
    }
}

void GoToQuestDestination(const std::string& trackingKey, Platform::SceneObject* questWindow) {
    using Platform::Log;
    const QuestDestination destination = QuestDestinationOf(trackingKey);
    if (destination == QuestDestination::Nowhere) {
        Log::info("Quest guide: no screen serves \"" + trackingKey + "\"");
        return;
    }
    // Closed only once the key is known to lead somewhere, so a key without a screen leaves the
    // window open.
    if (questWindow) questWindow->SetActive(false);
    if (const char* branch = QuestDestinationBranch(destination)) {
        Log::info("Quest guide: \"" + trackingKey + "\" is done on " + branch);
        Global::Instance().gameFlow.BranchTo(branch, true);
        return;
    }
    // Home passes this check with nothing left to do once the window is closed.
    if (destination == QuestDestination::GiftBox) {
        // The panel may be closed, and so inactive, which is why the search includes inactive
        // objects.
        auto* list = Platform::Engine::current().findIncludingInactive(kGiftList);
        if (!list) {
            Log::error("Quest guide: the gift list \"GiftList\" is not on this screen");
            return;
        }
        list->SetActive(true);
    }
}

}  // namespace Vellum
