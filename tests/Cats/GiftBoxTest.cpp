/*
 * Drives the gift box from packing to delivery against a service whose latency and failures the
 * tests control, and compares the screen, the stored record and the balances. A packed gift
 * appears in the box at once: it comes from stock when some is held and is bought otherwise. Costs
 * add up until purchases have been quiet for a moment, then go out together, and a refusal undoes
 * what was shown early. Dropping the box on the cat turns its gifts into experience and empties
 * it. Many expectations therefore come in two halves around settle(): what shows at once, and what
 * the service holds afterwards.
 */
#include "Cats/CatDisplayInput.hpp"
#include "Cats/CatExperience.hpp"
#include "Cats/GiftBoxFixture.hpp"
#include "Cats/InventoryDefinitions.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Framework/PlayerPrefsUtility.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/UI/Text.hpp"
#include "Summon/GachaManager.hpp"
#include "Summon/RewardController.hpp"

#include <algorithm>

namespace Vellum::Testing {
namespace {

using Platform::CallKind;

// Adds readers of the saved state to what the fixture offers. Expectations on display and gift()
// look at the running game, while stored() and storedGiftCount() look at what was saved, so a
// change that was shown but never written fails a test.
class GiftBoxTest : public GiftBoxFixture {
protected:
    // Lets the 0.12 s of quiet pass and the charges reach the service and come back.
    void settle() { frames(20); }
    // The box as the player's record holds it ("(none)" as one id -1 when there is no record).
    std::vector<std::int32_t> stored() {
        // The key is tested before values[...] is used, because operator[] would insert an empty
        // text for a missing record and the two cases could no longer be told apart. An existing
        // record with an empty box gives {}, a missing record gives {-1}.
        auto values = cloudValues({GiftBoxRecord::kKey});
        std::vector<std::int32_t> ids;
        if (values.count(GiftBoxRecord::kKey) == 0) return {-1};
        EXPECT_TRUE(GiftBoxRecord::Decode(values[GiftBoxRecord::kKey], ids)) << values[GiftBoxRecord::kKey];
        return ids;
    }
    // Returns the count as stored text, so "(none)" means that no item is stored for the gift,
    // which differs from an item holding "0".
    std::string storedGiftCount(int id) {
        auto items = storedItemsById(kGiftDefinitionId);
        auto it = items.find(std::to_string(id));
        return it == items.end() ? std::string("(none)") : it->second["count"];
    }
};

// Packs the same gift twice with one held. The first takes the stock, costs nothing and posts no
// quest event; the second finds none left and costs 300, so the balance ends at 5000 - 300 = 4700.
// The box holds the gift twice, since it keeps one id per gift packed and not a set of ids.
TEST_F(GiftBoxTest, AGiftHeldOncePacksFromStockAndTheNextOneIsBought) {
    gifts().IncrementGift(100, 1);
    EventRecorder quests(Events::QuestEvent);
    pack(100);
    EXPECT_EQ(gifts().isGiftExistedInInventory(100), false);
    EXPECT_EQ(entry(100)->countText->text, "300") << "the entry now shows the price";
    EXPECT_TRUE(entry(100)->costTypeIcon->sceneObject().activeSelf());
    EXPECT_EQ(display->cookieCost, 0);
    EXPECT_TRUE(quests.payloads.empty()) << "a gift from stock is not a purchase";

    // Between this pack and settle() the cost is only noted: cookieCost is 300 and GiftsPaidFor()
    // is false, although the quest event has already been posted. After settle() the service has
    // taken the 300 and the gifts count as paid.
    pack(100);
    EXPECT_EQ(display->cookieCost, 300);
    EXPECT_FALSE(display->GiftsPaidFor());
    ASSERT_EQ(quests.count(), 1u);
    EXPECT_EQ(std::get<std::string>(quests.payloads[0]), "Purchased Gift");
    settle();
    EXPECT_EQ(serviceBalance("COOKIES"), 4700);
    EXPECT_TRUE(display->GiftsPaidFor());
    EXPECT_EQ(packedIDs(), (std::vector<int>{100, 100}));
    EXPECT_EQ(stored(), (std::vector<std::int32_t>{100, 100}));
    EXPECT_TRUE(log->contains("加入禮物: 毛線球"));
}

TEST_F(GiftBoxTest, AHeldCountOfZeroOrLessMeansNoneAndTheGiftIsBought) {
    // A held record whose count is not above 0 is no stock.
    gifts().IncrementGift(101, 1);
    // The count is set directly, which leaves the gift in the held list with nothing to take.
    // DecrementGift would have removed it from the list, and this case would not arise.
    gift(101).count = 0;
    // Passing false asks for the gift from stock. With a count of 0 that must be refused with an
    // error and leave the box empty, while the ordinary pack() below falls back to buying at 600.
    display->sendGift(&gift(101), false);
    EXPECT_TRUE(display->packedGifts.empty());
    EXPECT_TRUE(log->containsError("is not held: it cannot be packed from stock"));
    pack(101);
    EXPECT_EQ(display->cookieCost, 600);
}

// Three purchases in a row, each followed by fewer frames than the quiet time needs. They end as
// one cookie charge of 300 + 600 = 900 and one gem charge of 10. Once the charges are sent,
// cookieCost is back at 0 and purchaseGift is cleared, so the next purchase starts a new batch.
TEST_F(GiftBoxTest, QuickPurchasesMakeOneChargePerCurrency) {
    pack(100);
    frames(3);
    pack(101);
    frames(3);
    pack(110);
    frames(3);
    EXPECT_EQ(chargesOf["COOKIES"], 0) << "nothing is charged while purchases keep coming";
    settle();
    EXPECT_EQ(chargesOf["COOKIES"], 1);
    EXPECT_EQ(chargesOf["GEMS"], 1);
    EXPECT_EQ(serviceBalance("COOKIES"), 5000 - 900);
    EXPECT_EQ(serviceBalance("GEMS"), 100 - 10);
    EXPECT_EQ(display->cookieCost, 0);
    EXPECT_FALSE(display->purchaseGift);
}

// Affordability has to count money that is promised but not yet taken. After the 3000 gift 2000
// cookies remain, so the 2500 gift is refused both while the first cost is waiting to be sent and
// while its charge is on its way.
TEST_F(GiftBoxTest, PurchasesThatTogetherExceedTheBalanceStopAtTheBalance) {
    // 5000 cookies: 3000 + 2500 is more than the player has, though each alone is not.
    pack(109);
    pack(108);
    EXPECT_EQ(packedIDs(), (std::vector<int>{109}));
    EXPECT_TRUE(log->contains("Not enough cookies for 書籍"));
    // While the charge is on its way, and until the shown balance catches up, it still counts.
    hub->faults().setLatency(CallKind::ApplyOperation, 30);
    // Twelve frames are enough for the quiet time to end and the charge to leave, but with this
    // latency not for the answer to arrive. In that gap cookieCost is already 0, so the 3000 has
    // to be found in SpendsInFlight, or the player could spend it twice.
    frames(12);
    EXPECT_EQ(display->cookieCost, 0) << "the charge has been sent";
    EXPECT_EQ(PlayerDataManager::Instance().Cookies(), 2000) << "the charge on its way shows at once";
    EXPECT_EQ(PlayerDataManager::Instance().SpendsInFlight(BalanceType::cookie), 3000);
    pack(108);
    EXPECT_EQ(packedIDs(), (std::vector<int>{109})) << "2000 cookies left, 書籍 costs 2500";
    hub->faults().setLatency(CallKind::ApplyOperation, 0);
    // Two rounds give the charge that left under the long latency time to come back before the
    // next purchase. Gift 106 then costs 1200 of the 2000 left, which leaves 800 both in the
    // service and on the screen.
    settle();
    settle();
    pack(106);
    settle();
    EXPECT_EQ(serviceBalance("COOKIES"), 5000 - 3000 - 1200);
    EXPECT_EQ(PlayerDataManager::Instance().Cookies(), 800);
}

// The box first holds a gift that is settled, then two bought ones whose charge fails. The refusal
// must remove the two unpaid gifts and keep the settled one. The drop made meanwhile gives no
// experience, neither at once nor after the refusal.
TEST_F(GiftBoxTest, ARefusedChargeTakesTheUnpaidGiftsOutAndTheBoxIsNotGivenMeanwhile) {
    gifts().IncrementGift(102, 1);
    pack(102);
    settle();
    EXPECT_EQ(storedGiftCount(102), "(none)") << "the stock taken went with the box's contents";
    EXPECT_EQ(stored(), (std::vector<std::int32_t>{102}));
    // Armed after the settle() above, so that the failure meets the charge for gifts 100 and 101
    // and not the write that stored gift 102.
    hub->faults().failNext(CallKind::ApplyOperation, 1, "the economy is down");
    pack(100);
    pack(101);
    dropOnCat();  // sends the charges at once; the drop waits for them
    EXPECT_TRUE(log->contains("still being paid for"));
    EXPECT_EQ(packedIDs().size(), 3u);
    settle();
    EXPECT_TRUE(log->containsError("was refused"));
    EXPECT_EQ(packedIDs(), (std::vector<int>{102})) << "only the gift already paid for stays";
    EXPECT_EQ(stored(), (std::vector<std::int32_t>{102}));
    EXPECT_EQ(serviceBalance("COOKIES"), 5000);
    EXPECT_EQ(cat->experimentPoints, 0);
}

// Gifts taken from stock come back when their batch is refused; one bought with them is not
// charged and not in the box.
TEST_F(GiftBoxTest, ARefusedBatchPutsTheStockBackAndChargesNothing) {
    gifts().IncrementGift(102, 2);
    // Lets the stock of 2 be stored before the failure is armed; otherwise the failure could fall
    // on that write instead of the box's batch.
    frames(2);
    hub->faults().failNext(CallKind::ApplyOperation, 1, "the economy is down");
    // One gift from stock and one bought gift share a batch, so they succeed or fail together. The
    // count goes 2, 1 and back to 2 on the refusal, in memory, on the list entry and in the store,
    // and the 300 for gift 100 is never taken.
    pack(102);
    pack(100);
    EXPECT_EQ(gift(102).count, 1) << "the count drops at once";
    settle();
    EXPECT_TRUE(packedIDs().empty());
    EXPECT_EQ(gift(102).count, 2);
    EXPECT_EQ(entry(102)->countText->text, "2");
    EXPECT_EQ(storedGiftCount(102), "2");
    EXPECT_EQ(serviceBalance("COOKIES"), 5000);
    EXPECT_EQ(stored(), (std::vector<std::int32_t>{-1})) << "no record written";
}

// A purchase of the same gift still on its way (from the shop) is counted in the stock the
// box writes: 2 held, 1 bought, 1 packed leaves 2.
TEST_F(GiftBoxTest, PackingFromStockCountsAPurchaseOfTheSameGiftInFlight) {
    gifts().IncrementGift(102, 2);
    frames(2);
    hub->faults().setLatency(CallKind::ApplyOperation, 3);
    Platform::PlayerOperation purchase("Shop: gift 102 x1");
    purchase.decrement("COOKIES", 100);
    // Staging adds the gift to the purchase operation, so the cookies and the gift are applied as
    // one. The count in memory follows when GiftsGranted() is called, and that happens only if the
    // operation succeeded.
    ASSERT_TRUE(gifts().StageGifts(purchase, 102, 1));
    auto bought = PlayerDataManager::Instance().Apply(purchase);
    bought.then([](const auto& done) {
        if (done.succeeded()) GiftDataManager::Instance().GiftsGranted(102, 1);
    });
    pack(102);
    settle();
    hub->faults().setLatency(CallKind::ApplyOperation, 0);
    settle();
    ASSERT_TRUE(bought.succeeded());
    EXPECT_EQ(gift(102).count, 2);
    EXPECT_EQ(storedGiftCount(102), "2");
}

// Builds just the parts of the reward screen that a shortfall needs: a hidden panel and its cost
// text. The second purchase follows with no frame in between, so the first 60 gems have to be
// counted before their charge has even been sent.
TEST_F(GiftBoxTest, AGemGiftTooDearShowsItsRealPriceOnTheShortfallPanel) {
    auto& control = engine->createObject("RewardControl");
    auto& rewards = control.addComponent<RewardController>();
    auto& panel = engine->createObject("GemInsufficientPanel", &control);
    panel.SetActive(false);
    rewards.gemInsufficientPanel = &panel;
    rewards.gemInsufficientCostText = &engine->createObject("CostText", &control).addComponent<Platform::Text>();
    display->rewardControl = &control;
    // 100 gems: the first 星星糖 (60) is bought, the second is 60 more than the 40 left.
    pack(115);
    pack(115);
    EXPECT_EQ(packedIDs(), (std::vector<int>{115}));
    EXPECT_TRUE(panel.activeSelf());
    // The text is the whole price of the gift. The amount still missing would be 60 - 40 = 20.
    EXPECT_EQ(rewards.gemInsufficientCostText->text, "60");
}

// The count changes while the list is inactive, so activating it again must refresh the entries.
// Without that, the entry would go on showing the price 300 although two are held and packing
// would be free.
TEST_F(GiftBoxTest, OpeningTheListShowsWhatIsHeldNow) {
    EXPECT_EQ(entry(100)->countText->text, "300") << "none held: the price";
    display->sceneObject().SetActive(false);
    // A yarn ball from elsewhere (a quest, a summon) while the list is closed.
    gifts().IncrementGift(100, 2);
    display->sceneObject().SetActive(true);
    EXPECT_EQ(entry(100)->countText->text, "2");
}

// Three frames are shorter than the quiet time, so a charge seen after them was sent by the pause
// or by the destruction of the panel. Waiting for the quiet time there could lose purchases
// already shown as made. The counter runs on over both parts, hence 1 and then 2.
TEST_F(GiftBoxTest, PendingChargesAreSentWhenTheAppPausesOrThePanelGoes) {
    pack(100);
    engine->setApplicationPaused(true);
    frames(3);
    EXPECT_EQ(chargesOf["COOKIES"], 1);
    engine->setApplicationPaused(false);
    pack(101);
    engine->destroy(display->sceneObject());
    frames(3);
    EXPECT_EQ(chargesOf["COOKIES"], 2);
    EXPECT_EQ(serviceBalance("COOKIES"), 5000 - 300 - 600);
}

// Follows a full box through delivery: experience, level-ups, the events posted, the hidden slot
// pictures and the stored result. The fifth gift fills the box, which is when the full message is
// logged.
TEST_F(GiftBoxTest, TheBoxOnTheCatGivesExperienceLevelsAndEmptiesTheBox) {
    cat->level = 1;
    cat->experimentPoints = 50;
    // 100 + 101 + 101 + 100 + 110: 30 + 60 + 60 + 30 + 160 = 340.
    for (int id : {100, 101, 101, 100, 110}) pack(id);
    EXPECT_TRUE(log->contains("禮物盒已經滿了!"));
    settle();
    // The recorders start after packing and settling, so the purchase events of the five gifts are
    // not among those counted below.
    EventRecorder quests(Events::QuestEvent);
    EventRecorder catEvents(Events::CatEvent);
    dropOnCat();
    EXPECT_TRUE(log->contains("Give gift to cat."));
    // 390: 100 for level 2, 200 for level 3, 90 left.
    EXPECT_EQ(cat->level, 3);
    EXPECT_EQ(cat->experimentPoints, 90);
    EXPECT_TRUE(display->packedGifts.empty());
    EXPECT_FALSE(drag->isUnlocked()) << "the empty box waits for the next gift";
    ASSERT_EQ(quests.count(), 1u);
    EXPECT_EQ(std::get<std::string>(quests.payloads[0]), "Send Gift");
    ASSERT_EQ(catEvents.count(), 1u);
    EXPECT_EQ(std::get<std::string>(catEvents.payloads[0]), "Giving Gift");
    EXPECT_FALSE(display->giftBox->getComponent<PackageController>()->pack1->sceneObject().activeSelf());
    frames(2);
    EXPECT_EQ(storedItemsById(kCatDefinitionId)["30"].at("level"), "3");
    // An empty list here means that the record exists and holds no gifts. A record that was never
    // written would read as {-1}.
    EXPECT_EQ(stored(), (std::vector<std::int32_t>{})) << "the emptied box with the experience";
    dropOnCat();
    EXPECT_EQ(log->count("Give gift to cat."), 1u) << "a second drop gives nothing";
}

// The emptied box and the cat's experience are one operation: refused, the box is back and
// the cat as it was, on the screen and in the services.
TEST_F(GiftBoxTest, ARefusedDeliveryKeepsTheBoxAndTheCatAsTheyWere) {
    cat->level = 1;
    cat->experimentPoints = 50;
    for (int id : {100, 101}) pack(id);
    settle();
    hub->faults().failNext(CallKind::ApplyOperation, 1, "the economy is down");
    dropOnCat();
    EXPECT_EQ(cat->level, 2) << "90 + 50: level 2 with 40, shown at once";
    settle();
    EXPECT_TRUE(log->containsError("Giving the gift box was refused"));
    EXPECT_EQ(packedIDs(), (std::vector<int>{100, 101}));
    EXPECT_EQ(cat->level, 1);
    EXPECT_EQ(cat->experimentPoints, 50);
    EXPECT_EQ(stored(), (std::vector<std::int32_t>{100, 101}));
    EXPECT_EQ(storedItemsById(kCatDefinitionId)["30"].at("level"), "1");
    dropOnCat();
    settle();
    EXPECT_EQ(cat->experimentPoints, 40);
    EXPECT_EQ(storedItemsById(kCatDefinitionId)["30"].at("level"), "2");
    EXPECT_EQ(storedItemsById(kCatDefinitionId)["30"].at("experimentPoints"), "40");
    EXPECT_EQ(stored(), (std::vector<std::int32_t>{}));
}

// A star upgrade of the cat on its way: the box waits, so neither write loses the other's
// change (the upgrade's new rank, the box's experience).
TEST_F(GiftBoxTest, TheBoxWaitsForAStarUpgradeOfTheCatOnItsWay) {
    cat->level = 1;
    // Gives the cat exactly the fragments an upgrade needs, so that upgradeStarLevel() has
    // something to send.
    cat->starFragments = cat->starUpgradeRequiredAmount;
    const int rank = cat->starLevel;
    pack(100);
    settle();
    hub->faults().setLatency(CallKind::ApplyOperation, 10);
    auto upgrade = cats().upgradeStarLevel(cat);
    dropOnCat();
    EXPECT_TRUE(log->contains("The cat's last change is still being saved"));
    hub->faults().setLatency(CallKind::ApplyOperation, 0);
    ASSERT_TRUE(stepUntil([&] { return upgrade.IsCompleted(); }));
    ASSERT_TRUE(upgrade.succeeded()) << upgrade.errorMessage();
    dropOnCat();
    settle();
    const auto stored = storedItemsById(kCatDefinitionId)["30"];
    EXPECT_EQ(stored.at("starLevel"), std::to_string(rank + 1));
    EXPECT_EQ(stored.at("experimentPoints"), "30");
}

// A summon that draws the held cat again writes its whole record too: the box waits for it,
// and the cat keeps both the fragments and the box's experience, on the screen and stored.
TEST_F(GiftBoxTest, TheBoxWaitsForASummonOfTheCatOnItsWay) {
    auto& gacha = engine->createObject("Gacha").addComponent<GachaManager>();
    frames(2);
    cat->level = 1;
    cat->experimentPoints = 0;
    // The expected total is worked out before the summon changes the cat. at() is used so that a
    // tier missing from the map throws instead of quietly adding 0.
    const int fragments = cat->starFragments + gacha.tierToFragmentMap.at(cat->tier);
    pack(100);
    settle();
    hub->faults().setLatency(CallKind::ApplyOperation, 10);
    GachaModel again;
    again.type = RewardType::cat;
    again.id = std::to_string(kCat);
    again.counts = 1;
    again.probability = 100;
    gacha.giveReward({again});
    dropOnCat();
    EXPECT_TRUE(log->contains("The cat's last change is still being saved"));
    hub->faults().setLatency(CallKind::ApplyOperation, 0);
    // The summon hands back nothing to wait on, so the test polls CatBeingWritten() until the
    // cat's write is over. Dropping earlier would be turned away again.
    ASSERT_TRUE(stepUntil([&] { return !cats().CatBeingWritten(kCat); }));
    EXPECT_EQ(cat->starFragments, fragments);
    dropOnCat();
    settle();
    EXPECT_EQ(cat->starFragments, fragments);
    EXPECT_EQ(cat->experimentPoints, 30);
    const auto stored = storedItemsById(kCatDefinitionId)["30"];
    EXPECT_EQ(stored.at("starFragments"), std::to_string(fragments));
    EXPECT_EQ(stored.at("experimentPoints"), "30");
}

// Two drops that must give nothing: an empty box on the cat, and a filled box beside it. The gift
// comes from stock on purpose, because a bought one would post a quest event and the recorder
// could not stay empty. After the miss the box is back at (200, 300) with its gift still inside.
TEST_F(GiftBoxTest, AnEmptyBoxOrADropBesideTheCatGivesNothing) {
    EventRecorder quests(Events::QuestEvent);
    dropOnCat();
    EXPECT_TRUE(log->contains("The gift box is empty"));
    gifts().IncrementGift(100, 1);
    pack(100);
    dragBox({-200, 200});  // high above the cat
    EXPECT_TRUE(quests.payloads.empty());
    EXPECT_EQ(packedIDs(), (std::vector<int>{100}));
    EXPECT_TRUE(log->contains("Back to origin position."));
    EXPECT_EQ(display->giftBox->getComponent<Platform::RectTransform>()->anchoredPosition, (Platform::Vec2{200, 300}));
}

// Dragging the box and touching the cat use the same finger, so the cat's input is off during a
// drag. After a normal end it returns once a frame has passed without a finger down. Closing the
// panel ends the drag without OnEndDrag, so that path must turn the input back on itself, or the
// cat would stay untouchable.
TEST_F(GiftBoxTest, TheCatsTouchInputSitsOutADragOfTheBox) {
    auto& input = engine->find("Cat Renderer")->addComponent<CatDisplayInput>();
    Platform::PointerEventData data;
    drag->OnBeginDrag(data);
    EXPECT_FALSE(input.enabled());
    drag->OnEndDrag(data);
    frames(1);  // no finger on the screen any more
    EXPECT_TRUE(input.enabled());
    drag->OnBeginDrag(data);
    display->sceneObject().SetActive(false);  // the panel closed mid-drag
    EXPECT_TRUE(input.enabled());
}

// Entry i of the table is what level i + 1 needs to reach the next one, so table[0] = 100 takes
// level 1 to level 2. The sampled entries cover the start, both sides of a change in step and the
// steep end.
TEST_F(GiftBoxTest, LevellingFollowsTheTableAndStopsAtOneHundred) {
    const auto table = CatExperience::BuildRequiredExperiences();
    ASSERT_EQ(table.size(), 100u);
    EXPECT_EQ(table[0], 100);
    EXPECT_EQ(table[19], 2000);
    EXPECT_EQ(table[20], 2200);
    EXPECT_EQ(table[35], 5400);
    EXPECT_EQ(table[96], 495800);
    EXPECT_EQ(table[97], 598200);
    EXPECT_EQ(table[98], 803000);
    EXPECT_EQ(table[99], 1000000);
    struct Case {
        CatExperience::Progress from;
        std::int64_t delta;
        CatExperience::Progress to;
    };
    // 50 + 300 = 350 pays 100 and 200 and leaves 50 at level 3. 900000 at level 99 pays 803000 and
    // leaves 97000. A cat already at level 100 gains nothing more. 1999 + 1 meets the 2000 of
    // level 20 exactly and gives level 21 with 0. The last case needs a 64-bit delta, and its
    // remainder is held at the largest 32-bit value instead of wrapping.
    for (const Case& c : {Case{{1, 50}, 300, {3, 50}}, Case{{99, 0}, 900000, {100, 97000}},
                          Case{{100, 97000}, 5000, {100, 97000}}, Case{{20, 1999}, 1, {21, 0}},
                          Case{{1, 0}, 1'000'000'000'000, {100, 2147483647}}}) {
        const auto got = CatExperience::AddExperience(table, c.from, c.delta);
        EXPECT_EQ(got.level, c.to.level) << c.from.level << "+" << c.delta;
        EXPECT_EQ(got.experience, c.to.experience) << c.from.level << "+" << c.delta;
    }
}

// The unknown id sits between two known ones, so the test also shows that the gifts around it keep
// their order. Loading drops it from the box in play; the record is written without it when the
// next gift is packed.
TEST_F(GiftBoxTest, TheBoxComesBackAfterARestartWithoutGiftsTheCatalogueLacks) {
    gifts().IncrementGift(100, 1);
    pack(100);
    pack(102);
    settle();
    EXPECT_EQ(stored(), (std::vector<std::int32_t>{100, 102}));
    // A gift id the catalogue does not know slipped into the stored box.
    saveCloud(GiftBoxRecord::kKey, "[100,999,102]");
    restartGame();
    readyCatalogues();
    buildWorld();
    openPanel();
    EXPECT_TRUE(log->contains("Packed Gifts: [100, 999, 102]"));
    EXPECT_TRUE(log->containsError("gift 999, which is not in the gift catalogue"));
    EXPECT_EQ(packedIDs(), (std::vector<int>{100, 102}));
    EXPECT_TRUE(display->giftBox->getComponent<PackageController>()->pack2->sceneObject().activeSelf());
    // After a restart the balance arrives later than the panel opens. Packing before that would
    // find 0 cookies and be refused, as no gift 100 is left in stock.
    ASSERT_TRUE(stepUntil([] { return PlayerDataManager::Instance().Cookies() > 0; }));
    pack(100);
    settle();
    EXPECT_EQ(stored(), (std::vector<std::int32_t>{100, 102, 100})) << "written again without it";
}

// A save from before the record kept the box on the device: read from there once, moved to
// the record, and then kept only there.
TEST_F(GiftBoxTest, ABoxKeptOnTheDeviceMovesToThePlayersRecordOnce) {
    restartGame();
    PlayerPrefsUtility::SetIntArray(GiftDisplay::kPackedGiftsKey, {101, 100});
    readyCatalogues();
    buildWorld();
    openPanel();
    EXPECT_EQ(packedIDs(), (std::vector<int>{101, 100}));
    settle();
    EXPECT_EQ(stored(), (std::vector<std::int32_t>{101, 100}));
    EXPECT_FALSE(engine->preferences().HasKey(GiftDisplay::kPackedGiftsKey));

    // A device copy left beside a record is not read again.
    restartGame();
    PlayerPrefsUtility::SetIntArray(GiftDisplay::kPackedGiftsKey, {110});
    readyCatalogues();
    buildWorld();
    openPanel();
    EXPECT_EQ(packedIDs(), (std::vector<int>{101, 100}));
    EXPECT_FALSE(engine->preferences().HasKey(GiftDisplay::kPackedGiftsKey));
}

// The multiplier steps round from X1 to X1000 and back, and the price and the lights follow it.
// The bonus gift at X1 costs 150, so five of them fill the box and come to 750.
TEST_F(GiftBoxTest, TheBonusGiftFollowsTheMultiplierAndAFullBoxTakesNoMore) {
    EXPECT_EQ(display->priceText->text, "150");
    std::vector<std::string> rates;
    for (int i = 0; i < 5; ++i) {
        display->OnClickMultiplierButton();
        rates.push_back(display->multiplierText->text);
    }
    EXPECT_EQ(rates, (std::vector<std::string>{"X10", "X50", "X100", "X1000", "X1"}));
    EXPECT_TRUE(log->contains("倍率指示燈檢查: 4"));
    auto& lights = *display->multiplierButton;
    EXPECT_TRUE(lights.child(0)->activeSelf());
    EXPECT_FALSE(lights.child(1)->activeSelf());

    // A step the catalogue sells nothing for shows no price and sells nothing.
    gift(201).giftType = "N";
    display->OnClickMultiplierButton();
    EXPECT_EQ(display->priceText->text, "");
    display->PurchaseGiftItem();
    EXPECT_TRUE(log->containsError("No bonus gift is sold at the multiplier X10"));
    EXPECT_TRUE(display->packedGifts.empty());
    for (int i = 0; i < 4; ++i) display->OnClickMultiplierButton();

    EventRecorder quests(Events::QuestEvent);
    for (int i = 0; i < 5; ++i) display->PurchaseGiftItem();
    EXPECT_EQ(packedIDs(), (std::vector<int>(5, 200)));
    // Each purchase posts two quest events, and this counts the ones specific to the bonus gift.
    // That is why the total below is 10 for five purchases and stays 10 after the refused sixth.
    EXPECT_EQ(std::count(quests.payloads.begin(), quests.payloads.end(), EventArgs::Payload(std::string("Buy BounsGift"))), 5);
    log->clear();
    display->PurchaseGiftItem();
    EXPECT_EQ(quests.count(), 10u) << "a full box posts nothing";
    EXPECT_TRUE(log->contains("禮物盒已經滿了!"));
    EXPECT_EQ(log->count("內裝有: 喵布丁"), 5u);
    // No frame has run since the purchases, so the whole 5 x 150 is still waiting to be charged. A
    // sixth, refused purchase must not add to it.
    EXPECT_EQ(display->cookieCost, 750);
}

}  // namespace
}  // namespace Vellum::Testing
