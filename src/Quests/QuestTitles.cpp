/*
 * Chooses the title a quest shows, from the quest's own texts or from the localized wording.
 */
#include "Quests/QuestTitles.hpp"

namespace Vellum {

std::string QuestTitleKey(const QuestModel& quest) {
    switch (quest.Type) {
        case QuestTypeEnum::Daily: return "QuestTitle.Daily" + std::to_string(quest.id);
        case QuestTypeEnum::Friendship: return "QuestTitle.Friendship" + std::to_string(quest.id);
        default: return {};
    }
}

LocalText QuestTitleText(const QuestModel& quest) {
    if (!quest.TitleEN.empty()) return LocalText::both(quest.Title, quest.TitleEN);
    const std::string key = QuestTitleKey(quest);
    // The key is looked up before use, so an id without wording falls back to the quest's own
    // title.
    if (!key.empty() && LocalizeUtility::FindByKey(key)) return Key(key);
    return LocalText(quest.Title);
}

}  // namespace Vellum
