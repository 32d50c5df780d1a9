/*
 * Counts picked-loot quest events between start() and take(); running_ mirrors whether the
 * listener is attached, so take() and the destructor detach it just when it is there.
 */
#include "Tutorial/LootPickupTally.hpp"

#include "Framework/NotificationCenter.hpp"

namespace Vellum {

EventCallback LootPickupTally::callback() { return EventCallback::Bind<&LootPickupTally::onQuestEvent>(this); }

LootPickupTally::~LootPickupTally() {
    if (running_) NotificationCenter::DetachListener(Events::QuestEvent, callback());
}

void LootPickupTally::start() {
    count_ = 0;
    // A restart while running zeroes the count and keeps the existing listener instead of
    // attaching another.
    if (running_) return;
    NotificationCenter::AttachListener(Events::QuestEvent, callback());
    running_ = true;
}

std::int32_t LootPickupTally::take() {
    if (running_) NotificationCenter::DetachListener(Events::QuestEvent, callback());
    running_ = false;
    const std::int32_t counted = count_;
    count_ = 0;
    return counted;
}

void LootPickupTally::onQuestEvent(EventArgs& args) {
    if (args.textEquals(QuestKeys::PickedLoot)) ++count_;
}

}  // namespace Vellum
