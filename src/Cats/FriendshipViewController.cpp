/*
 * Draws the selected cat's friendship panel and turns its button presses into claims and level
 * raises at FriendshipManager. updateAllQuestState fills the quest slots; assignFriendshipLevel
 * fills the level, bar and upgrade button. Both read the cat and its quests afresh on enabling, on
 * a FriendshipUpdate event and when the manager answers, so no progress is copied here. A slot
 * does remember the quest id and claimed flag it last drew, which decide whether its picture is
 * loaded again.
 */
#include "Cats/FriendshipViewController.hpp"

#include "Framework/Toast.hpp"
#include "Account/BalanceType.hpp"
#include "Account/PlayerDataManager.hpp"
#include "Cats/CatDataManager.hpp"
#include "Cats/FriendshipManager.hpp"
#include "Cats/FriendshipRewards.hpp"
#include "Cats/RewardPanelCalls.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Slider.hpp"
#include "Platform/UI/Text.hpp"
#include "Quests/QuestTitles.hpp"

#include <optional>
#include <string>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

constexpr const char* kQuestPictures = "Assets/Resources_moved/親密度任務/";
constexpr const char* kReady = "Common.Done";
constexpr const char* kNotReady = "Common.NotYet";

CatModel* currentCat() { return CatDataManager::IsInitialized() ? CatDataManager::Instance().CurrentCat : nullptr; }

std::vector<QuestModel>* currentQuests() {
    return FriendshipManager::IsInitialized() ? FriendshipManager::Instance().CurrentCatFriendshipQuest() : nullptr;
}

void setPicture(Image* image, const std::string& path) {
    if (!image) return;
    // Dropping the old sprite keeps the previous quest's picture from staying beside the new path.
    // The object is switched on as well, because clearSlot may have hidden it.
    image->sprite = nullptr;
    image->spritePath = path;
    image->sceneObject().SetActive(true);
}

}  // namespace

FriendshipViewController::FriendshipViewController() : _friendshipRewards(FriendshipRewards::ItemRewards()) {}

// The slot holds references, so writing s.questID or s.isCompleted changes the panel's own fields.
// Any index but 0 and 1 yields the third slot, so callers keep the index in range.
FriendshipViewController::Slot FriendshipViewController::slot(int index) {
    switch (index) {
        case 0: return {quest1ID, quest1Image, quest1Text, quest1Button, isQuest1Completed};
        case 1: return {quest2ID, quest2Image, quest2Text, quest2Button, isQuest2Completed};
        default: return {quest3ID, quest3Image, quest3Text, quest3Button, isQuest3Completed};
    }
}

void FriendshipViewController::Start() {
    NotificationCenter::AttachListener(Events::FriendshipUpdate,
                                       EventCallback::Bind<&FriendshipViewController::_updateAllQuestState>(this));
    listening_ = true;
}

void FriendshipViewController::OnEnable() {
    // Opening the panel shows the cat as it is now, even when no update came since it was made.
    updateAllQuestState();
    assignFriendshipLevel();
}

void FriendshipViewController::OnDestroy() {
    // Without a Start there is nothing to detach. The binding has to name the same method and
    // object as the one attached there.
    if (!listening_) return;
    NotificationCenter::DetachListener(Events::FriendshipUpdate,
                                       EventCallback::Bind<&FriendshipViewController::_updateAllQuestState>(this));
    listening_ = false;
}

void FriendshipViewController::_updateAllQuestState(EventArgs&) {
    Log::info("Event Called!");
    updateAllQuestState();
    assignFriendshipLevel();
}

void FriendshipViewController::clearSlot(int index) {
    Slot s = slot(index);
    // An id of -1 makes the next unclaimed quest differ from what the slot remembers, so its
    // picture is loaded and the image hidden below comes back.
    s.questID = -1;
    s.isCompleted = false;
    if (s.text) s.text->text.clear();
    if (s.button) s.button->interactable = false;
    if (s.image) s.image->sceneObject().SetActive(false);
}

void FriendshipViewController::loadQuestImage(int questIndex, const QuestModel& _quest) {
    setPicture(slot(questIndex).image.get(), kQuestPictures + _quest.Title + ".png");
}

void FriendshipViewController::loadCompletionImage(int index) {
    setPicture(slot(index).image.get(), std::string(kQuestPictures) + "friendship_quest_clear.png");
}

void FriendshipViewController::updateAllQuestState() {
    std::vector<QuestModel>* quests = currentQuests();
    for (int i = 0; i < kSlots; ++i) {
        // Covers a missing list and a short one: with two quests, slots 0 and 1 are drawn and slot
        // 2 is cleared.
        if (!quests || i >= static_cast<int>(quests->size())) {
            clearSlot(i);
            continue;
        }
        const QuestModel& q = (*quests)[static_cast<std::size_t>(i)];
        Slot s = slot(i);
        if (q.isCompleted) {
            if (s.button) s.button->interactable = false;
            s.isCompleted = true;
            s.questID = q.id;
            loadCompletionImage(i);
        } else if (s.questID != q.id || s.isCompleted) {
            // A new quest, possibly of the same kind as the one claimed in this slot before.
            loadQuestImage(i, q);
            s.questID = q.id;
            s.isCompleted = false;
        }
        // Progress moves while the id stays the same, so the text is written on every redraw even
        // when the picture above is left alone.
        if (s.text) {
            SetText(*s.text, "Friendship.QuestLine", QuestTitleText(q), q.CurrentProgress, q.TargetProgress);
        }
        if (s.button) {
            // Reaching the target is enough and passing it still counts: 3 of 3 or 4 of 3 can be
            // claimed, 2 of 3 cannot.
            s.button->interactable = !q.isCompleted && q.CurrentProgress >= q.TargetProgress;
            // A claimed quest says so on its button.
            if (auto* caption = s.button->sceneObject().getComponentInChildren<Text>(true)) {
                SetText(*caption, q.isCompleted ? "Common.Claimed" : "Common.Claim");
            }
        }
    }
}

void FriendshipViewController::showMaxed(bool maxed) {
    for (auto& row : questRows) {
        // A row should be active exactly when the cat is not maxed, so equality means it is in the
        // wrong state. Rows already right are left untouched by repeated redraws.
        if (row && row->activeSelf() == maxed) row->SetActive(!maxed);
    }
    if (maxedState && maxedState->activeSelf() != maxed) maxedState->SetActive(maxed);
    // Nothing is left to raise: the level-up button goes with the quests (where a finished
    // state is built to take their place).
    if (maxedState && friendshipUpgradeButton && friendshipUpgradeButton->sceneObject().activeSelf() == maxed) {
        friendshipUpgradeButton->sceneObject().SetActive(!maxed);
    }
}

void FriendshipViewController::showUpgrade(bool ready) {
    if (friendshipUpgradeButton) friendshipUpgradeButton->interactable = ready;
    if (friendshipUpgradeIndicateText) SetText(*friendshipUpgradeIndicateText, ready ? kReady : kNotReady);
}

void FriendshipViewController::assignFriendshipLevel() {
    CatModel* cat = currentCat();
    if (!cat) {
        if (friendshipLevel) friendshipLevel->text = "-";
        if (friendshipPointsProgress) {
            // A range of 1 holding 0 draws an empty bar without needing a level's requirement; the
            // top level below uses 1 of 1 for a full one.
            friendshipPointsProgress->maxValue = 1;
            friendshipPointsProgress->setValue(0);
        }
        if (friendshipPointsText) friendshipPointsText->text.clear();
        showUpgrade(false);
        return;
    }
    // Returns before FriendshipPointsRequired is asked, as there is no next level, and sets its
    // own caption in place of the two that showUpgrade chooses from.
    if (cat->friendshipLevel >= kMaxFriendshipLevel) {
        // The end of the road: a full bar, no quests, nothing left to raise.
        showMaxed(true);
        if (friendshipLevel) friendshipLevel->text = std::to_string(cat->friendshipLevel);
        if (friendshipPointsProgress) {
            friendshipPointsProgress->maxValue = 1;
            friendshipPointsProgress->setValue(1);
        }
        if (friendshipPointsText) friendshipPointsText->text = "MAX";
        if (friendshipUpgradeButton) friendshipUpgradeButton->interactable = false;
        if (friendshipUpgradeIndicateText) SetText(*friendshipUpgradeIndicateText, "Friendship.MaxedShort");
        return;
    }
    showMaxed(false);
    const int required = FriendshipManager::FriendshipPointsRequired(cat->friendshipLevel);
    if (friendshipLevel) friendshipLevel->text = std::to_string(cat->friendshipLevel);
    if (friendshipPointsProgress) {
        // The range is set before the value, so the points are placed against this level's
        // requirement and not the one drawn before.
        friendshipPointsProgress->maxValue = static_cast<float>(required);
        friendshipPointsProgress->setValue(static_cast<float>(cat->friendshipPoints));
    }
    if (friendshipPointsText) friendshipPointsText->text = std::to_string(cat->friendshipPoints) + "/" + std::to_string(required);
    // Fullness is the cat's own points, whatever the bar shows.
    showUpgrade(cat->friendshipLevel < kMaxFriendshipLevel && cat->friendshipPoints >= required);
}

void FriendshipViewController::MarkQuestCompleted(int index) {
    CatModel* cat = currentCat();
    std::vector<QuestModel>* quests = currentQuests();
    // The quests may have changed since the button was drawn, so the press is checked against them
    // again, here and in the two tests below; a rejection redraws the slots to match. The log
    // counts from 1: index 0 is reported as quest 1.
    if (!cat || !quests || index < 0 || index >= static_cast<int>(quests->size()) || index >= kSlots) {
        Log::error("Friendship: there is no quest " + std::to_string(index + 1) + " to claim");
        updateAllQuestState();
        return;
    }
    const QuestModel& quest = (*quests)[static_cast<std::size_t>(index)];
    if (quest.isCompleted) {
        Log::info("Friendship: quest " + quest.Title + " has already been claimed");
        updateAllQuestState();
        return;
    }
    if (quest.CurrentProgress < quest.TargetProgress) {
        Log::info("Friendship: quest " + quest.Title + " is not reached yet");
        updateAllQuestState();
        return;
    }
    Slot s = slot(index);
    if (s.button) s.button->interactable = false;
    // The points and the claim are one operation; the slot shows it once it was stored.
    Ref<FriendshipViewController> self(this);
    // The answer may come late, as a claim can wait behind another change, so the callback holds a
    // Ref and checks it before touching the panel. Its result is ignored because both outcomes are
    // redrawn from the models.
    const bool sent = FriendshipManager::Instance().MarkQuestCompleted(cat->id, index, [self](bool) {
        if (!self) return;
        self->updateAllQuestState();
        self->assignFriendshipLevel();
    });
    if (!sent) Log::info("Friendship: quest " + quest.Title + " cannot be claimed now");
    updateAllQuestState();
}

void FriendshipViewController::UpgradeCatFriendship() {
    CatModel* cat = currentCat();
    if (!cat) {
        Log::error("Friendship: no cat is selected to raise");
        return;
    }
    // A level above the top is pulled back in the model, so 103 becomes 100; nothing is sent for
    // this.
    if (cat->friendshipLevel >= kMaxFriendshipLevel) {
        cat->friendshipLevel = kMaxFriendshipLevel;
        Log::info("Friendship: the top level is reached");
        assignFriendshipLevel();
        return;
    }
    if (cat->friendshipPoints < FriendshipManager::FriendshipPointsRequired(cat->friendshipLevel)) {
        Log::info("Friendship: not enough friendship points for the next level");
        assignFriendshipLevel();
        return;
    }
    // The new level, its rewards and the new quests are one operation; the panel shows the
    // rewards once it was stored.
    const std::vector<RewardModel> rewards = FriendshipRewards::ForLevel(cat->friendshipLevel + 1, _friendshipRewards);
    Ref<FriendshipViewController> self(this);
    // ForLevel was given the level to be reached, so a cat at 4 is paid for 5. The callback copies
    // that list, since it can outlive this call, and shows the same rewards that were sent.
    const bool sent = FriendshipManager::Instance().RaiseLevel(cat->id, rewards, [self, rewards](bool raised) {
        if (!self) return;
        if (raised) {
            RewardPanelCalls::ShowRewards(self->rewardController.get(), rewards);
            Vellum::Toast::Show(Vellum::Key("Toast.Claimed"));
        }
        // Redrawn after a refusal too: if the points still suffice, assignFriendshipLevel makes
        // the upgrade button pressable again.
        self->updateAllQuestState();
        self->assignFriendshipLevel();
    });
    if (!sent) {
        Log::error("Friendship: the level is not raised now");
        return;
    }
    showUpgrade(false);
}

