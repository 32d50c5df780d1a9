#include "Tutorial/TutorialFixture.hpp"

#include "Cats/CatDisplayInput.hpp"
#include "Cats/LittleThingDrop.hpp"
#include "Tutorial/TutorialPhases.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Platform/WallClock.hpp"

namespace Vellum::Testing {
namespace {

using Platform::Button;

class TutorialTest : public TutorialFixture {};

// Where a returning player's saved phase takes the lessons.
TEST_F(TutorialTest, ResumesAtTheSavedPhase) {
    // An unknown phase such as "Phase 9" falls back to the beginning, just like an empty one.
    const struct {
        const char* phase;
        const char* firstState;
    } cases[] = {
        {"", "TutorialBegin"},          {"Phase 1_2", "gotoMarket"},      {"Phase 2_3", "gotoAdventure"},
        {"Phase 3_4", "gotoCollection"}, {"Phase End", "TutorialEnd"},    {"Phase 9", "TutorialBegin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        start(c.phase);
        EXPECT_TRUE(stepUntil([&] { return state() == c.firstState; }, 10)) << "at " << state();
        EXPECT_TRUE(auth().isInTutorial);
        engine->destroy(*tutorialObject);
        frames(2);
        // Cleared so that the next case's check proves its own start set the flag, rather than
        // passing on this case's value.
        auth().isInTutorial = false;
    }
}

TEST_F(TutorialTest, APlayerWhoAlreadyFoundTheCatGoesOnToTheCollection) {
    // The second argument says whether the cat is already found. The result is a trigger name,
    // written without the space that the saved phase has: "Phase3_4" against "Phase 3_4".
    EXPECT_EQ(TutorialPhases::resumeTriggerFor("Phase 2_3", true), "Phase3_4");
    EXPECT_EQ(TutorialPhases::resumeTriggerFor("Phase 2_3", false), "Phase2_3");
    auto* found = cats().getCatDatabaseByID(TutorialPhases::FoundCatId);
    ASSERT_NE(found, nullptr);
    // The cat must be in the inventory before start, which is when the resume point is chosen.
    cats().saveToInventory(found);
    frames(2);
    start("Phase 2_3");
    EXPECT_TRUE(stepUntil([&] { return state() == "gotoCollection"; }, 10)) << "at " << state();
    // The skipped phase is also written back, so the player's phase agrees with the state reached.
    EXPECT_EQ(auth().tutorialPhase, "Phase 3_4");
}

// The collection lesson cannot be left by the collection book's way home until the found
// cat has been summoned as the home cat.
TEST_F(TutorialTest, TheCollectionLessonKeepsItsWayHomeShutUntilTheCatIsSummoned) {
    auto* found = cats().getCatDatabaseByID(TutorialPhases::FoundCatId);
    ASSERT_NE(found, nullptr);
    cats().saveToInventory(found);
    frames(2);
    start("Phase 2_3");
    auto& home = engine->createObject("HomeView");
    Platform::Button& collection = button("CollectionButton", &home);
    ASSERT_TRUE(stepUntil([&] { return state() == "gotoCollection"; }, 10)) << "at " << state();
    frames(2);
    collection.onClick.Invoke();
    engine->destroy(home);
    Platform::Button& back = button("BackToMain");
    ASSERT_TRUE(stepUntil([&] { return state() == "SelectCollectedCat"; }, 120)) << "at " << state();
    EXPECT_FALSE(back.interactable);
    seconds(0.6);
    tapScreen();
    auto& page = engine->createObject("CatInfoCanvas");
    button("BackToCollection", &page);
    ASSERT_TRUE(stepUntil([&] { return state() == "SummonCat"; }, 60)) << "at " << state();
    tapScreen();
    seconds(1);
    EXPECT_FALSE(back.interactable) << "not before the cat is summoned";
    cats().updateSelectedCat(found);
    ASSERT_TRUE(stepUntil([&] { return back.interactable; }, 60));
}

// Plays the first lessons up to the tickling one, as a player would.
class FirstPhaseTest : public TutorialTest {
protected:
    // A failed ASSERT_TRUE leaves only this helper, not the test that called it; the test goes on
    // to its own checks.
    void playToTickling() {
        start("");
        ASSERT_TRUE(stepUntil([&] { return state() == "TutorialBegin"; }, 10));
        seconds(2.1);
        tapScreen();
        ASSERT_TRUE(stepUntil([&] { return state() == "SummonAndGiveNewCat"; }, 10));
        // No stone in this scene: the cat arrives a second later all the same.
        seconds(1.2);
        seconds(1.3);
        tapScreen();
        ASSERT_TRUE(stepUntil([&] { return state() == "TickleCat"; }, 10));
    }
    void playToFetching() {
        playToTickling();
        // Three events meet the target shown in the bubble as "(0/3)".
        for (int tickle = 0; tickle < 3; ++tickle) quest("Cat Tickled");
        ASSERT_TRUE(stepUntil([&] { return state() == "FetchCatThings"; }, 10));
        seconds(2.1);
        tapScreen();
    }
    // Read through cloudValues rather than from auth().tutorialPhase, so a test can check the
    // stored phase separately from the one in memory.
    std::string savedRecord() { return cloudValues({"tutorial"})["tutorial"]; }
};

TEST_F(FirstPhaseTest, TheTicklingCounterRunsToItsTargetAndTheLessonMovesOn) {
    playToTickling();
    EXPECT_NE(cats().getAvailableCatByName("小滴"), nullptr);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(bubble(), "戳戳小滴(0/3)");
    // Stops at two because the third tickle clears the bubble instead of showing "(3/3)".
    for (int tickle = 1; tickle <= 2; ++tickle) {
        quest("Cat Tickled");
        EXPECT_EQ(bubble(), "戳戳小滴(" + std::to_string(tickle) + "/3)");
    }
    // A quest event with another key must leave the count at 2.
    quest("Picked Loot");
    EXPECT_EQ(bubble(), "戳戳小滴(2/3)");
    quest("Cat Tickled");
    EXPECT_EQ(bubble(), "");
    EXPECT_TRUE(stepUntil([&] { return state() == "FetchCatThings"; }, 10));
}

TEST_F(FirstPhaseTest, TheFirstRewardIsPaidOnceEvenWhenThePlayerQuitsBeforeConfirmingIt) {
    const auto cookiesBefore = serviceBalance("COOKIES");
    playToFetching();
    EXPECT_EQ(bubble(), "");  // nothing is shown before the first pick-up
    // One more than the target of three: the count runs on to "(4/3)", and the balance below must
    // still rise by 1000 just once.
    for (int picked = 1; picked <= 4; ++picked) quest("Picked Loot");
    EXPECT_EQ(bubble(), "左右滑動把地上的東西撿起來(4/3)");
    seconds(0.6);
    frames(3);
    // Paid as the panel opens, and the phase saved in the same moment.
    EXPECT_EQ(serviceBalance("COOKIES"), cookiesBefore + 1000);
    EXPECT_EQ(auth().tutorialPhase, "Phase 1_2");
    EXPECT_NE(savedRecord().find("Phase 1_2"), std::string::npos) << savedRecord();
    // Payment does not move the lesson on; the state stays here until the reward is confirmed.
    EXPECT_EQ(state(), "FetchCatThings");

    // The player quits before confirming: the next start resumes at the market, unpaid.
    restartGame();
    EXPECT_EQ(serviceBalance("COOKIES"), cookiesBefore + 1000);
    EXPECT_NE(savedRecord().find("Phase 1_2"), std::string::npos) << savedRecord();
}

// The sweep lesson's drops are the tickles' own: one caught by a tickling tap, or picked up
// between the two lessons, still counts, so the drops left are enough to finish it.
TEST_F(FirstPhaseTest, PickUpsBeforeTheSweepLessonCountForIt) {
    playToTickling();
    quest("Cat Tickled");
    quest("Picked Loot");  // the next tap lands on the first drop
    quest("Cat Tickled");
    quest("Cat Tickled");
    quest("Picked Loot");  // after the last tickle, before the sweep lesson begins
    ASSERT_TRUE(stepUntil([&] { return state() == "FetchCatThings"; }, 10));
    EXPECT_EQ(bubble(), "");
    seconds(2.1);
    tapScreen();
    frames(2);
    EXPECT_EQ(bubble(), "左右滑動把地上的東西撿起來(2/3)");
    quest("Picked Loot");
    seconds(0.6);
    confirmReward();
    EXPECT_TRUE(stepUntil([&] { return state() == "gotoMarket"; }, 10)) << "at " << state();
}

TEST_F(FirstPhaseTest, ConfirmingTheRewardEndsThePhase) {
    playToFetching();
    // Exactly the target this time, and the confirmation is what takes the graph on to the market.
    for (int picked = 0; picked < 3; ++picked) quest("Picked Loot");
    seconds(0.6);
    confirmReward();
    EXPECT_TRUE(stepUntil([&] { return state() == "gotoMarket"; }, 10)) << "at " << state();
}

// The last reward pays one ten-draw of the month in the month's currency: in January (60 gems a
// draw) the gems are raised to 600; in December (a ticket a draw) ten tickets come beside them.
class TutorialEndTest : public TutorialTest {
protected:
    void playTheEnd(const Platform::LocalDateTime& at, int gems, int tickets) {
        Platform::wallClock(*engine).set(at);
        const auto gemsBefore = serviceBalance("GEMS");
        const auto ticketsBefore = serviceBalance("SUMMONTICKETS");
        start("Phase End");
        ASSERT_TRUE(stepUntil([&] { return state() == "TutorialEnd"; }, 10));
        seconds(3.1);
        tapScreen();
        frames(3);
        EXPECT_EQ(serviceBalance("GEMS"), gemsBefore + gems);
        EXPECT_EQ(serviceBalance("SUMMONTICKETS"), ticketsBefore + tickets);
        EXPECT_FALSE(auth().isFirstTimePlay);
        const std::string record = cloudValues({"tutorial"})["tutorial"];
        EXPECT_NE(record.find("\"isCompleted\":\"true\""), std::string::npos) << record;
        EXPECT_TRUE(Tutorial::IsInitialized());  // still waiting for the confirmation
        confirmReward();
        frames(3);
        EXPECT_FALSE(Tutorial::IsInitialized());
        EXPECT_FALSE(auth().isInTutorial);
    }
};

TEST_F(TutorialEndTest, InAGemMonthTheLastRewardsGemsPayATenDrawWithTheCompletedMark) {
    playTheEnd({2027, 1, 5, 12, 0, 0}, 600, 0);
}

TEST_F(TutorialTest, ALastRewardTheServicesRefuseRecordsNoCompletionAndPaysNothing) {
    const auto gemsBefore = serviceBalance("GEMS");
    const auto cookiesBefore = serviceBalance("COOKIES");
    saveCloud("tutorial", R"({"progress":"Phase 3_4"})");
    start("Phase End");
    ASSERT_TRUE(stepUntil([&] { return state() == "TutorialEnd"; }, 10));
    hub->faults().failNext(Platform::CallKind::ApplyOperation, 1, "the economy is closed");
    seconds(3.1);
    tapScreen();
    frames(3);
    // The cookies, the gems and the completion are one operation: refused, none of them.
    EXPECT_EQ(serviceBalance("GEMS"), gemsBefore);
    EXPECT_EQ(serviceBalance("COOKIES"), cookiesBefore);
    EXPECT_EQ(cloudValues({"tutorial"})["tutorial"], R"({"progress":"Phase 3_4"})");
    EXPECT_TRUE(log->contains("the reward of phase Phase End and its record were refused"));
}

TEST_F(TutorialEndTest, InATicketMonthTheLastRewardAddsTenTickets) { playTheEnd({2026, 12, 23, 12, 0, 0}, 500, 10); }

TEST_F(TutorialTest, RegainingAccessLeavesTheArenaAndShopLockedAndOpensTheQuests) {
    auto& playScene = engine->createObject("PlayScene");
    auto& collection = button("CollectionButton", &playScene);
    auto& arena = button("ArenaButton", &playScene);
    auto& shop = button("ShopButton", &playScene);
    auto& questButton = button("Quest", &playScene);
    // All four start disabled, so an enabled button afterwards can only have been opened by the
    // call.
    for (Button* b : {&collection, &arena, &shop, &questButton}) b->interactable = false;
    auto& tutorial = buildTutorial();
    tutorial.RegainAccessToAllButton();
    EXPECT_TRUE(collection.interactable);
    EXPECT_FALSE(arena.interactable);
    EXPECT_FALSE(shop.interactable);
    EXPECT_TRUE(questButton.interactable);
}

TEST_F(TutorialTest, TheSpeechBubbleHidesOnEndAndIgnoresAnEmptyLine) {
    auto& tutorial = buildTutorial();
    tutorialObject->SetActive(true);
    frames();
    auto* bubbles = tutorial.sceneObject().getComponent<TeacherSpeachBubbleManager>();
    ASSERT_NE(bubbles, nullptr);
    bubbles->ShowTeacherSpeech("點擊探險尋找伊拉");
    EXPECT_EQ(bubble(), "點擊探險尋找伊拉");
    bubbles->ShowTeacherSpeech("");
    EXPECT_EQ(bubble(), "點擊探險尋找伊拉");
    tutorial.ShowTeacherSpeech(LocalText(std::string("End")));
    EXPECT_EQ(bubble(), "");
}

}  // namespace
}  // namespace Vellum::Testing

namespace Vellum::Testing {
namespace {

TEST_F(TutorialTest, WhileTheTeacherTalksTheCatAndItsLootIgnoreThePlayer) {
    auto& inputObject = engine->createObject("CatInputManager");
    auto& catInput = inputObject.addComponent<CatDisplayInput>();
    auto& lootObject = engine->createObject("Loot");
    lootObject.setTag("LittleThing");
    auto& loot = lootObject.addComponent<LittleThingDrop>();
    auto& tutorial = buildTutorial();
    tutorial.catInputManager = &inputObject;

    tutorial.Say(LocalText::both("來按下探索，出發去尋找伊拉!!", "Press Explore and set off to find Ira!!"));
    EXPECT_TRUE(tutorial.TutorialTeacherUI()->activeSelf());
    EXPECT_EQ(tutorial.DialogText(), "來按下探索，出發去尋找伊拉!!");
    EXPECT_FALSE(catInput.enabled());
    EXPECT_FALSE(loot.interactable);

    tutorial.DismissTeacher();
    EXPECT_FALSE(tutorial.TutorialTeacherUI()->activeSelf());
    EXPECT_EQ(tutorial.DialogText(), "What?");
    EXPECT_TRUE(catInput.enabled());
    EXPECT_TRUE(loot.interactable);
}

}  // namespace
}  // namespace Vellum::Testing
