#pragma once

#include "Framework/LocalizedText.hpp"
#include "Quests/QuestModel.hpp"

#include <string>

namespace Vellum {

// The key of a built-in quest's title ("QuestTitle.Daily130", "QuestTitle.Friendship100"),
// found by the quest's kind and id, so a quest restored from a save shows it too.
std::string QuestTitleKey(const QuestModel& quest);
// A quest's title in the player's language: its source's English, else its built-in key's
// wording, else the title as it is.
LocalText QuestTitleText(const QuestModel& quest);

}  // namespace Vellum
