#include "Account/PlayerDataManager.hpp"
#include "Cats/CatsFixture.hpp"
#include "Platform/Assets.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Text.hpp"
#include "Platform/WallClock.hpp"
#include "Scenes/RewardPanel.hpp"
#include "Summon/GachaManager.hpp"
#include "Summon/RewardController.hpp"
#include "Summon/RewardItemController.hpp"

#include <map>
#include <set>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

GachaModel entry(RewardType type, std::string id, int counts, int probability) {
    GachaModel reward;
    reward.type = type;
    reward.id = std::move(id);
    reward.counts = counts;
    reward.probability = probability;
    return reward;
}

// A summon screen's logic on the embedded services, on 15 January: the table's January
// entry asks 60 gems a draw.
class GachaManagerTest : public Testing::CatsFixture {
protected:
    static constexpr int kJanuaryCost = 60;

    // The clock is set before the manager exists, because the month decides which table entry it
    // uses. The panel must be assigned before frames are stepped, and no test may press before the
    // table is Ready, which takes some frames.
    void SetUp() override {
        CatsFixture::SetUp();
        readyCatalogues();
        wallClock(*engine).set({2026, 1, 15, 10, 0, 0});
        player = &engine->createObject("Player").addComponent<PlayerDataManager>();
        rewards = &Scenes::buildRewardPanel(*engine);
        gacha = &engine->createObject("Gacha").addComponent<GachaManager>();
        gacha->rewardController = rewards;
        ASSERT_TRUE(stepUntil([&] { return gacha->tableState() == GachaManager::TableState::Ready; }));
        frames(2);
    }

    // Waits for both copies of the balance, the service's and the player's local one. The wait
    // compares with the amount itself and not with a sum, so this works only from a balance of
    // zero, once per test.
    void giveGems(int amount) {
        player->IncrementBalance(BalanceType::gem, amount);
        ASSERT_TRUE(stepUntil([&] { return serviceBalance("GEMS") == amount && player->Gems() == amount; }));
    }
    // The press returns before the charge is answered, so the result can be read only once
    // summoning() is false. A press that is turned down at once passes the wait without a step.
    // The two extra frames let the panel catch up.
    void summon(int times) {
        gacha->OnGachaButtonPressed(times);
        ASSERT_TRUE(stepUntil([&] { return !gacha->summoning(); }));
        frames(2);
    }
    // Returns a reference, so there is no null to hand back: a tier with no cat throws, which ends
    // the calling test. With several cats of the tier, the first in the database is taken.
    const CatModel& catOfTier(const char* tier) {
        for (const auto& cat : cats().CatDatabase()) {
            if (cat->tier == tier) return *cat;
        }
        throw std::runtime_error("no cat of that tier");
    }

    PlayerDataManager* player = nullptr;
    RewardController* rewards = nullptr;
    GachaManager* gacha = nullptr;
};

TEST_F(GachaManagerTest, ATenDrawAtExactlyTheBalanceGoesAheadAndADoubleTapPaysAndGrantsOnce) {
    giveGems(10 * kJanuaryCost);
    gacha->OnGachaButtonPressed(10);
    gacha->OnGachaButtonPressed(10);  // a second tap while the first is charged
    ASSERT_TRUE(stepUntil([&] { return !gacha->summoning(); }));
    frames(2);
    EXPECT_EQ(serviceBalance("GEMS"), 0);
    EXPECT_EQ(player->Gems(), 0);
    const auto shown = rewards->shownCards();
    // The odds here are those of the loaded table. Eleven cards are allowed because the guarantee
    // adds its prize on top of the pass's own draw.
    EXPECT_TRUE(shown.size() == 10 || shown.size() == 11) << shown.size();
    EXPECT_EQ(gacha->lastSummon().size(), shown.size());
    // A balance of 0 alone would not prove a single charge, since a second one refused for lack of
    // gems would leave 0 too. The log tells the two apart.
    EXPECT_FALSE(log->containsError("refused"));
}

TEST_F(GachaManagerTest, OneGemShortShowsThePanelWithTheCostAndChargesNothing) {
    // 599 gems against a price of 600, the closest case to the exact balance that still has to
    // fail.
    giveGems(10 * kJanuaryCost - 1);
    summon(10);
    EXPECT_NE(engine->find("GemInsufficientPanel"), nullptr);
    // The panel names the full price of 600, not the one gem that is missing.
    EXPECT_EQ(rewards->gemInsufficientCostText->text, std::to_string(10 * kJanuaryCost));
    EXPECT_EQ(serviceBalance("GEMS"), 10 * kJanuaryCost - 1);
    EXPECT_FALSE(rewards->isOpen());
    EXPECT_TRUE(gacha->lastSummon().empty());
    // A count other than one or ten is refused after the price check.
    summon(2);
    // Two draws would cost 120, which 599 gems cover, so it is the count that stops this press and
    // not the price.
    EXPECT_TRUE(log->contains("Huh?"));
    EXPECT_EQ(serviceBalance("GEMS"), 10 * kJanuaryCost - 1);
}

TEST_F(GachaManagerTest, AChargeTheServiceRefusesDrawsAndGrantsNothing) {
    giveGems(10 * kJanuaryCost);
    hub->faults().failNext(CallKind::ApplyOperation, 1, "the balance is short", ServiceErrorCode::InsufficientBalance);
    summon(10);
    EXPECT_TRUE(gacha->lastSummon().empty());
    EXPECT_FALSE(rewards->isOpen());
    EXPECT_NE(engine->find("GemInsufficientPanel"), nullptr);
    EXPECT_TRUE(log->containsError("nothing was drawn"));
    // The local copy comes back from the service, and the next press works.
    ASSERT_TRUE(stepUntil([&] { return player->Gems() == 10 * kJanuaryCost; }));
    EXPECT_EQ(serviceBalance("GEMS"), 10 * kJanuaryCost);
    summon(10);
    EXPECT_FALSE(gacha->lastSummon().empty());
    EXPECT_EQ(serviceBalance("GEMS"), 0);
}

// The price and every reward are one operation: a reward the services refuse (the cat was
// added elsewhere first) takes the price back with it, and nothing of the ten is granted.
TEST_F(GachaManagerTest, ARewardTheServicesRefuseTakesNoPriceAndGrantsNoneOfTheOthers) {
    giveGems(10 * kJanuaryCost);
    const CatModel& cat = catOfTier("A");
    gacha->_currentAvailableGacha = {entry(RewardType::cat, std::to_string(cat.id), 1, 50),
                                     entry(RewardType::item, "100", 1, 50)};
    await(hub->inventory().addItem("AVAILABLECAT", std::to_string(cat.id), {{"name", cat.name}}));
    summon(10);
    EXPECT_EQ(serviceBalance("GEMS"), 10 * kJanuaryCost);
    EXPECT_EQ(player->Gems(), 10 * kJanuaryCost);
    EXPECT_FALSE(cats().isCatAvailable(cat.id));
    EXPECT_EQ(gifts().getGiftDatabaseByID(100)->count, 0);
    EXPECT_FALSE(rewards->isOpen());
    EXPECT_TRUE(gacha->lastSummon().empty());
    EXPECT_TRUE(log->containsError("nothing was drawn"));
}

// The player leaves the screen while the summon's operation is on its way: the rewards are
// granted all the same and the next summon screen shows them.
TEST_F(GachaManagerTest, ASummonAnsweredAfterTheScreenClosedIsGrantedAndShownOnTheNextScreen) {
    giveGems(10 * kJanuaryCost);
    gacha->_currentAvailableGacha = {entry(RewardType::item, "100", 1, 100)};
    hub->faults().setLatency(CallKind::ApplyOperation, 30);
    gacha->OnGachaButtonPressed(10);
    engine->destroy(gacha->sceneObject());
    frames(40);
    EXPECT_EQ(serviceBalance("GEMS"), 0);
    EXPECT_EQ(gifts().getGiftDatabaseByID(100)->count, 10);
    EXPECT_FALSE(rewards->isOpen());
    EXPECT_TRUE(log->contains("shown when it opens again"));
    hub->faults().setLatency(CallKind::ApplyOperation, 0);

    auto& next = engine->createObject("Gacha").addComponent<GachaManager>();
    next.rewardController = rewards;
    ASSERT_TRUE(stepUntil([&] { return next.tableState() == GachaManager::TableState::Ready; }));
    frames(2);
    EXPECT_TRUE(rewards->isOpen());
    EXPECT_EQ(rewards->shownCards().size(), 10u);
}

TEST_F(GachaManagerTest, TheGuaranteeAt95GivesElevenRewardsInATenDrawAndResetsTheCounter) {
    Testing::EventRecorder quests(Events::QuestEvent);
    // The grand prize is never drawn here (weight 0), so only the guarantee gives it.
    gacha->_currentAvailableGacha = {entry(RewardType::cat, "30", 1, 0), entry(RewardType::item, "100", 1, 100)};
    gacha->gachaCount = 95;
    gacha->startGacha(10);
    frames(2);  // the grant comes with the operation's answer
    const auto& won = gacha->lastSummon();
    ASSERT_EQ(won.size(), 11u);
    EXPECT_EQ(won[4].id, "30");  // the fifth pass: the prize, then the pass's own draw
    EXPECT_EQ(gacha->gachaCount, 0);
    EXPECT_FALSE(gacha->gaveGrandPrice);
    EXPECT_EQ(quests.count(), 10u);  // one "Gacha" per draw; the guarantee posts nothing
    EXPECT_TRUE(cats().isCatAvailable(30));
    EXPECT_EQ(gifts().getGiftDatabaseByID(100)->count, 10);
    // Only the guarantee's prize is marked as such on its card.
    const auto cards = rewards->shownCards();
    ASSERT_EQ(cards.size(), 11u);
    for (std::size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i].guaranteePrize, i == 4) << "card " << i;
}

TEST_F(GachaManagerTest, AGrandPrizeDrawnInTheFirstPassStopsTheCountAndRepeatsPayFragments) {
    const CatModel& cat = catOfTier("A");
    const int startingFragments = cat.starFragments;
    gacha->_currentAvailableGacha = {entry(RewardType::cat, std::to_string(cat.id), 1, 100)};
    gacha->gachaCount = 50;
    gacha->startGacha(10);
    frames(2);
    EXPECT_EQ(gacha->lastSummon().size(), 10u);
    EXPECT_EQ(gacha->gachaCount, 51);  // counted once, then no more in this summon
    // The first copy joins the owned cats; the nine after it pay the tier's ten fragments each.
    ASSERT_TRUE(cats().isCatAvailable(cat.id));
    EXPECT_EQ(cats().AvailableCats().size(), 1u);
    EXPECT_EQ(cats().getAvailableCatByID(cat.id)->starFragments, startingFragments + 9 * 10);
    // The new cat's card reads as a cat; each repeat's reads the fragments it paid.
    const auto cards = rewards->shownCards();
    ASSERT_EQ(cards.size(), 10u);
    EXPECT_EQ(cards[0].starFragments, 0);
    EXPECT_EQ(RewardItemController::countText(cards[0]).resolve(Language::zhTW), "X1");
    for (std::size_t i = 1; i < cards.size(); ++i) EXPECT_EQ(cards[i].starFragments, 10) << "card " << i;
    EXPECT_EQ(RewardItemController::countText(cards[1]).resolve(Language::zhTW), "碎片 ×10");
    EXPECT_EQ(RewardItemController::countText(cards[1]).resolve(Language::enUS), "Fragments ×10");
}

TEST_F(GachaManagerTest, RewardsThatCannotBeGrantedAreLeftOutOfThePanelAndNeverStopTheOthers) {
    // Cat 30 is held with a tier that pays no fragments.
    CatModel* odd = cats().getCatDatabaseByID(30);
    cats().saveToInventory(odd);
    odd->tier = "Z";
    // Seven rewards go in. The first four fail, each for a different reason, and the three behind
    // them must still be handled, which gives three cards in the order of the list.
    gacha->giveReward({GachaModel{}, entry(RewardType::item, "9999", 1, 10), entry(RewardType::cat, "4242", 1, 10),
                       entry(RewardType::cat, "30", 1, 10), entry(RewardType::item, "100", 2, 10),
                       entry(RewardType::balance, "summonTicket", 5, 10), entry(RewardType::balance, "gem", 30, 10)});
    frames(2);
    const auto shown = rewards->shownCards();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].name, gifts().getGiftDatabaseByID(100)->name);
    EXPECT_EQ(shown[0].count, 2);
    // A summon-ticket reward is listed without a name and gives nothing.
    EXPECT_EQ(shown[1].name, "");
    EXPECT_EQ(shown[1].count, 5);
    EXPECT_EQ(shown[2].name, "水晶");
    EXPECT_EQ(gifts().getGiftDatabaseByID(100)->count, 2);
    // The gems have to reach the service, so they are waited for, while the gift count above is
    // read directly.
    EXPECT_TRUE(stepUntil([&] { return serviceBalance("GEMS") == 30; }));
    EXPECT_EQ(serviceBalance("SUMMONTICKETS"), 0);
    for (const char* why : {"fell past every weight", "gift \"9999\"", "cat \"4242\"", "gives no star fragments"}) {
        EXPECT_TRUE(log->containsError(why)) << why;
    }
}

TEST_F(GachaManagerTest, ATableThatCannotBeUsedClosesTheButtonsAndChargesNothing) {
    auto& once = engine->createObject("Once").addComponent<Button>();
    gacha->summonButtons = {Ref<Button>(&once)};
    // 1000 gems cover a ten-draw at 60 each, so a shortage cannot be what stops the presses below.
    giveGems(1000);
    const struct {
        const char* why;
        std::string text;
        const char* error;
    } cases[] = {
        {"no entry for the month", R"({"data": [{"availableMonths": [7], "baseCost": 60, "costType": "gem",
            "availableGachaRewards": [{"type": "item", "id": "100", "count": "1", "probability": "100"}]}]})",
         "no entry for month 1"},
        {"a base cost of zero", R"({"data": [{"availableMonths": [1], "baseCost": 0, "costType": "gem",
            "availableGachaRewards": [{"type": "item", "id": "100", "count": "1", "probability": "100"}]}]})",
         "base cost is 0"},
        {"no rewards", R"({"data": [{"availableMonths": [1], "baseCost": 60, "costType": "gem",
            "availableGachaRewards": []}]})", "lists no rewards"},
        {"damaged text", "{\"data\": [", "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared for each case, so that an error logged by an earlier one cannot satisfy the
        // check below.
        log->clear();
        TextAssetResult loaded;
        loaded.success = true;
        loaded.text = c.text;
        // The load is reported as a success, so only the content of the text can make the table
        // unusable.
        gacha->_parseJson(loaded);
        EXPECT_EQ(gacha->tableState(), GachaManager::TableState::Unusable);
        EXPECT_FALSE(once.interactable);
        EXPECT_TRUE(log->containsError(c.error));
        summon(10);
        EXPECT_EQ(serviceBalance("GEMS"), 1000);
        EXPECT_TRUE(gacha->lastSummon().empty());
    }
    TextAssetResult missing;
    missing.error = "not found";
    gacha->_parseJson(missing);
    EXPECT_EQ(gacha->tableState(), GachaManager::TableState::Unusable);
}

// Without services: only the draws, many of them, on the engine's seeded source.
class GachaDrawsTest : public Testing::EngineFixture {};

TEST_F(GachaDrawsTest, TheDrawsOfATenDrawAreIndependentAndFollowTheWeights) {
    wallClock(*engine).set({2026, 1, 15, 10, 0, 0});
    auto& gacha = engine->createObject("Gacha").addComponent<GachaManager>();
    frames(2);
    // Currency words a summon does not give: the draws are counted and nothing is granted.
    gacha._currentAvailableGacha = {entry(RewardType::balance, "a", 1, 10), entry(RewardType::balance, "b", 1, 30),
                                    entry(RewardType::balance, "c", 1, 60)};
    constexpr int kSummons = 400;
    std::map<std::string, int> seen;
    int alike = 0;
    for (int i = 0; i < kSummons; ++i) {
        // Starting each summon from 0 keeps the count at 10 or less, so the guarantee never adds a
        // reward and the total stays at 400 times 10, or 4000 draws.
        gacha.gachaCount = 0;
        gacha.startGacha(10);
        std::set<std::string> kinds;
        for (const auto& reward : gacha.lastSummon()) {
            ++seen[reward.id];
            kinds.insert(reward.id);
        }
        if (kinds.size() == 1) ++alike;
    }
    const double draws = kSummons * 10.0;
    // The first weight of 10 wins on [1, 10], a span of 9 out of 99. The others keep their full
    // spans, 30 from 10 to 40 and 60 from 40 to 100.
    EXPECT_NEAR(seen["a"] / draws, 9.0 / 99, 0.02);
    EXPECT_NEAR(seen["b"] / draws, 30.0 / 99, 0.03);
    EXPECT_NEAR(seen["c"] / draws, 60.0 / 99, 0.03);
    // Ten equal draws in a row happen about 0.7% of the time; a draw seeded again from the
    // clock would make every ten-draw alike.
    EXPECT_LT(alike, kSummons / 20);
}

}  // namespace
