/*
 * Works the friendship panel as a player would, by claiming quests and raising levels, and checks
 * the widgets, the cat, the balances and the service records. The fixture builds the panel from
 * bare objects and connects them to the controller while the panel is inactive. Tests write
 * levels, points and progress directly into the cat and its quest list, then call
 * updateAllQuestState or assignFriendshipLevel themselves, because such writes announce nothing.
 * Claims and upgrades are answered by the embedded services, so their results are read a few
 * frames later.
 */
#include "Account/PlayerDataManager.hpp"
#include "Cats/CatsFixture.hpp"
#include "Cats/FriendshipManager.hpp"
#include "Cats/FriendshipRewards.hpp"
#include "Cats/FriendshipViewController.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Slider.hpp"
#include "Platform/UI/Text.hpp"

#include <string>

namespace Vellum::Testing {
namespace {

using namespace Platform;

// A player with cat 30 selected and a bare friendship panel.
class FriendshipViewTest : public CatsFixture {
protected:
    void SetUp() override {
        CatsFixture::SetUp();
        readyCatalogues();
        PlayerDataManager::Instance();
        FriendshipManager::Instance();
        // The managers get their first frames before the cat is selected, so that they are already
        // running when the selection has to produce its quest list.
        frames(2);
        cat = cats().getCatDatabaseByID(30);
        ASSERT_NE(cat, nullptr);
        cats().saveToInventory(cat);
        cats().updateSelectedCat(cat);

        auto& panel = engine->createObject("FriendshipPanel");
        // Inactive while it is being built, so the controller does not start up before its widget
        // fields are set. SetActive(true) below lets it begin with all of them in place.
        panel.SetActive(false);
        view = &panel.addComponent<FriendshipViewController>();
        auto make = [&](const std::string& name) -> SceneObject& { return engine->createObject(name, &panel); };
        view->friendshipLevel = &make("Level").addComponent<Text>();
        view->friendshipPointsProgress = &make("Points").addComponent<Slider>();
        view->friendshipUpgradeButton = &make("FriendshipUpgradeButton").addComponent<Button>();
        view->friendshipUpgradeIndicateText = &make("Indicator").addComponent<Text>();
        view->quest1Image = &make("Q1Image").addComponent<Image>();
        view->quest1Text = &make("Q1Text").addComponent<Text>();
        view->quest1Button = &make("FriendshipQuestButton1").addComponent<Button>();
        view->quest2Image = &make("Q2Image").addComponent<Image>();
        view->quest2Text = &make("Q2Text").addComponent<Text>();
        view->quest2Button = &make("FriendshipQuestButton2").addComponent<Button>();
        view->quest3Image = &make("Q3Image").addComponent<Image>();
        view->quest3Text = &make("Q3Text").addComponent<Text>();
        view->quest3Button = &make("FriendshipQuestButton3").addComponent<Button>();
        panel.SetActive(true);
        frames(2);
    }

    std::vector<QuestModel>& quests() { return *FriendshipManager::Instance().CurrentCatFriendshipQuest(); }
    // The first three templates (tickle 20, loot 50, purchase 1), all reached.
    void reachAll() {
        const auto& templates = FriendshipManager::Instance().QuestDatabase();
        quests() = {templates[0], templates[1], templates[2]};
        // Reached but not claimed: progress equals the target while isCompleted keeps the
        // template's value. The view is refreshed by hand because writing to the list posts no
        // update.
        for (auto& q : quests()) q.CurrentProgress = q.TargetProgress;
        view->updateAllQuestState();
    }
    Button& claim(int slot) {
        // Slots count from 0 here while the view's fields count from 1. The index is not checked,
        // so it must be 0, 1 or 2.
        Button* buttons[] = {view->quest1Button.get(), view->quest2Button.get(), view->quest3Button.get()};
        return *buttons[slot];
    }
    std::int64_t balance(BalanceType type) { return PlayerDataManager::Instance().Balance(type); }

    CatModel* cat = nullptr;
    FriendshipViewController* view = nullptr;
};

TEST_F(FriendshipViewTest, RewardsForReachingALevel) {
    struct Case {
        int level;
        std::string expected;  // name x count, in order
    };
    const auto items = FriendshipRewards::ItemRewards();
    // The cookies in these cases follow 400 + 100 x level, for example 400 + 300 = 700 at level 3
    // and 400 + 10000 = 10400 at level 100. Levels 5, 10, 50 and 100 add crystals and an
    // exploration ticket, and of these 10, 50 and 100 add a summon ticket too.
    for (const Case& c : {
             Case{3, "喵餅乾x700 毛線球x1"},
             Case{5, "喵餅乾x900 水晶x100 探索券x1"},
             Case{10, "喵餅乾x1400 水晶x100 探索券x1 召喚券x1"},
             Case{59, "喵餅乾x6300 圍巾x1"},
             Case{61, "喵餅乾x6500 毛線球x2"},
             Case{50, "喵餅乾x5400 水晶x100 探索券x1 召喚券x1 friendshipx1"},
             Case{100, "喵餅乾x10400 書籍x1 水晶x100 探索券x1 召喚券x1 通用碎片x1 friendshipx1"},
         }) {
        std::string got;
        // Joins the rewards in the order returned, so a changed order fails the test just as a
        // changed count does.
        for (const auto& r : FriendshipRewards::ForLevel(c.level, items)) {
            got += (got.empty() ? "" : " ") + r.name + "x" + std::to_string(r.count);
            // The type decides where a reward goes: these three names are items, "friendship" is a
            // type of its own, and the others are paid into balances.
            const bool item = r.name == "毛線球" || r.name == "圍巾" || r.name == "書籍";
            EXPECT_EQ(r.rewardType, item ? RewardType::item
                                         : r.name == "friendship" ? RewardType::special_friendship : RewardType::balance)
                << r.name;
        }
        EXPECT_EQ(got, c.expected) << "level " << c.level;
    }
}

TEST_F(FriendshipViewTest, OnlyAReachedUnclaimedQuestCanBeClaimedAndOnlyOnce) {
    const auto& templates = FriendshipManager::Instance().QuestDatabase();
    quests() = {templates[0], templates[1], templates[2]};
    // One short of the target of 20, the highest progress at which a claim must still be refused.
    quests()[0].CurrentProgress = 19;
    view->updateAllQuestState();
    EXPECT_FALSE(claim(0).interactable);
    EXPECT_EQ(view->quest1Text->text, "戳戳喵喵\n(19/20)");
    view->MarkQuestCompleted(0);  // not reached: refused
    EXPECT_EQ(cat->friendshipPoints, 0);

    quests()[0].CurrentProgress = 20;
    view->updateAllQuestState();
    EXPECT_TRUE(claim(0).interactable);
    view->MarkQuestCompleted(0);
    // Comes before the services have answered the first tap, when the quest is not yet marked as
    // completed. The pending claim itself has to block it, or the cat would end up with 200
    // points.
    view->MarkQuestCompleted(0);  // a second tap
    frames(2);
    EXPECT_EQ(cat->friendshipPoints, 100);
    EXPECT_FALSE(claim(0).interactable);
    EXPECT_TRUE(view->isQuest1Completed);
    EXPECT_EQ(view->quest1Image->spritePath, "Assets/Resources_moved/親密度任務/friendship_quest_clear.png");
    view->MarkQuestCompleted(5);  // no such slot
    EXPECT_EQ(cat->friendshipPoints, 100);
}

TEST_F(FriendshipViewTest, AtLevelOneHundredTheQuestsGiveWayToAFinishedState) {
    auto& row = engine->createObject("QuestRows", &view->sceneObject());
    auto& maxed = engine->createObject("Maxed", &view->sceneObject());
    maxed.SetActive(false);
    // These three fields are connected in this test only. The other tests leave them unset, so the
    // controller has to work without them.
    view->questRows = {Ref<SceneObject>(&row)};
    view->maxedState = &maxed;
    view->friendshipPointsText = &engine->createObject("PointsText", &view->sceneObject()).addComponent<Text>();
    cat->friendshipLevel = 100;
    cat->friendshipPoints = 10200;
    // All quests are reached and open, so the finished state must come from the level alone and
    // not from a lack of quests to claim.
    reachAll();
    view->assignFriendshipLevel();
    EXPECT_FALSE(row.activeSelf());
    EXPECT_TRUE(maxed.activeSelf());
    EXPECT_EQ(view->friendshipPointsText->text, "MAX");
    EXPECT_FALSE(view->friendshipUpgradeButton->interactable);
    EXPECT_EQ(view->friendshipUpgradeIndicateText->text, "已滿級");
    // Below 100 the quests are back.
    cat->friendshipLevel = 99;
    view->assignFriendshipLevel();
    EXPECT_TRUE(row.activeSelf());
    EXPECT_FALSE(maxed.activeSelf());
}

TEST_F(FriendshipViewTest, AtLevelTwoTheThirdClaimFillsTheBarAndTheUpgradePays) {
    cat->friendshipLevel = 2;
    reachAll();
    // Three quick claims: each is sent once the one before it was answered.
    for (int i = 0; i < 3; ++i) view->MarkQuestCompleted(i);
    // Three claims are answered in turn, so they get six frames where a single claim gets two.
    // Each pays 100 points, and 300 fill the bar at level 2.
    frames(6);
    EXPECT_EQ(cat->friendshipPoints, 300);
    EXPECT_TRUE(view->friendshipUpgradeButton->interactable);
    EXPECT_EQ(view->friendshipUpgradeIndicateText->text, "完成");
    EXPECT_TRUE(quests()[2].isCompleted) << "the claimed quests stay until the upgrade";

    const auto cookies = balance(BalanceType::cookie);
    view->UpgradeCatFriendship();
    // Sent before the first upgrade is answered, so the pending request has to stop it. The third
    // call below comes after the answer and is stopped by the points, which are back at 0.
    view->UpgradeCatFriendship();  // a double tap raises once
    frames(2);
    view->UpgradeCatFriendship();  // the bar is empty now
    frames(2);
    EXPECT_EQ(cat->friendshipLevel, 3);
    EXPECT_EQ(cat->friendshipPoints, 0);
    // Pays for the level reached, not the one left: 400 + 100 x 3 = 700 cookies, and only once in
    // spite of three calls.
    EXPECT_EQ(balance(BalanceType::cookie), cookies + 700);
    EXPECT_EQ(view->friendshipLevel->text, "3");
    EXPECT_EQ(view->friendshipUpgradeIndicateText->text, "未完成");
    for (const auto& q : quests()) EXPECT_FALSE(q.isCompleted);
    frames(3);
    EXPECT_EQ(serviceBalance("COOKIES"), 700);
}

TEST_F(FriendshipViewTest, AClaimOrALevelTheServicesRefusePaysAndRecordsNothing) {
    cat->friendshipLevel = 2;
    reachAll();
    // Loads the record from the cloud at each call, so the values before and after a refused
    // operation are separate readings.
    const auto recorded = [&] { return cloudValues({FriendshipManager::SaveKey(30)}); };
    const auto recordBefore = recorded();
    // Only the next operation fails. The same claim made again below must then succeed, which
    // shows that the refusal left no pending state behind.
    hub->faults().failNext(CallKind::ApplyOperation, 1, "the economy is closed");
    view->MarkQuestCompleted(0);
    frames(2);
    EXPECT_EQ(cat->friendshipPoints, 0);
    EXPECT_FALSE(quests()[0].isCompleted);
    EXPECT_TRUE(claim(0).interactable) << "it can be claimed again";
    EXPECT_EQ(recorded(), recordBefore);

    // A success pays the points and records the claim together.
    view->MarkQuestCompleted(0);
    frames(2);
    EXPECT_EQ(cat->friendshipPoints, 100);
    // The service keeps the points as text under the cat's id, so this compares with "100" and not
    // with a number.
    EXPECT_EQ(storedItemsById("AVAILABLECAT")["30"]["friendshipPoints"], "100");
    auto list = FriendshipManager::Instance().parseQuestList(recorded()[FriendshipManager::SaveKey(30)]);
    ASSERT_TRUE(list);
    EXPECT_TRUE((*list)[0].isCompleted);

    // A refused level: neither the level, nor its cookies, nor new quests.
    cat->friendshipPoints = FriendshipManager::FriendshipPointsRequired(2);
    view->assignFriendshipLevel();
    const auto cookies = serviceBalance("COOKIES");
    // Taken again because the successful claim has changed the record since the first reading.
    const auto recordBeforeLevel = recorded();
    hub->faults().failNext(CallKind::ApplyOperation, 1, "the economy is closed");
    view->UpgradeCatFriendship();
    frames(2);
    EXPECT_EQ(cat->friendshipLevel, 2);
    EXPECT_EQ(serviceBalance("COOKIES"), cookies);
    EXPECT_EQ(recorded(), recordBeforeLevel);
    EXPECT_TRUE(view->friendshipUpgradeButton->interactable);
}

TEST_F(FriendshipViewTest, UpgradesPayTheirLevelsRewardsIntoTheBalances) {
    struct Case {
        int from;
        std::int64_t cookies, gems, adventure, summon, fragments;
    };
    // The first number is the level before the upgrade, and the amounts belong to the next one:
    // from 4 to 5 pays 400 + 500 = 900 cookies. Level 59 also gives an item, which is no balance,
    // so only its 6300 cookies count here.
    for (const Case& c : {Case{4, 900, 100, 1, 0, 0}, Case{9, 1400, 100, 1, 1, 0}, Case{58, 6300, 0, 0, 0, 0},
                          Case{60, 6500, 0, 0, 0, 0}, Case{99, 10400, 100, 1, 1, 1}}) {
        // The order must match the amounts in Case, since the checks below use fixed indexes.
        // Differences are compared because the balances add up from case to case.
        const std::int64_t before[] = {balance(BalanceType::cookie), balance(BalanceType::gem),
                                       balance(BalanceType::adventureTicket), balance(BalanceType::summonTicket),
                                       balance(BalanceType::generalFragment)};
        cat->friendshipLevel = c.from;
        cat->friendshipPoints = FriendshipManager::FriendshipPointsRequired(c.from);
        view->assignFriendshipLevel();
        ASSERT_TRUE(view->friendshipUpgradeButton->interactable) << c.from;
        view->UpgradeCatFriendship();
        frames(2);
        EXPECT_EQ(cat->friendshipLevel, c.from + 1);
        EXPECT_EQ(balance(BalanceType::cookie) - before[0], c.cookies) << c.from;
        EXPECT_EQ(balance(BalanceType::gem) - before[1], c.gems) << c.from;
        EXPECT_EQ(balance(BalanceType::adventureTicket) - before[2], c.adventure) << c.from;
        EXPECT_EQ(balance(BalanceType::summonTicket) - before[3], c.summon) << c.from;
        EXPECT_EQ(balance(BalanceType::generalFragment) - before[4], c.fragments) << c.from;
    }
    // At 100 the upgrade changes nothing.
    cat->friendshipPoints = FriendshipManager::FriendshipPointsRequired(100);
    view->assignFriendshipLevel();
    EXPECT_FALSE(view->friendshipUpgradeButton->interactable);
    const auto cookies = balance(BalanceType::cookie);
    view->UpgradeCatFriendship();
    frames(2);
    EXPECT_EQ(cat->friendshipLevel, 100);
    EXPECT_EQ(balance(BalanceType::cookie), cookies);
}

TEST_F(FriendshipViewTest, AtLevelFourThreeClaimsBringNewQuestsAndASlotOfTheSameKindIsFresh) {
    cat->friendshipLevel = 4;
    reachAll();
    const int firstID = quests()[0].id;
    for (int i = 0; i < 3; ++i) view->MarkQuestCompleted(i);
    frames(6);
    EXPECT_EQ(cat->friendshipPoints, 300);
    EXPECT_FALSE(view->friendshipUpgradeButton->interactable);
    // The bar needs 600 points at this level and three claims bring 300, so no upgrade is due. New
    // quests have to come at once, or there would be nothing left to earn the other half with.
    EXPECT_EQ(view->friendshipPointsProgress->maxValue, 600);
    for (const auto& q : quests()) EXPECT_FALSE(q.isCompleted) << "three new quests at once";


    // A claimed slot whose new quest is of the same kind shows the new quest, not "claimed".
    reachAll();
    view->MarkQuestCompleted(0);
    frames(2);
    ASSERT_TRUE(view->isQuest1Completed);
    const auto& templates = FriendshipManager::Instance().QuestDatabase();
    // The fresh copy has the same id as the claimed quest and differs in progress and flag. A view
    // that noticed new quests by their id alone would go on showing the slot as claimed.
    quests()[0] = templates[0];
    ASSERT_EQ(quests()[0].id, firstID);
    view->updateAllQuestState();
    EXPECT_FALSE(view->isQuest1Completed);
    EXPECT_EQ(view->quest1Image->spritePath, "Assets/Resources_moved/親密度任務/戳戳喵喵.png");
    EXPECT_EQ(view->quest1Text->text, "戳戳喵喵\n(0/20)");
}

TEST_F(FriendshipViewTest, NoCatOrFewerQuestsLeaveEmptySlots) {
    quests().resize(1);
    view->updateAllQuestState();
    EXPECT_EQ(view->quest2Text->text, "");
    EXPECT_FALSE(claim(2).interactable);
    // Slots count from 0 but the error message counts from 1, so slot 2 is reported as quest 3.
    view->MarkQuestCompleted(2);
    EXPECT_TRUE(log->containsError("there is no quest 3 to claim"));

    // Clears the selection directly. Refreshing and upgrading must both cope with a null cat, and
    // the widgets must drop the old cat's values: "-" for the level and an empty quest text.
    cats().CurrentCat = nullptr;
    view->updateAllQuestState();
    view->assignFriendshipLevel();
    view->UpgradeCatFriendship();
    EXPECT_EQ(view->friendshipLevel->text, "-");
    EXPECT_EQ(view->quest1Text->text, "");
}

}  // namespace
}  // namespace Vellum::Testing
