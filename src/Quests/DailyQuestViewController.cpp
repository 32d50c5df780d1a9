/*
 * Draws the daily quest rows, keeps the all-quests icon in step with its quest, and turns taps
 * into claims or a trip to a quest's screen. Quest state is read from DailyQuestManager, while the
 * prizes are kept here and matched to quests by position alone. Both kinds of claim follow one
 * path: check with the manager, stage the prizes on a PlayerOperation, hand it to Claim, and
 * finish in the callback. Every RewardGrant handed to Claim is settled once the answer is known.
 * Update compares reset counts, so a list that is up is rebuilt when the manager's quests or
 * claims were read anew.
 */
#include "Quests/DailyQuestViewController.hpp"

#include "Framework/Toast.hpp"
#include "Account/PlayerDataManager.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Platform/UI/Toggle.hpp"
#include "Quests/DailyQuestManager.hpp"
#include "Quests/QuestGuide.hpp"
#include "Quests/QuestTitles.hpp"
#include "Quests/RewardGrant.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Quests/RowParts.hpp"
#include "Shop/ButtonExtension.hpp"
#include "Summon/RewardController.hpp"

#include <map>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

// The id under which stage hands the yarn ball to stageGift.
constexpr std::int32_t kYarnBall = 100;
constexpr const char* kDone = "done";

RewardModel reward(RewardType type, const char* name, std::int32_t count) {
    RewardModel r;
    r.rewardType = type;
    r.name = name;
    r.count = count;
    return r;
}

// A quest's share done, 0 for a quest without a target.
float fillOf(const QuestModel& quest) {
    // The share is not capped: 5 of 4 gives 1.25, so callers test for a full bar with >= 1.
    if (quest.TargetProgress <= 0) return 0;
    return static_cast<float>(quest.CurrentProgress) / static_cast<float>(quest.TargetProgress);
}

}  // namespace

DailyQuestViewController::DailyQuestViewController() {
    // Seven entries, in the order of quest positions 0 to 6. The builder draws no row beyond this
    // list and GiveRewardItem refuses an index outside it, so reordering it changes what each
    // quest pays.
    complementReward = {
        reward(RewardType::balance, "喵餅乾", 10000), reward(RewardType::balance, "水晶", 10),
        reward(RewardType::item, "毛線球", 1),        reward(RewardType::balance, "喵餅乾", 10000),
        reward(RewardType::balance, "喵餅乾", 10000), reward(RewardType::balance, "水晶", 10),
        reward(RewardType::balance, "水晶", 10),
    };
}

// Built anew for each call, so the claim keeps its own copy for the callback. The order here is
// the order of staging and of showing.
std::vector<RewardModel> DailyQuestViewController::AllDailyRewardList() {
    return {reward(RewardType::balance, "喵餅乾", 20000), reward(RewardType::item, "毛線球", 2),
            reward(RewardType::item, "書籍", 1), reward(RewardType::balance, "水晶", 20),
            reward(RewardType::balance, "通用碎片", 2)};
}

FlowGraph* DailyQuestViewController::AllIconAnim() const {
    return AllDailyIcon ? AllDailyIcon->sceneObject().getComponent<FlowGraph>() : nullptr;
}

Button* DailyQuestViewController::AllIconButton() const {
    return AllDailyIcon ? AllDailyIcon->sceneObject().getComponent<Button>() : nullptr;
}

// The name alone decides how a prize is paid; rewardType plays no part. Currencies are tried
// first, then the yarn ball. A false result makes the caller give up the whole claim.
bool DailyQuestViewController::stage(PlayerOperation& operation, RewardGrant& grant, const RewardModel& reward) {
    if (currencyOfReward(reward.name)) return grant.stageCurrency(operation, reward);
    if (reward.name == "毛線球") return grant.stageGift(operation, kYarnBall, reward.count);
    // Any other name (the book) is shown without a grant.
    return true;
}

void DailyQuestViewController::Update() {
    AllDailyQuestCount();
    // A new game day while the list is up: draw it again from the fresh quests.
    if (built_ && DailyQuestManager::Instance().ResetCount() != builtForReset_) {
        // The old rows go first, since the builder only adds rows and would otherwise leave two of
        // each.
        DestroyDailyQuestList();
        DailyQuestBuilder();
    }
}

void DailyQuestViewController::AllDailyQuestCount() {
    const auto& list = DailyQuestManager::Instance().DailyQuestList();
    // Position 7 exists only with at least eight quests; with a shorter list the icon and bar stay
    // as they are.
    if (list.size() <= DailyQuestManager::kAllQuestsPosition) return;
    const QuestModel& all = list[DailyQuestManager::kAllQuestsPosition];
    const float fill = fillOf(all);
    // isCompleted means claimed, not merely finished: a full bar with the reward still waiting
    // keeps its colours.
    if (AllDailyIcon) AllDailyIcon->color = all.isCompleted ? grayscale : Color{1, 1, 1, 1};
    if (AllDailyQuestProgress) AllDailyQuestProgress->fillAmount = fill;
    if (AllDailyQuestProgresseText) {
        AllDailyQuestProgresseText->text =
            std::to_string(all.CurrentProgress) + " / " + std::to_string(all.TargetProgress);
    }
    // Only a full bar that was not claimed yet makes the icon usable.
    const bool ready = fill >= 1 && !all.isCompleted;
    // The graph is written only when the value changes, although this runs every frame.
    if (auto* graph = AllIconAnim(); graph && graph->GetBool(kDone) != ready) graph->SetBool(kDone, ready);
    if (auto* button = AllIconButton()) button->interactable = ready;
    if (PackagePanel && all.isCompleted && PackagePanel->activeSelf()) PackagePanel->SetActive(false);
}

void DailyQuestViewController::DailyQuestBuilder() {
    Log::info("Builder Daily Quest List");
    // Returning here leaves built_ false, so Update does not keep trying to redraw a list that was
    // never drawn.
    if (!view || !rowTemplate) return;
    auto& manager = DailyQuestManager::Instance();
    const auto& list = manager.DailyQuestList();
    // The last quest is the all-quests one and gets no row: 8 quests and 7 prizes give 7 rows. The
    // size becomes an int before the subtraction, so an empty list gives -1 and the loop is
    // skipped.
    const int rows = std::min(static_cast<int>(list.size()) - 1, static_cast<int>(complementReward.size()));
    for (int position = 0; position < rows; ++position) {
        const QuestModel& quest = list[static_cast<std::size_t>(position)];
        const RewardModel& prize = complementReward[static_cast<std::size_t>(position)];
        SceneObject& row = engine().instantiate(*rowTemplate, view.get());
        // The claim callback finds the row again by this name, so the two must be changed
        // together.
        row.setName("DailyQuest" + std::to_string(quest.id));
        row.SetActive(true);

        if (auto* icon = rowPart<Image>(row, {0})) {
            if (prize.name == "喵餅乾") {
                icon->spritePath = kCookieIcon;
            } else if (prize.name == "水晶") {
                icon->spritePath = kGemIcon;
            } else if (prize.rewardType == RewardType::item) {
                // An item's picture file is named after the prize, so renaming a prize here also
                // needs a picture of that name.
                icon->spritePath = "Assets/Resources_moved/禮物/" + prize.name + ".png";
            }
        }
        if (auto* count = rowPart<Text>(row, {0, 0})) count->text = std::to_string(prize.count);
        if (auto* title = rowPart<Text>(row, {1})) SetText(*title, QuestTitleText(quest));
        if (auto* bar = rowPart<Image>(row, {2, 0})) bar->fillAmount = fillOf(quest);
        if (auto* numbers = rowPart<Text>(row, {2, 1})) {
            numbers->text = std::to_string(quest.CurrentProgress) + "/" + std::to_string(quest.TargetProgress);
        }
        // The template's child order is fixed: child 3 is the button and child 4 the stamp, as
        // markRowClaimed expects too.
        SceneObject* buttonObject = row.child(3);
        SceneObject* stamp = row.child(4);
        if (!buttonObject) continue;
        buttonObject->setName("DailyQuestClaim" + std::to_string(quest.id));
        auto* button = buttonObject->getComponent<Button>();
        auto* buttonImage = buttonObject->getComponent<Image>();
        auto* caption = rowPart<Text>(*buttonObject, {0});
        if (stamp) stamp->SetActive(false);
        // Claimed is tested before progress, because a claimed quest has normally reached its
        // target as well and would otherwise offer its button again.
        if (quest.isCompleted) {
            buttonObject->SetActive(false);
            if (stamp) stamp->SetActive(true);
            auto* icon = rowPart<Image>(row, {0});
            auto* bar = rowPart<Image>(row, {2, 0});
            if (icon && caption && bar) MarkCompletedQuest(*icon, *caption, *bar);
        } else if (quest.CurrentProgress >= quest.TargetProgress) {
            if (caption) SetText(*caption, "Common.Done");
            if (buttonImage) buttonImage->spritePath = kDoneButton;
            // The tap carries the position, not the quest id, as both the prize list and the
            // manager's Claim go by position.
            if (button) ButtonExtension::GetBtnIndex(*button, position, *this, &DailyQuestViewController::GiveRewardItem);
        } else {
            buttonObject->setName("DailyQuestGo" + std::to_string(quest.id));
            if (caption) SetText(*caption, "Common.Go");
            if (buttonImage) buttonImage->spritePath = kGuideButton;
            if (button) {
                ButtonExtension::GetBtnIndex(*button, quest.TrackingData, *this, &DailyQuestViewController::QuestGuide);
            }
        }
    }
    built_ = true;
    // Remembers which state of the quests was drawn; Update redraws as soon as the manager's count
    // differs.
    builtForReset_ = manager.ResetCount();
}

void DailyQuestViewController::DestroyDailyQuestList() {
    built_ = false;
    if (!view) return;
    // Walks a copy, since destroying rows may change the list being walked. Every child of view
    // goes, so rowTemplate must not be kept under it.
    for (SceneObject* row : std::vector<SceneObject*>(view->children())) {
        engine().destroy(*row);
    }
}

void DailyQuestViewController::MarkCompletedQuest(Image& RawrdIcon, Text& btnText, Image& progressImage) {
    SetPlainText(btnText, {});
    RawrdIcon.color = grayscale;
    progressImage.color = grayscale;
}

// Gives a drawn row the look the builder gives a claimed quest, without rebuilding the list. Keep
// the two in step.
void DailyQuestViewController::markRowClaimed(SceneObject& row) {
    SceneObject* buttonObject = row.child(3);
    if (buttonObject) buttonObject->SetActive(false);
    if (SceneObject* stamp = row.child(4)) stamp->SetActive(true);
    auto* icon = rowPart<Image>(row, {0});
    auto* bar = rowPart<Image>(row, {2, 0});
    auto* caption = buttonObject ? rowPart<Text>(*buttonObject, {0}) : nullptr;
    if (icon && caption && bar) MarkCompletedQuest(*icon, *caption, *bar);
}

void DailyQuestViewController::GiveRewardItem(int index) {
    if (index < 0 || index >= static_cast<int>(complementReward.size())) return;
    auto& manager = DailyQuestManager::Instance();
    if (!manager.IsClaimable(index) || manager.IsClaiming(index)) {
        Log::info("Daily quest " + std::to_string(index) + " cannot be claimed now");
        return;
    }
    // Copied, because the answer arrives later and the callback needs the prize as it was when
    // tapped.
    const RewardModel prize = complementReward[static_cast<std::size_t>(index)];
    const std::int32_t questId = manager.DailyQuestList()[static_cast<std::size_t>(index)].id;
    // The reward and the claim's record are one operation: a second tap, a refusal or a
    // kill pays nothing or all of it, and the quest shows claimed once it was paid.
    PlayerOperation claim("Daily quest " + std::to_string(questId) + " claimed");
    RewardGrant grant;
    if (!stage(claim, grant, prize)) {
        Log::error("Daily quest " + std::to_string(questId) + ": its reward " + prize.name + " cannot be granted");
        return;
    }
    // The panel may be gone when the answer comes; the callback tests this reference before
    // touching any of its parts.
    Ref<DailyQuestViewController> self(this);
    const bool sent = manager.Claim(index, claim, [self, grant, prize, questId](bool paid) {
        // Settling the grant and sending the quest event come before the test of self, so a paid
        // claim is still counted when the panel has gone.
        grant.settle(paid);
        if (!paid) return;
        Log::info("Reward：" + prize.name + " and count：" + std::to_string(prize.count));
        NotificationCenter::NotifyEvent(EventArgs(Events::QuestEvent, std::string(QuestKeys::DailyCompelat)));
        if (!self) return;
        if (self->rewardController) self->rewardController->ShowRewards({prize}, nullptr);
        Vellum::Toast::Show(Vellum::Key("Toast.Claimed"));
        if (self->view) {
            // Looked up by name instead of holding the row, since the list may have been rebuilt
            // or emptied meanwhile. If no row is found, the next build draws it as claimed.
            if (SceneObject* row = self->view->findChild("DailyQuest" + std::to_string(questId))) self->markRowClaimed(*row);
        }
    });
    // Nothing was sent, so the grant is settled here as unpaid instead of in the callback.
    if (!sent) {
        grant.settle(false);
        Log::info("Daily quest " + std::to_string(index) + " cannot be claimed now");
    }
}

// Switches the icon off at once, but AllDailyQuestCount looks only at the fill and isCompleted and
// may switch it on again while the claim is under way. The IsClaiming test in AllDailyReward then
// turns a second tap away.
void DailyQuestViewController::GetDailyReward() {
    if (auto* graph = AllIconAnim()) graph->SetBool(kDone, false);
    if (auto* button = AllIconButton()) button->interactable = false;
    AllDailyReward();
}

void DailyQuestViewController::AllDailyReward() {
    auto& manager = DailyQuestManager::Instance();
    const int position = DailyQuestManager::kAllQuestsPosition;
    if (!manager.IsClaimable(position) || manager.IsClaiming(position)) {
        Log::info("The all-quests reward cannot be claimed now");
        return;
    }
    const auto rewards = AllDailyRewardList();
    PlayerOperation claim("The all-quests reward claimed");
    RewardGrant grant;
    for (const auto& prize : rewards) {
        if (!stage(claim, grant, prize)) {
            // Earlier prizes may already be staged when a later one is refused, so the grant is
            // settled as unpaid before leaving.
            grant.settle(false);
            Log::error("The all-quests reward " + prize.name + " cannot be granted; nothing is claimed");
            return;
        }
    }
    Ref<DailyQuestViewController> self(this);
    const bool sent = manager.Claim(position, claim, [self, grant, rewards](bool paid) {
        grant.settle(paid);
        if (!self) return;
        if (!paid) {
            // The reward can be claimed again.
            if (auto* button = self->AllIconButton()) button->interactable = true;
            return;
        }
        if (self->rewardController) self->rewardController->ShowRewards(rewards, nullptr);
        Vellum::Toast::Show(Vellum::Key("Toast.Claimed"));
        if (self->AllDailyIcon) self->AllDailyIcon->color = self->grayscale;
        if (self->PackagePanel) self->PackagePanel->SetActive(false);
        NotificationCenter::NotifyEvent(Events::DailyQuestUpdate);
    });
    if (!sent) {
        grant.settle(false);
        Log::info("The all-quests reward cannot be claimed now");
    }
}

void DailyQuestViewController::QuestGuide(std::string trackingEvent) {
    Log::info(trackingEvent);
    // The list is built again when the window next opens, as its close button leaves it.
    if (questWindow) DestroyDailyQuestList();
    // Runs even without a window; only emptying the list depends on having one.
    GoToQuestDestination(trackingEvent, questWindow.get());
}

// Reads the toggle on its own object every frame, so the label follows changes made by code as
// well as by taps.
void textcolor::Update() {
    auto* toggle = sceneObject().getComponent<Toggle>();
    if (!text || !toggle) return;
    text->color = toggle->isOn() ? Color{0.67f, 0.41f, 0.16f, 1} : Color{1, 0.93f, 0.86f, 1};
}
