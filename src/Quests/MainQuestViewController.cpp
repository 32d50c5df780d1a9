/*
 * Builds the story quest rows from QuestManager's list and makes each open row's button either
 * claim the quest or lead to where it is done. Start draws the list; after that, Update compares
 * QuestManager's revision with the one last drawn and rebuilds every row when they differ. A claim
 * therefore needs no redraw call of its own, because it changes the revision. Rows are copies of
 * rowTemplate whose parts are found by child position, so the template's child order must match
 * the indexes used here.
 */
#include "Quests/MainQuestViewController.hpp"

#include "Framework/Toast.hpp"
#include "Framework/LocalizedText.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Quests/QuestGuide.hpp"
#include "Quests/QuestManager.hpp"
#include "Quests/QuestTitles.hpp"
#include "Quests/RowParts.hpp"
#include "Summon/RewardController.hpp"

#include <string>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

constexpr const char* kClaimArt = "Assets/任務系統/完成按鈕.png";
constexpr const char* kGuideArt = "Assets/任務系統/前往按鈕.png";

}  // namespace

std::vector<QuestModel>& MainQuestViewController::storyQuest() const { return QuestManager::Instance().storyQuests; }

void MainQuestViewController::Start() { MainQuestLsitBuilder(); }

void MainQuestViewController::Update() {
    if (QuestManager::Instance().Revision() != builtRevision_) MainQuestLsitBuilder();
}

void MainQuestViewController::destroyRows() {
    if (!view) return;
    // Walks a copy of the child list, so the loop does not depend on what the calls below do to
    // the original.
    for (SceneObject* row : std::vector<SceneObject*>(view->children())) {
        // Out of the column and of the names at once; the objects go at the frame's end.
        row->SetActive(false);
        row->setName("");
        engine().destroy(*row);
    }
}

void MainQuestViewController::MainQuestLsitBuilder() {
    auto& manager = QuestManager::Instance();
    // Recorded before the early return, so a view without its list or template does not try to
    // rebuild on every frame.
    builtRevision_ = manager.Revision();
    const auto& quests = storyQuest();
    Log::info("MainQuestCount:" + std::to_string(quests.size()));
    if (!view || !rowTemplate) return;
    destroyRows();
    // The list is a column: it places the copies one under another and grows with them.
    for (const QuestModel& quest : quests) {
        SceneObject& row = engine().instantiate(*rowTemplate, view.get());
        row.SetActive(true);
        row.setName(std::to_string(quest.id));
        // parseStoryQuests puts the story reward at index 0 and the gems at index 1; the size
        // check keeps a shorter list from being read past its end.
        if (auto* gems = rowPart<Text>(row, {0, 0}); gems && quest.RewardList.size() > 1) {
            gems->text = std::to_string(quest.RewardList[1].count);
        }
        if (auto* title = rowPart<Text>(row, {1})) SetText(*title, QuestTitleText(quest));
        // A quest without a target shows an empty bar.
        if (auto* bar = rowPart<Image>(row, {2, 0})) {
            // The casts keep the fraction: 3 of 5 fills 0.6 of the bar, where whole-number
            // division would give 0.
            bar->fillAmount = quest.TargetProgress > 0 ? static_cast<float>(quest.CurrentProgress) /
                                                             static_cast<float>(quest.TargetProgress)
                                                       : 0.0f;
        }
        if (auto* numbers = rowPart<Text>(row, {2, 1})) {
            numbers->text = std::to_string(quest.CurrentProgress) + "/" + std::to_string(quest.TargetProgress);
        }
        SceneObject* claim = row.child(3);
        if (!claim) continue;
        auto* button = claim->getComponent<Button>();
        auto* image = claim->getComponent<Image>();
        auto* caption = rowPart<Text>(*claim, {0});
        SceneObject* stamp = row.child(4);
        if (stamp) stamp->SetActive(false);
        const std::int32_t id = quest.id;
        Ref<MainQuestViewController> self(this);
        // Claimed is tested first because applyRecord marks claimed quests as completed too; the
        // other way round they would show the claim button again.
        if (manager.IsClaimed(id)) {
            claim->SetActive(false);
            if (stamp) stamp->SetActive(true);
            if (auto* icon = rowPart<Image>(row, {0})) icon->color = grayscale;
        } else if (quest.isCompleted) {
            claim->setName("StoryQuestClaim" + std::to_string(id));
            if (caption) SetText(*caption, "Common.Claim");
            if (image) image->spritePath = kClaimArt;
            // Sending a claim and a failed claim both raise the revision, so one redraw locks the
            // button and a later one frees it.
            if (button) {
                // A claim on its way takes no second tap.
                button->interactable = !manager.IsClaiming(id);
                button->onClick.AddListener([self, id] {
                    if (self) self->ClaimStoryQuest(id);
                });
            }
        } else {
            claim->setName("StoryQuestGo" + std::to_string(id));
            if (caption) SetText(*caption, "Common.Go");
            if (image) image->spritePath = kGuideArt;
            if (button) {
                const std::string key = quest.TrackingData;
                button->onClick.AddListener([self, key] {
                    if (self) GoToQuestDestination(key, self->questWindow.get());
                });
            }
        }
    }
}

void MainQuestViewController::ClaimStoryQuest(std::int32_t id) {
    // The callback holds the panel and not this view, so the rewards can still show if the view is
    // gone when the answer comes.
    Ref<RewardController> panel = rewardController;
    QuestManager::Instance().ClaimStoryQuest(id, [panel](const QuestModel& quest) {
        if (panel) panel->ShowRewards(quest.RewardList, nullptr);
        Vellum::Toast::Show(Vellum::Key("Toast.Claimed"));
    });
}
