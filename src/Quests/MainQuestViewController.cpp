#include "Quests/MainQuestViewController.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Quests/QuestManager.hpp"
#include "Quests/RowParts.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

std::vector<QuestModel>& MainQuestViewController::storyQuest() const { return QuestManager::Instance().storyQuests; }

void MainQuestViewController::Start() { MainQuestLsitBuilder(); }

void MainQuestViewController::MainQuestLsitBuilder() {
    const auto& quests = storyQuest();
    Log::info("MainQuestCount:" + std::to_string(quests.size()));
    if (!view || !rowTemplate) return;
    // The list is a column: it places the copies one under another and grows with them.
    for (const QuestModel& quest : quests) {
        SceneObject& row = engine().instantiate(*rowTemplate, view.get());
        row.SetActive(true);
        row.setName(std::to_string(quest.id));
        if (auto* gems = rowPart<Text>(row, {0, 0}); gems && quest.RewardList.size() > 1) {
            gems->text = std::to_string(quest.RewardList[1].count);
        }
        if (auto* title = rowPart<Text>(row, {1})) title->text = quest.Title;
        // A quest without a target shows an empty bar.
        if (auto* bar = rowPart<Image>(row, {2, 0})) {
            bar->fillAmount = quest.TargetProgress > 0 ? static_cast<float>(quest.CurrentProgress) /
                                                             static_cast<float>(quest.TargetProgress)
                                                       : 0.0f;
        }
        if (auto* numbers = rowPart<Text>(row, {2, 1})) {
            numbers->text = std::to_string(quest.CurrentProgress) + "/" + std::to_string(quest.TargetProgress);
        }
        if (SceneObject* claim = row.child(3); claim && !quest.isCompleted) {
            if (auto* image = claim->getComponent<Image>()) image->color = grayscale;
            if (auto* button = claim->getComponent<Button>()) button->interactable = false;
        }
    }
}
