#include "Quests/MainQuestViewController.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Quests/QuestManager.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

SceneObject* child(SceneObject& parent, std::size_t index) {
    const auto& children = parent.children();
    return index < children.size() ? children[index] : nullptr;
}

template <class T>
T* childComponent(SceneObject& parent, std::initializer_list<std::size_t> path) {
    SceneObject* at = &parent;
    for (std::size_t index : path) {
        at = child(*at, index);
        if (!at) return nullptr;
    }
    return at->getComponent<T>();
}

}  // namespace

std::vector<QuestModel>& MainQuestViewController::storyQuest() const { return QuestManager::Instance().storyQuests; }

void MainQuestViewController::Start() { MainQuestLsitBuilder(); }

void MainQuestViewController::MainQuestLsitBuilder() {
    const auto& quests = storyQuest();
    Log::info("MainQuestCount:" + std::to_string(quests.size()));
    if (!view || !rowTemplate) return;
    int position = 0;
    for (const QuestModel& quest : quests) {
        SceneObject& row = engine().instantiate(*rowTemplate, view.get());
        row.SetActive(true);
        row.setName(std::to_string(quest.id));
        if (auto* rect = row.getComponent<RectTransform>()) rect->anchoredPosition.y = -rowSpacing * position++;
        if (auto* gems = childComponent<Text>(row, {0, 0}); gems && quest.RewardList.size() > 1) {
            gems->text = std::to_string(quest.RewardList[1].count);
        }
        if (auto* title = childComponent<Text>(row, {1})) title->text = quest.Title;
        // A quest without a target shows an empty bar.
        if (auto* bar = childComponent<Image>(row, {2, 0})) {
            bar->fillAmount = quest.TargetProgress > 0 ? static_cast<float>(quest.CurrentProgress) /
                                                             static_cast<float>(quest.TargetProgress)
                                                       : 0.0f;
        }
        if (auto* numbers = childComponent<Text>(row, {2, 1})) {
            numbers->text = std::to_string(quest.CurrentProgress) + "/" + std::to_string(quest.TargetProgress);
        }
        if (SceneObject* claim = child(row, 3); claim && !quest.isCompleted) {
            if (auto* image = claim->getComponent<Image>()) image->color = grayscale;
            if (auto* button = claim->getComponent<Button>()) button->interactable = false;
        }
    }
    // The content grows with the list so the scroll view reaches its end.
    if (auto* rect = view->getComponent<RectTransform>()) rect->sizeDelta.y = rowSpacing * static_cast<float>(position);
}
