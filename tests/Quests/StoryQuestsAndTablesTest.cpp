/*
 * Checks how quest and table data are read and how a milestone's notice is shown. The story quest
 * tests load the shipped file through QuestManager, then hand parseStoryQuests texts of their own;
 * the table and cat name tests call the lookups directly. The trigger test wires an EasterEggs to
 * a picture, a flow graph and a title, sets milestone fields and steps frames to watch the notice
 * appear, slide off and hide.
 */
#include "Framework/LocalizedText.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Quests/CsvTable.hpp"
#include "Quests/EasterEggs.hpp"
#include "Quests/IconAnimationStates.hpp"
#include "Quests/QuestManager.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Support/EngineFixture.hpp"

namespace Vellum::Testing {
namespace {

using StoryQuestsTest = EngineFixture;

TEST_F(StoryQuestsTest, TheShippedFileLoadsEveryQuestWithItsTwoRewards) {
    auto& manager = QuestManager::Instance();
    // Loading needs frames to pass, and none has been stepped yet.
    EXPECT_TRUE(manager.storyQuests.empty()) << "nothing before the file has loaded";
    ASSERT_TRUE(stepUntil([&] { return manager.Loaded(); }, 10));
    ASSERT_FALSE(manager.storyQuests.empty());
    const QuestModel& first = manager.storyQuests.front();
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.Title, "和小滴打聲招呼");
    EXPECT_EQ(first.Type, QuestTypeEnum::Story);
    EXPECT_EQ(first.TargetProgress, 10);
    EXPECT_EQ(first.CurrentProgress, 0);
    // The order is fixed: the cat's story comes first, the gems second with their count.
    ASSERT_EQ(first.RewardList.size(), 2u);
    EXPECT_EQ(first.RewardList[0].rewardType, RewardType::special_story);
    EXPECT_EQ(first.RewardList[0].name, "小滴");
    EXPECT_EQ(first.RewardList[1].name, "水晶");
    EXPECT_EQ(first.RewardList[1].count, 20);
    EXPECT_TRUE(log->contains("Loaded Raw Json:"));
}

TEST_F(StoryQuestsTest, NumbersMayBeTextAndABadEntryEndsTheList) {
    auto& manager = QuestManager::Instance();
    // The id and target are quoted while gemCounts is a plain number, so one entry covers both
    // forms.
    const char* entry = R"({"id":"%s","questName":"q","trackingData":"Gacha","targetProgress":"0",)"
                        R"("triggerCat":"小滴","storyContent":"s","gemCounts":50})";
    // Swaps the two characters of the template's single %s for the id; no printf formatting is
    // involved.
    auto make = [&](const char* id) {
        std::string e = entry;
        e.replace(e.find("%s"), 2, id);
        return e;
    };
    // 7 is kept, "x" fails as a number and stops the reading, so 9 is not added although it is
    // well formed. The call returns false yet leaves the quests read before the bad one.
    EXPECT_FALSE(manager.parseStoryQuests("{\"data\":[" + make("7") + "," + make("x") + "," + make("9") + "]}"));
    ASSERT_EQ(manager.storyQuests.size(), 1u);
    EXPECT_EQ(manager.storyQuests[0].id, 7);
    EXPECT_EQ(manager.storyQuests[0].RewardList[1].count, 50);
    EXPECT_TRUE(log->containsError("Story quests"));

    EXPECT_FALSE(manager.parseStoryQuests(R"({"data":[{"id":1}]})"));
    // Quest 7 from the call before is gone too: a parse replaces the list rather than adding to
    // it.
    EXPECT_TRUE(manager.storyQuests.empty());
    EXPECT_FALSE(manager.parseStoryQuests("not json"));
}

TEST(CsvTable, CellsByRowAndColumnWithTheEmptyTextOutsideTheTable) {
    CsvTable table;
    // Rows end with a bare carriage return. They are a,b,c then d alone then e, an empty cell and
    // f.
    table.Parse("a,b,c\rd\re,,f");
    struct Case {
        int row, col;
        const char* cell;
    };
    // Column 2 of row 1 lies past a short row and column 1 of row 2 is an empty cell; both read as
    // empty text, as do negative and too large indexes.
    const Case cases[] = {{0, 0, "a"}, {0, 2, "c"}, {1, 0, "d"}, {1, 2, ""}, {2, 1, ""}, {2, 2, "f"},
                          {3, 0, ""},  {-1, 0, ""}, {0, -1, ""}, {0, 3, ""}};
    for (const auto& c : cases) EXPECT_EQ(table.GetDataByRowAndCol(c.row, c.col), c.cell) << c.row << "," << c.col;
    CsvTable empty;
    EXPECT_EQ(empty.GetDataByRowAndCol(0, 0), "");
}

class TriggerTasksTest : public EngineFixture {
protected:
    EasterEggs& build() {
        // The state must be registered before LoadFromAsset below, which is given this registry.
        registry.add<SlideNoticeState>("SlideNoticeState");
        auto& root = engine->createObject("Tasks");
        auto& eggs = root.addComponent<EasterEggs>();
        auto& notice = engine->createObject("PlotItem", &root);
        notice.addComponent<Platform::RectTransform>();
        eggs.PlotItem = &notice.addComponent<Platform::Image>();
        auto& graph = notice.addComponent<Platform::FlowGraph>();
        EXPECT_TRUE(graph.LoadFromAsset("Assets/FlowGraphs/PlotItemNotice.json", registry));
        eggs.PlotItemGraph = &graph;
        auto& title = engine->createObject("PlotItemTitle", &notice);
        title.addComponent<Platform::RectTransform>();
        eggs.PlotItemTitle = &title.addComponent<Platform::Text>();
        // Each path sits at its notice's number, so one index picks the picture, the flag and the
        // keyed text.
        for (int i = 0; i < EasterEggs::kNotices; ++i) {
            eggs.PlotItems.push_back("Assets/Resources_moved/EasterEggs/notice_" + std::to_string(i) + ".png");
        }
        // Starts hidden, so that finding it active later means a milestone showed it.
        notice.SetActive(false);
        return eggs;
    }
    Platform::StateBehaviourRegistry registry;
};

TEST_F(TriggerTasksTest, AMilestoneSlidesItsNoticeAcrossOnceAndTheTableLoads) {
    auto& eggs = build();
    frames(2);
    // Row 0 holds the headings, so more than one row means there is data as well.
    EXPECT_GT(eggs.Table().RowCount(), 1);
    EXPECT_EQ(eggs.Table().GetDataByRowAndCol(0, 1), "Category");
    auto& notice = eggs.PlotItem->sceneObject();
    EXPECT_FALSE(notice.activeSelf());

    // This milestone belongs to notice 2, the index checked in the flag, the picture and the text
    // key below.
    eggs.Variable.ClicksFinish = 1;
    frames(2);
    EXPECT_TRUE(notice.activeSelf());
    EXPECT_TRUE(eggs.Variable.ItemMoveF[2]);
    EXPECT_EQ(eggs.PlotItem->spritePath, eggs.PlotItems[2]);
    // The picture is plain art; its words are the milestone's keyed text over it.
    const KeyedText* words = KeyedTextOf(*eggs.PlotItemTitle);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->value.keyName(), "TriggerTask.Notice2");
    EXPECT_TRUE(log->contains("DO"));

    // The slide carries it off the screen, where it is hidden and not shown again.
    ASSERT_TRUE(stepUntil([&] { return !notice.activeSelf(); }, 600));
    EXPECT_FALSE(eggs.PlotItemGraph->GetBool("ItemMove"));
    // ClicksFinish is still 1 during these frames, so a milestone that fired on its value alone
    // would show the notice again.
    frames(30);
    EXPECT_FALSE(notice.activeSelf());

    // Another milestone brings back the same notice object after its first slide, this time 350
    // wide.
    eggs.Variable.CollectCatFinish = 11;
    frames(2);
    EXPECT_TRUE(notice.activeSelf());
    EXPECT_EQ(notice.getComponent<Platform::RectTransform>()->sizeDelta.x, 350);
}

TEST(StoryCats, APictureByNameAndOneForAnyoneElse) {
    // The names take indexes 0 to 37, so 38, one past the last, stands for an unknown or empty
    // name.
    EXPECT_EQ(EasterEggs::StoryCatNames().size(), 38u);
    EXPECT_EQ(EasterEggs::StoryCatIndex("國王"), 0);
    EXPECT_EQ(EasterEggs::StoryCatIndex("布丁"), 9);
    EXPECT_EQ(EasterEggs::StoryCatIndex("審判之星"), 33);
    EXPECT_EQ(EasterEggs::StoryCatIndex("光翼"), 37);
    EXPECT_EQ(EasterEggs::StoryCatIndex(""), 38);
    EXPECT_EQ(EasterEggs::StoryCatIndex("路人"), 38);
}

}  // namespace
}  // namespace Vellum::Testing
