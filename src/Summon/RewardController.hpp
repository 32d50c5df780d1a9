#pragma once

#include "Cats/CatModel.hpp"
#include "Platform/Component.hpp"
#include "Platform/Math.hpp"
#include "Platform/ObjectRef.hpp"
#include "Quests/RewardModel.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vellum::Platform {
class Text;
}

// The shared reward panel: the cards of what the player just received, a special area
// (a cat picture, a profile picture, a friendship level), then, for a newly found cat,
// the unlocked-cat page. Confirming posts "Reward Confirmed". It also opens the three
// shortfall panels. It shows rewards; the caller grants them.
class RewardController : public Vellum::Platform::Component {
public:
    static constexpr const char* kRewardItemTag = "RewardItem";

    // Opens the panel on `RewardList`. `UnlockedCat` (or none) is presented after the list.
    void ShowRewards(const std::vector<RewardModel>& RewardList, const Vellum::CatModel* UnlockedCat);
    // Bound to the panel's confirm button.
    void ConfirmRewards();

    void ShowInsufficientCookiePanel();
    void ShowInsufficientGemPanel(std::int32_t cost);
    void ShowInsufficientSummonTicketPanel(std::int32_t cost);

    // The shortfall panels' ways on: each closes its panel and takes the player where more
    // can be had: cookies from the cat on the home screen (the gift list closed so the cat
    // shows), gems and summon tickets from the gem store.
    enum class Shortfall { Cookies, Gems, SummonTickets };
    void GoFromShortfall(Shortfall what);

    bool isOpen() const;
    // The rewards on the cards shown now, in the order they were added.
    std::vector<RewardModel> shownCards() const;

    // Scene references.
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> rewardPanel;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> rewardContent;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> rewardItemTemplate;  // tagged "RewardItem", inactive
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> specialRewardPanel;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> specialRewardCatImageControl;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> specialRewardProfilePicControl;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> specialRewardFriendshipControl;
    Vellum::Platform::Ref<Vellum::Platform::Text> specialRewardFriendshipLevelText;
    Vellum::Platform::Ref<Vellum::Platform::Text> specialRewardFriendshipIndicateText;
    // A story: the cat it is about and its text.
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> specialRewardStoryControl;
    Vellum::Platform::Ref<Vellum::Platform::Text> specialRewardStoryText;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> unlockCatPanel;  // carries the UnlockCatViewController
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> cookieInsufficientPanel;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> gemInsufficientPanel;
    Vellum::Platform::Ref<Vellum::Platform::Text> gemInsufficientCostText;  // optional
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> summonTicketInsufficientPanel;
    Vellum::Platform::Ref<Vellum::Platform::Text> summonTicketInsufficientCostText;  // optional
    // Held for the scene; no logic reads them.
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> rewardCatPanel;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> rewardConfirmationButton;

private:
    struct Card {
        Vellum::Platform::Ref<Vellum::Platform::SceneObject> object;
        RewardModel reward;
    };

    void addCard(const RewardModel& reward);
    void showSpecial(const RewardModel& reward);
    // The cat a special reward is about: the one it names, else the home cat.
    const Vellum::CatModel* specialCat(const RewardModel& reward) const;

    std::optional<Vellum::CatModel> unlockedCat;
    std::vector<Card> cards_;
};
