/*
 * Presents granted rewards and the panels for a currency that ran short. ShowRewards opens the
 * panel and sends each reward either to addCard, which builds a card, or to showSpecial, which
 * turns on a fixed area. ConfirmRewards then destroys the cards, closes the panel and either posts
 * RewardConfirmed or hands the cat to the unlocked-cat page. cards_ and unlockedCat carry the
 * state between these two calls. The shortfall panels are independent of it: the ShowInsufficient
 * methods open them, and GoFromShortfall closes them and leads the player to where the currency is
 * found.
 */
#include "Summon/RewardController.hpp"

#include "Cats/CatDataManager.hpp"
#include "Framework/Global.hpp"
#include "Framework/LocalizedText.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Quests/QuestManager.hpp"
#include "Summon/RewardItemController.hpp"
#include "Summon/SpriteSlot.hpp"
#include "Summon/UnlockCatViewController.hpp"

#include <algorithm>
#include <cmath>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

// The two screen names are compared with the flow graph's current state name, so they must match
// it exactly; kGiftList names a scene object.
constexpr const char* kHomeScreen = "GamePlay";
constexpr const char* kGemStoreScreen = "GemStore";
constexpr const char* kGiftList = "GiftList";

void show(const Ref<SceneObject>& object) {
    if (object) object->SetActive(true);
}

// The image a special control holds among its children (or on itself).
Image* imageUnder(const Ref<SceneObject>& control) {
    if (!control) return nullptr;
    // Children are tried in order, each with what lies below it; the control's own image is used
    // only when none of them has one.
    for (auto* child : control->children()) {
        if (auto* image = child->getComponentInChildren<Image>(true)) return image;
    }
    return control->getComponent<Image>();
}

}  // namespace

bool RewardController::isOpen() const { return rewardPanel && rewardPanel->activeSelf(); }

std::vector<RewardModel> RewardController::shownCards() const {
    std::vector<RewardModel> shown;
    // Holds only what addCard built, so a special reward appears here only if it was shown as a
    // card.
    for (const auto& card : cards_) {
        if (card.object) shown.push_back(card.reward);
    }
    return shown;
}

void RewardController::ShowRewards(const std::vector<RewardModel>& RewardList, const CatModel* UnlockedCat) {
    if (UnlockedCat) {
        unlockedCat = *UnlockedCat;
    } else {
        // Without this, a cat left from an earlier call would open its page after these rewards.
        unlockedCat.reset();
    }
    show(rewardPanel);
    for (const auto& reward : RewardList) {
        switch (reward.rewardType) {
            case RewardType::item:
            case RewardType::cat:
            case RewardType::balance: addCard(reward); break;
            case RewardType::special_story:
            case RewardType::special_catImage:
            case RewardType::special_profilePics:
            case RewardType::special_friendship: showSpecial(reward); break;
        }
    }
}

void RewardController::addCard(const RewardModel& reward) {
    if (!rewardItemTemplate || !rewardContent) {
        Log::error("Reward panel '" + name() + "': no card template or container; the reward " + reward.name +
                   " is not shown");
        return;
    }
    SceneObject& card = engine().instantiate(*rewardItemTemplate, rewardContent.get());
    card.SetActive(true);
    // The container's grid places the card (and shrinks them all when they are many).
    card.transform().setLocalScale({1, 1, 1});
    if (auto* item = card.getComponentInChildren<RewardItemController>(true)) item->assignRewardData(reward);
    if (auto* image = card.getComponentInChildren<Image>(true)) image->setEnabled(true);
    if (auto* text = card.getComponentInChildren<Text>(true)) text->setEnabled(true);
    // The reference lets ConfirmRewards destroy exactly this card, and the reward is kept for
    // shownCards.
    cards_.push_back({Ref<SceneObject>(&card), reward});
}

// Chooses the cat whose picture goes with a special reward: the named one if the catalogue has it,
// otherwise CurrentCat. The result is null before CatDataManager is initialized, so showSpecial
// tests it and loads no picture then.
const CatModel* RewardController::specialCat(const RewardModel& reward) const {
    if (!CatDataManager::IsInitialized()) return nullptr;
    auto& cats = CatDataManager::Instance();
    if (!reward.name.empty()) {
        if (const CatModel* named = cats.getCatDatabaseByName(reward.name)) return named;
        Log::error("Reward panel: the special reward names the cat '" + reward.name +
                   "', which the catalogue does not hold; showing the home cat");
    }
    return cats.CurrentCat;
}

void RewardController::showSpecial(const RewardModel& reward) {
    const CatModel* cat = specialCat(reward);
    // The column of the profile picture and the friendship level takes room only for them:
    // a story has the whole width beside its cat.
    if (specialRewardProfilePicControl) {
        // The column is the control's parent. When that parent is specialRewardPanel itself it is
        // left alone, since the switch would then act on the whole special panel and not on a
        // column.
        if (SceneObject* side = specialRewardProfilePicControl->parent(); side && side != specialRewardPanel.get()) {
            side->SetActive(reward.rewardType != RewardType::special_story);
        }
    }
    switch (reward.rewardType) {
        case RewardType::special_catImage:
            show(specialRewardPanel);
            show(specialRewardCatImageControl);
            if (cat) Summon::loadSpriteInto(imageUnder(specialRewardCatImageControl), "Cat/x" + cat->name + ".png");
            break;
        case RewardType::special_profilePics:
            show(specialRewardPanel);
            if (cat) {
                Summon::loadSpriteInto(imageUnder(specialRewardProfilePicControl),
                                       "Assets/Resources_moved/頭貼/" + cat->name + "★.png");
            }
            show(specialRewardProfilePicControl);
            break;
        case RewardType::special_story:
            // A panel without the story's area shows it as a card, as before.
            if (!specialRewardStoryControl) {
                addCard(reward);
                break;
            }
            show(specialRewardPanel);
            show(specialRewardStoryControl);
            if (cat) Summon::loadSpriteInto(imageUnder(specialRewardStoryControl), "Cat/x" + cat->name + ".png");
            if (specialRewardStoryText) {
                std::string english;
                if (QuestManager::IsInitialized()) {
                    // optionalData is both the story text and the key of its English version. When
                    // no translation is found, english stays empty and is passed on as such.
                    const auto& stories = QuestManager::Instance().storyTextsEN;
                    if (auto found = stories.find(reward.optionalData); found != stories.end()) english = found->second;
                }
                Vellum::SetText(*specialRewardStoryText, Vellum::LocalText::both(reward.optionalData, english));
            }
            break;
        case RewardType::special_friendship: {
            show(specialRewardPanel);
            show(specialRewardFriendshipControl);
            // The level is read from the home cat when the reward is shown; with no home cat both
            // texts become blank.
            const CatModel* home = CatDataManager::IsInitialized() ? CatDataManager::Instance().CurrentCat : nullptr;
            const std::string level = home ? std::to_string(home->friendshipLevel) : std::string();
            if (specialRewardFriendshipLevelText) specialRewardFriendshipLevelText->text = level;
            if (specialRewardFriendshipIndicateText) specialRewardFriendshipIndicateText->text = level;
            break;
        }
        default: break;
    }
}

// Ends what ShowRewards began. RewardConfirmed is posted from here when no cat was unlocked or the
// page is missing; when the page exists, it receives the cat and this method posts nothing.
void RewardController::ConfirmRewards() {
    // Only this panel's cards go: the template (and another panel's cards) share the tag.
    for (auto& card : cards_) {
        if (auto* object = card.object.get()) engine().destroy(*object);
    }
    cards_.clear();
    // Cards and panel go before the event, so a listener finds isOpen() false and can call
    // ShowRewards again without its new cards being destroyed by this call.
    if (rewardPanel) rewardPanel->SetActive(false);
    if (!unlockedCat) {
        NotificationCenter::NotifyEvent(Events::RewardConfirmed);
        return;
    }
    show(unlockCatPanel);
    if (auto* page = unlockCatPanel ? unlockCatPanel->getComponent<UnlockCatViewController>() : nullptr) {
        page->assignCatData(*unlockedCat);
    } else {
        Log::error("Reward panel '" + name() + "': no unlocked-cat page; confirming the rewards");
        // Reset before the event: a listener may call ShowRewards with another cat, and a reset
        // afterwards would drop it.
        unlockedCat.reset();
        NotificationCenter::NotifyEvent(Events::RewardConfirmed);
        return;
    }
    unlockedCat.reset();
}

void RewardController::ShowInsufficientCookiePanel() { show(cookieInsufficientPanel); }

void RewardController::GoFromShortfall(Shortfall what) {
    for (const auto& panel : {cookieInsufficientPanel, gemInsufficientPanel, summonTicketInsufficientPanel}) {
        if (panel) panel->SetActive(false);
    }
    auto& flow = Vellum::Global::Instance().gameFlow;
    const auto* graph = flow.graph.get();
    // Without a graph the name is empty and matches neither screen, so cookies lead to Finish and
    // the other currencies to BranchTo.
    const std::string screen = graph ? graph->CurrentStateName() : std::string();
    if (what == Shortfall::Cookies) {
        if (screen == kHomeScreen) {
            if (auto* gifts = engine().findIncludingInactive(kGiftList)) gifts->SetActive(false);
            Log::info("Shortfall: back to the cat for cookies");
        } else {
            Log::info("Shortfall: home to the cat for cookies");
            flow.Finish();
        }
        return;
    }
    // Already in the store: closing the panels was all there was to do.
    if (screen == kGemStoreScreen) return;
    Log::info(std::string("Shortfall: to the gem store for ") + (what == Shortfall::Gems ? "gems" : "summon tickets"));
    flow.BranchTo(kGemStoreScreen, true);
}

// The text shows the number passed in as cost, with no balance subtracted: 50 is shown as "50".
void RewardController::ShowInsufficientGemPanel(std::int32_t cost) {
    show(gemInsufficientPanel);
    if (gemInsufficientCostText) gemInsufficientCostText->text = std::to_string(cost);
}

void RewardController::ShowInsufficientSummonTicketPanel(std::int32_t cost) {
    show(summonTicketInsufficientPanel);
    if (summonTicketInsufficientCostText) summonTicketInsufficientCostText->text = std::to_string(cost);
}
