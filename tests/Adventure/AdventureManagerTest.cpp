/*
 * Plays the adventure screen on the embedded services and checks what a run costs, what it gives
 * and what the player sees. A full run goes in a fixed order: grant tickets, press start, tap the
 * building TapCounts times, then finishRun. Results are read from two sides, the game's own state
 * (cats, gifts, reward cards) and the records the services hold (balance, stored items). The two
 * can differ for some frames, so checks on an answer from the services wait with stepUntil.
 */
#include "Account/AuthManager.hpp"
#include "Adventure/AdventureFixture.hpp"
#include "Cats/InventoryDefinitions.hpp"
#include "Platform/Assets.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Platform/Sprites/SpriteRenderer.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/AdventureScreen.hpp"
#include "Summon/RewardController.hpp"

#include <gtest/gtest.h>

namespace Vellum::Testing {
namespace {

using namespace Platform;

// rewards() goes through the adventure pointer on each call, so it can't be used once a test has
// destroyed the screen and cleared that pointer.
class AdventureManagerTest : public AdventureFixture {
protected:
    ::RewardController& rewards() { return *adventure->RewardController->getComponent<::RewardController>(); }
    // A catalogue entry exists whether or not the player holds the gift, so its count is used only
    // when the inventory has the id too; otherwise the answer is 0.
    int heldGifts(int id) {
        auto* gift = gifts().getGiftDatabaseByID(id);
        return gifts().isGiftExistedInInventory(id) && gift ? gift->count : 0;
    }
    // Counts by tag over the whole engine, so icons left behind by an earlier page would be
    // counted as well.
    int iconCount() { return static_cast<int>(engine->findObjectsWithTag(AdventureManager::kCatIconTag).size()); }
};

TEST_F(AdventureManagerTest, PagesWrapBothWaysAndShowTheMapsCats) {
    const int last = static_cast<int>(adventure->maps.size()) - 1;
    ASSERT_EQ(last, 6);
    // Holding one cat of the last map makes the two pages tell apart: 1/6 on page 6 and 0/6 on
    // page 0.
    cats().saveToInventory(cats().getCatDatabaseByID(adventure->maps[6].obtainableCats[0]));

    adventure->ToPreviousPlace();
    frames(2);
    EXPECT_EQ(adventure->pageIndex, last);
    EXPECT_EQ(adventure->TitleName->text, adventure->maps[6].name);
    EXPECT_EQ(adventure->CollectionProgressText->text, "喵喵完成度(1/6)");
    EXPECT_EQ(iconCount(), 6);
    EXPECT_TRUE(adventure->ForegroundImage->sprite) << "the building's picture";
    EXPECT_TRUE(adventure->BackgroundImage->sprite) << "the background";

    adventure->ToNextPlace();
    frames(2);
    EXPECT_EQ(adventure->pageIndex, 0);
    EXPECT_EQ(adventure->TitleName->text, adventure->maps[0].name);
    EXPECT_EQ(adventure->CollectionProgressText->text, "喵喵完成度(0/6)");
    // Each of the two pages has six cats, so icons that outlived the page change would raise this
    // to 12.
    EXPECT_EQ(iconCount(), 6) << "the old page's icons are gone";
}

TEST_F(AdventureManagerTest, WithoutATicketThePanelShowsAndNothingIsSpent) {
    ASSERT_EQ(adventure->adventureTickets, 0);
    // The recorder has to exist before the press, or an event posted during the click would be
    // missed and the count of 0 would prove nothing.
    EventRecorder quests(Events::QuestEvent);
    adventure->OnClickStartAdventure();
    frames(2);
    EXPECT_TRUE(adventure->TicketInsufficientPanel->activeSelf());
    EXPECT_FALSE(adventure->isRunning());
    EXPECT_EQ(quests.count(), 0u);
    EXPECT_TRUE(log->contains("冒險票劵不足，無法冒險"));
    EXPECT_EQ(serviceBalance(AdventureManager::ticketBalanceID), 0);
}

TEST_F(AdventureManagerTest, ARunTakesExactlyItsTapsThenGivesACatAndAYarnBall) {
    grantTickets(2);
    EventRecorder quests(Events::QuestEvent);
    EventRecorder taps(Events::TappedBuilding);
    tapBuilding();
    EXPECT_EQ(taps.count(), 0u) << "the building takes no taps before a run";

    adventure->OnClickStartAdventure();
    adventure->OnClickStartAdventure();  // a second press while it runs starts nothing
    ASSERT_TRUE(adventure->isRunning());
    // An assertion that stops the test, because the next line reads payloads[0].
    ASSERT_EQ(quests.count(), 1u);
    EXPECT_EQ(std::get<std::string>(quests.payloads[0]), "Start Adventure");
    EXPECT_FALSE(adventure->LeftArrow->activeSelf());
    EXPECT_FALSE(adventure->BackToMainButton->activeSelf());
    ASSERT_TRUE(stepUntil([&] { return serviceBalance(AdventureManager::ticketBalanceID) == 1; }));
    // The ticket and the reward are one operation, sent as the run starts: the services hold
    // the cat and the yarn ball before the first tap; the player sees them after the taps.
    EXPECT_EQ(storedItems(kCatDefinitionId).size(), 1u);
    // The service keeps the count as text, hence "1" and not the number 1. The key "100" is the
    // yarn ball's gift id.
    EXPECT_EQ(storedItemsById(kGiftDefinitionId)["100"]["count"], "1");
    EXPECT_FALSE(rewards().isOpen());

    for (int i = 0; i < adventure->TapCounts; ++i) tapBuilding();
    EXPECT_EQ(taps.count(), static_cast<std::size_t>(adventure->TapCounts));
    // The last counted tap switches the building's collider off, which is why the extra tap below
    // posts no event.
    EXPECT_FALSE(adventure->ForegroundImage->getComponent<Collider2D>()->enabled());
    tapBuilding();
    EXPECT_EQ(taps.count(), static_cast<std::size_t>(adventure->TapCounts)) << "one more tap posts nothing";

    finishRun();
    EXPECT_EQ(cats().AvailableCats().size(), 1u) << "a new cat from the first map";
    EXPECT_EQ(heldGifts(AdventureManager::kYarnBallGiftID), 1);
    ASSERT_TRUE(rewards().isOpen());
    const auto cards = rewards().shownCards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].rewardType, RewardType::cat);
    EXPECT_EQ(cards[0].count, 1);
    EXPECT_EQ(cards[1].name, "毛線球");
    EXPECT_TRUE(adventure->LeftArrow->activeSelf());

    // The second run on the same screen needs all its taps again.
    rewards().ConfirmRewards();
    adventure->OnClickStartAdventure();
    ASSERT_TRUE(adventure->isRunning());
    // A count carried over from the first run would let the second one end before all its taps
    // were made.
    EXPECT_EQ(adventure->currentTapCounts, 0);
    frames(240);
    EXPECT_TRUE(adventure->isRunning()) << "a run without taps does not end by itself";
    for (int i = 0; i < adventure->TapCounts; ++i) tapBuilding();
    finishRun();
    EXPECT_EQ(heldGifts(AdventureManager::kYarnBallGiftID), 2);
    // Two tickets were granted and each of the two runs took one: 2 - 1 - 1 = 0.
    EXPECT_EQ(serviceBalance(AdventureManager::ticketBalanceID), 0);
}

TEST_F(AdventureManagerTest, ARefusedTicketChargeGivesNothing) {
    grantTickets(1);
    // Armed after the grant, so the single failure is left for the operation that the run sends
    // and is not used up by the tickets.
    hub->faults().failNext(CallKind::ApplyOperation, 1, "balance-insufficient");
    adventure->OnClickStartAdventure();
    // The taps are played in full although the charge is refused: the run still has to end, and
    // give nothing, once they are done.
    for (int i = 0; i < adventure->TapCounts; ++i) tapBuilding();
    finishRun();
    EXPECT_TRUE(log->containsError("the run ends without a reward"));
    EXPECT_TRUE(cats().AvailableCats().empty());
    EXPECT_EQ(heldGifts(AdventureManager::kYarnBallGiftID), 0);
    EXPECT_FALSE(rewards().isOpen());
    ASSERT_TRUE(stepUntil([&] { return adventure->adventureTickets == 1; })) << "the count comes back from the service";
    EXPECT_TRUE(adventure->StartAdventureButton->interactable);
    EXPECT_TRUE(storedItems(kCatDefinitionId).empty());
    EXPECT_EQ(serviceBalance(AdventureManager::ticketBalanceID), 1);
}

// The player leaves in the middle of the taps (a quit, or the screen torn down): what the
// ticket paid for is the player's all the same.
TEST_F(AdventureManagerTest, ARunLeftDuringItsTapsKeepsItsReward) {
    grantTickets(1);
    adventure->OnClickStartAdventure();
    tapBuilding();
    engine->destroy(adventure->sceneObject());
    // The component goes with its scene object, so the pointer is cleared. From here on the checks
    // use the inventories and the services, which outlive the screen.
    adventure = nullptr;
    ASSERT_TRUE(stepUntil([&] { return cats().AvailableCats().size() == 1; }));
    EXPECT_EQ(heldGifts(AdventureManager::kYarnBallGiftID), 1);
    EXPECT_EQ(serviceBalance(AdventureManager::ticketBalanceID), 0);
    EXPECT_EQ(storedItems(kCatDefinitionId).size(), 1u);
}

TEST_F(AdventureManagerTest, AHeldCatGivesItsTierFragmentsAndANewCatItsUnlockedPage) {
    CatModel* held = cats().getCatDatabaseByID(30);  // tier "B"
    cats().saveToInventory(held);
    // Read before the reward, since held points at the catalogue's own entry and its starFragments
    // changes in place. A tier "B" cat adds 5, so 0 would become 5.
    const int fragmentsBefore = held->starFragments;

    adventure->generateReward({30});
    ASSERT_TRUE(stepUntil([&] { return rewards().isOpen(); }));
    EXPECT_EQ(held->starFragments, fragmentsBefore + 5);
    EXPECT_EQ(storedItemsById(kCatDefinitionId)["30"]["starFragments"], std::to_string(fragmentsBefore + 5));
    ASSERT_EQ(rewards().shownCards().size(), 2u);
    EXPECT_EQ(rewards().shownCards()[0].count, 5);
    EXPECT_EQ(heldGifts(AdventureManager::kYarnBallGiftID), 1);
    rewards().ConfirmRewards();
    EXPECT_FALSE(rewards().unlockCatPanel->activeSelf()) << "no unlocked-cat page for a cat already held";

    adventure->generateReward({36});
    ASSERT_TRUE(stepUntil([&] { return rewards().isOpen(); }));
    EXPECT_TRUE(cats().isCatAvailable(36));
    // A new cat's card counts the cat itself, 1, where the held cat's card above counted its 5
    // fragments.
    EXPECT_EQ(rewards().shownCards()[0].count, 1);
    rewards().ConfirmRewards();
    EXPECT_TRUE(rewards().unlockCatPanel->activeSelf());
    EXPECT_EQ(heldGifts(AdventureManager::kYarnBallGiftID), 2);
    // Cats 30 and 36 are both among the six of the page on show, so the reward has to refresh the
    // progress text without a page change.
    EXPECT_EQ(adventure->CollectionProgressText->text, "喵喵完成度(2/6)");
}

TEST_F(AdventureManagerTest, AFirstTimePlayerFindsCat30WhateverTheMap) {
    AuthManager::Instance().isFirstTimePlay = true;
    const auto& farMap = adventure->maps[3].obtainableCats;
    // Makes sure cat 30 isn't on the far map; otherwise an ordinary draw could find it and the
    // test would pass by chance.
    ASSERT_EQ(std::count(farMap.begin(), farMap.end(), 30), 0);
    adventure->generateReward(farMap);
    ASSERT_TRUE(stepUntil([&] { return cats().isCatAvailable(30); }));
    EXPECT_EQ(cats().AvailableCats().size(), 1u);
}

TEST_F(AdventureManagerTest, AMapWithoutADrawableCatEndsWithAnErrorAndNoCat) {
    // No frame is stepped before the checks, so the error has to be logged within the call itself.
    // The yarn ball is withheld along with the cat.
    adventure->generateReward({});
    EXPECT_TRUE(log->containsError("the run ends without a cat"));
    EXPECT_TRUE(cats().AvailableCats().empty());
    EXPECT_EQ(heldGifts(AdventureManager::kYarnBallGiftID), 0);
}

TEST_F(AdventureManagerTest, AMapsFileWithACatIdThatIsNotA32BitWholeNumberIsDamaged) {
    for (const char* id : {"1e300", "5000000000", "-2.5", "\"30\"", "null"}) {
        log->clear();
        // A fresh instance for each id, so maps parsed for one case can't show up in the next. The
        // bad id follows a good one, 30: one bad entry rejects the whole file. 5000000000, for
        // example, is whole but above the 32-bit maximum of 2147483647.
        AdventureManager plain;
        plain.parseMapsInfo({true, std::string(R"({"data":[{"name":"王國","obtainableCats":[30,)") + id + "]}]}", ""});
        EXPECT_TRUE(log->containsError("is damaged")) << id;
        EXPECT_TRUE(plain.maps.empty()) << id;
    }
}

TEST_F(AdventureManagerTest, GiveTicketWorksOnAPlainInstance) {
    AdventureManager daily;
    daily.GiveTicket();
    // The instance counts its ticket at once, before the service has answered. The balance, and
    // then the separate instance on the screen, catch up over later frames.
    EXPECT_EQ(daily.adventureTickets, 1);
    ASSERT_TRUE(stepUntil([&] { return serviceBalance(AdventureManager::ticketBalanceID) == 1; }));
    ASSERT_TRUE(stepUntil([&] { return adventure->adventureTickets == 1; })) << "the screen follows the service";
}

}  // namespace
}  // namespace Vellum::Testing
