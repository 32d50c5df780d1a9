/*
 * Checks that the summon screen tells players the chances a draw really gives. The fixture fixes
 * the date, builds the whole screen and waits for the summon table; tests then hand the featured
 * board a table of their own or open the odds panel on the loaded one. Texts are read back from
 * the scene objects by name, and board and panel must show the same figures. The board's countdown
 * and guarantee progress are followed as the clock and the summon counter move.
 */
#include "Account/PlayerDataManager.hpp"
#include "Cats/CatsFixture.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Text.hpp"
#include "Platform/WallClock.hpp"
#include "Scenes/GachaScreen.hpp"
#include "Summon/GachaManager.hpp"
#include "Summon/GachaOddsView.hpp"
#include "Summon/PickUpManager.hpp"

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

// The summon screen as the scene builds it, on 28 December at 09:30.
class FeaturedBoardTest : public Testing::CatsFixture {
protected:
    void SetUp() override {
        CatsFixture::SetUp();
        readyCatalogues();
        // Set before the screen is built, so the table it loads is already the one for December.
        wallClock(*engine).set({2026, 12, 28, 9, 30, 0});
        Scenes::buildGachaScreen(*engine);
        board = engine->findObjectOfType<PickUpManager>();
        gacha = engine->findObjectOfType<GachaManager>();
        // The table becomes ready some steps after the build. Without this wait a test could read
        // an empty table, or have its own data overwritten when the real one arrives.
        ASSERT_TRUE(stepUntil([&] { return gacha->tableState() == GachaManager::TableState::Ready; }));
        frames(2);
    }
    std::string text(const char* row, const char* part) const {
        return engine->find(row)->findChild(part)->getComponent<Text>()->text;
    }
    // Joins the four digit fields, days before hours: 3 days and 14 hours read "0314".
    std::string digits() const {
        std::string shown;
        for (const char* name : {"DaysTens", "DaysUnits", "HoursTens", "HoursUnits"}) {
            shown += engine->find(name)->findChild("Digit")->getComponent<Text>()->text;
        }
        return shown;
    }

    PickUpManager* board = nullptr;
    GachaManager* gacha = nullptr;
};

TEST_F(FeaturedBoardTest, TheBoardShowsTheFeaturedCatTheFirstThreeChancesAndTheTimeLeft) {
    const CatModel& featured = *cats().getCatDatabaseByID(1);
    const CatModel& second = *cats().getCatDatabaseByID(2);
    // The weights are 2, 8 and 20. A draw has 99 possible values, and the first entry loses one
    // because the range starts at 1: 1/99 is 1.01%, 8/99 is 8.08% and 20/99 is 20.20%.
    const GachaModel first = entry(RewardType::cat, "1", 1, 2);
    const GachaModel runnerUp = entry(RewardType::cat, "2", 1, 8);
    const GachaModel gems = entry(RewardType::balance, "gem", 30, 20);
    board->assignData(Summon::periodEnd(wallClock(*engine).now()), {first, runnerUp, gems}, 37);
    frames(2);
    // The chances a draw really gives (its range starts at 1), not the weights.
    EXPECT_EQ(text("FirstReward", "Chance"), "1.01%");
    EXPECT_EQ(text("SecondReward", "Chance"), "8.08%");
    EXPECT_EQ(text("ThirdReward", "Chance"), "20.20%");
    EXPECT_EQ(text("FirstReward", "Name"), featured.tier + "級" + featured.name);
    EXPECT_EQ(text("SecondReward", "Name"), second.tier + "級" + second.name);
    EXPECT_EQ(text("ThirdReward", "Name"), "水晶");
    auto* gemPicture = engine->find("ThirdReward")->findChild("Picture")->getComponent<Image>();
    ASSERT_NE(gemPicture->sprite, nullptr);
    EXPECT_NE(gemPicture->sprite->name.find("gem"), std::string::npos);
    EXPECT_EQ(engine->find("FeaturedCatName")->getComponent<Text>()->text, featured.name);
    EXPECT_EQ(engine->find("GuaranteeProgress")->getComponent<Text>()->text, "(４)保底進度：37/100");
    // 3 days 14 hours 30 minutes to 1 January.
    EXPECT_EQ(digits(), "0314");
    EXPECT_EQ(board->featuredCatId(), 1);
    EXPECT_EQ(board->shownChances(), (std::vector<std::string>{"1.01%", "8.08%", "20.20%"}));

    // The digits follow the clock every half hour and stop at zero past the end.
    wallClock(*engine).set({2027, 1, 3, 0, 0, 0});
    // Moving the clock alone redraws nothing; the engine must also step past the board's timer
    // interval, here by one second. The date is two days after the period's end, so a negative
    // rest has to show as zeros.
    engine->stepSeconds(PickUpManager::kTimerIntervalSeconds + 1, 1.0f);
    EXPECT_EQ(digits(), "0000");

    // A summon moves the progress shown with the counter (its rewards are granted through the
    // player's ledger).
    engine->createObject("PlayerManagers").addComponent<PlayerDataManager>();
    frames(2);
    // The weights 0 and 100 put the whole table on the item. Ten summons from 37 give 47, still
    // short of the 100 in the guarantee text.
    gacha->_currentAvailableGacha = {entry(RewardType::cat, "1", 1, 0), entry(RewardType::item, "100", 1, 100)};
    gacha->gachaCount = 37;
    gacha->startGacha(10);
    EXPECT_EQ(engine->find("GuaranteeProgress")->getComponent<Text>()->text, "(４)保底進度：47/100");
}

TEST_F(FeaturedBoardTest, AShortTableOrAFirstEntryThatIsNoCatLeavesTheTemplateWhereItHasNothingToSay) {
    const GachaModel notACat = entry(RewardType::item, "100", 3, 40);
    board->assignData(Summon::periodEnd(wallClock(*engine).now()), {notACat}, 0);
    frames(1);
    // Weight 40 in first place again loses one value: 39/99 is 39.39%.
    EXPECT_EQ(text("FirstReward", "Chance"), "39.39%");
    // -1 stands for no featured cat; the chance is still shown, and the list of chances has one
    // entry because the table has one.
    EXPECT_EQ(board->featuredCatId(), -1);
    EXPECT_TRUE(log->containsError("is not a cat of the catalogue"));
    EXPECT_EQ(board->shownChances().size(), 1u);
}

TEST_F(FeaturedBoardTest, TheOddsPanelListsEveryRewardWithTheChanceADrawReallyGives) {
    auto* view = engine->findObjectOfType<GachaOddsView>(true);
    ASSERT_NE(view, nullptr);
    view->Open(gacha->_currentAvailableGacha);
    frames(1);
    ASSERT_NE(engine->find(Scenes::kOddsPanel), nullptr);
    // December: the table's seven rewards, their chances adding up to the whole.
    const auto lines = GachaOddsView::lines(gacha->_currentAvailableGacha);
    // One line per table entry, in table order, which is why the lines can be checked by index
    // below.
    ASSERT_EQ(lines.size(), gacha->_currentAvailableGacha.size());
    EXPECT_EQ(lines[0].chance, "1.01%");  // weight 2: the draw's range starts at 1
    EXPECT_EQ(lines[1].chance, "8.08%");
    EXPECT_EQ(lines[2].chance, "15.15%");
    // The board on the same screen shows the very figures of the panel's first three rows.
    const char* boardRows[] = {"FirstReward", "SecondReward", "ThirdReward"};
    const auto& panelRows = view->rowContainer->children();
    std::vector<std::string> panelChances;
    for (auto* row : panelRows) {
        // Inactive children of the container are not rows on show, so they are passed over; the
        // third child of a row holds its chance.
        if (row->activeSelf()) panelChances.push_back(row->child(2)->getComponent<Text>()->text);
    }
    ASSERT_GE(panelChances.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(text(boardRows[i], "Chance"), panelChances[i]) << boardRows[i];
        EXPECT_EQ(board->shownChances()[i], panelChances[i]);
    }
    EXPECT_NE(view->ruleText->text.find("100"), std::string::npos);
    // The rule text must name the first reward as well as the number 100.
    EXPECT_NE(view->ruleText->text.find(lines[0].label.resolve()), std::string::npos);
    int rows = 0;
    for (auto* child : view->rowContainer->children()) rows += child->activeSelf() ? 1 : 0;
    EXPECT_EQ(rows, static_cast<int>(lines.size()));
    // A second opening replaces the rows instead of adding to them.
    view->Open(gacha->_currentAvailableGacha);
    frames(1);
    rows = 0;
    // A row replaced by the second opening may still be among the children, so this count leaves
    // out destroyed ones too.
    for (auto* child : view->rowContainer->children()) rows += child->activeSelf() && !child->isDestroyed() ? 1 : 0;
    EXPECT_EQ(rows, static_cast<int>(lines.size()));
}

}  // namespace
