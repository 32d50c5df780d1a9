/*
 * Tests the panel that slides in after a cat gains experience and fills a bar up to the cat's new
 * level. ShowStatAnimation() receives the gain while the cat still holds its values from before,
 * sets up the bar and starts the flow graph that moves the panel from "ShowUp" to "Close". The
 * fill and the panel's stay run at the same time, and the panel closes when both are over. The
 * tests step frames until the fill ends and then read the texts and the bar.
 */
#include "Cats/CatDataManager.hpp"
#include "Collection/CatDataInfo.hpp"
#include "Collection/CatDataInfoController.hpp"
#include "GameFlowSystem/SlidingPanelState.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Platform/Sprites/ParticleSystem.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Slider.hpp"
#include "Platform/UI/Text.hpp"
#include "Support/EngineFixture.hpp"

namespace Vellum::Testing {
namespace {

using namespace Platform;

// The level panel under its flow graph, showing a cat of our own making.
class CatLevelPanelTest : public EngineFixture {
protected:
    // Order matters here: the state behaviour is registered before the graph is loaded, since
    // loading looks it up in the registry, and the references are set before the closing frames
    // run. CurrentCat points at the fixture's own cat, so a test changes what the panel shows by
    // changing that member.
    void SetUp() override {
        EngineFixture::SetUp();
        cat.name = "小滴";
        cat.attackPoints = 42;
        CatDataManager::Instance().CurrentCat = &cat;
        registry.add<GameFlowSystem::SlidingPanelState>("SlidingPanelState");

        auto& canvas = engine->createObject("Canvas");
        canvas.addComponent<Canvas>();
        holder = &engine->createObject("CatStatPanel", &canvas);
        holder->addComponent<RectTransform>().stretch();
        graph = &holder->addComponent<FlowGraph>();
        ASSERT_TRUE(graph->LoadFromAsset(CatDataInfoController::kFlowGraphAsset, registry));
        auto& card = engine->createObject("CatLevelPanel", holder);
        card.addComponent<RectTransform>();
        info = &card.addComponent<CatDataInfo>();
        auto text = [&](const char* name) { return &engine->createObject(name, &card).addComponent<Text>(); };
        info->catName = text("Name");
        info->catATK = text("ATK");
        info->levelText = text("Level");
        info->expAmount = text("Amount");
        info->expGained = text("Gained");
        bar = &engine->createObject("Bar", &card).addComponent<Slider>();
        info->expBar = bar;

        auto& controllerObject = engine->createObject("CatStatController");
        controller = &controllerObject.addComponent<CatDataInfoController>();
        controller->catStatPanel = holder;
        sparkles = &engine->createObject("Sparkles").addComponent<ParticleSystem>();
        controller->particleEffect = sparkles;
        frames(2);
    }

    // Runs the fill to its end.
    void fill(int level, int experience, int delta) {
        // Level and experience are those before the gain, and delta is added by the animation. A
        // timeout here ends just this helper, so the caller's expectations still run and report
        // their own failures.
        cat.level = level;
        cat.experimentPoints = experience;
        controller->ShowStatAnimation(delta);
        ASSERT_TRUE(stepUntil([&] { return !info->startExpAnimation; }, 1200));
    }

    CatModel cat;
    StateBehaviourRegistry registry;
    SceneObject* holder = nullptr;
    FlowGraph* graph = nullptr;
    CatDataInfo* info = nullptr;
    Slider* bar = nullptr;
    CatDataInfoController* controller = nullptr;
    ParticleSystem* sparkles = nullptr;
};

// The object exists but is inactive, and find() does not return inactive objects. AssignData()
// takes name, attack and level from the cat, while the amount stays at the first table entry,
// 0/100 even at level 7, until an animation sets the bar.
TEST_F(CatLevelPanelTest, AFreshPanelIsHiddenAndShowsTheCatAtTheStartOfTheTable) {
    cat.level = 7;
    info->AssignData();
    EXPECT_FALSE(engine->find("CatLevelPanel"));
    EXPECT_EQ(info->catName->text, "小滴");
    EXPECT_EQ(info->catATK->text, "42");
    EXPECT_EQ(info->levelText->text, "LV7");
    EXPECT_EQ(info->expAmount->text, "0/100");
}

// Level 3 needs 300, so the bar runs from 50 to 50 + 100 = 150 without a level-up. The look after
// three frames makes sure it moves there gradually and does not jump.
TEST_F(CatLevelPanelTest, ALevelThreeBarRunsToWhatLevelThreeNeeds) {
    cat.level = 3;
    cat.experimentPoints = 50;
    controller->ShowStatAnimation(100);
    EXPECT_EQ(bar->maxValue, 300);
    EXPECT_EQ(bar->value(), 50);
    frames(3);
    EXPECT_GT(bar->value(), 50);
    EXPECT_LT(bar->value(), 150);
    EXPECT_EQ(info->levelText->text, "LV3");
    ASSERT_TRUE(stepUntil([&] { return !info->startExpAnimation; }, 600));
    EXPECT_EQ(info->expAmount->text, "150/300");
    EXPECT_EQ(info->levelText->text, "LV3");
}

// 50 + 300 = 350 pays 100 for level 2 and 200 for level 3 and leaves 50 of 300. An exact 100 must
// not stop at a full level 1 bar: it shows level 2 with 0 of 200.
TEST_F(CatLevelPanelTest, TheFillWrapsLevelByLevelAndEndsWhereTheCatDoes) {
    // Level 1 with 50 and 300 more: level 3 with 50, as the gift box levels it.
    fill(1, 50, 300);
    EXPECT_EQ(info->CatLevel, 3);
    EXPECT_EQ(info->levelText->text, "LV3");
    EXPECT_EQ(info->expAmount->text, "50/300");
    // Exactly enough for the next level shows the new level, empty.
    fill(1, 0, 100);
    EXPECT_EQ(info->levelText->text, "LV2");
    EXPECT_EQ(info->expAmount->text, "0/200");
}

// At level 100 no fill starts at all, so the flag is already false right after the call. From
// level 99, 900000 covers the 803000 needed, and the rest is not shown: the bar is full and reads
// MAX.
TEST_F(CatLevelPanelTest, AtLevelOneHundredTheBarIsFullAndNothingReadsPastTheTable) {
    cat.level = 100;
    cat.experimentPoints = 97000;
    controller->ShowStatAnimation(5000);
    EXPECT_FALSE(info->startExpAnimation);
    EXPECT_EQ(bar->value(), bar->maxValue);
    EXPECT_EQ(info->expAmount->text, "MAX");
    EXPECT_EQ(info->levelText->text, "LV100");
    // Filling into level 100 ends there too.
    fill(99, 0, 900000);
    EXPECT_EQ(info->CatLevel, 100);
    EXPECT_EQ(info->expAmount->text, "MAX");
    EXPECT_EQ(bar->value(), bar->maxValue);
}

// Levels 1 to 10 need 100 + 200 + ... + 1000 = 5500, so 5750 brings ten levels and leaves 250 of
// the 1100 for level 11. The stay of 0.05 s is over long before that, and the panel must still be
// in "ShowUp" when the fill ends.
TEST_F(CatLevelPanelTest, APanelWhoseStayEndsFirstStaysUntilTheBarShowsTheFinalLevel) {
    // Ten levels of gain with a stay far shorter than any fill: the panel is still up when
    // the bar gets to LV11, with what the box brought and each level reached.
    controller->StatPanelStayTime = 0.05f;
    cat.level = 1;
    cat.experimentPoints = 0;
    controller->ShowStatAnimation(5750);
    EXPECT_EQ(info->levelsToGain(), 10);
    EXPECT_EQ(info->expGained->text, "+5750 EXP");
    ASSERT_TRUE(stepUntil([&] { return !info->startExpAnimation; }, 2000));
    EXPECT_EQ(graph->CurrentStateName(), "ShowUp");
    EXPECT_EQ(info->levelText->text, "LV11");
    EXPECT_EQ(info->expAmount->text, "250/1100");
    EXPECT_EQ(info->levelsReached(), 10);
    // Then it closes by itself.
    ASSERT_TRUE(stepUntil([&] { return graph->CurrentStateName() == "Close"; }, 2000));
}

// The panel is still up after about 4 seconds and closing after about 5.5, so the stay ends in
// between. Closing first stops the sparkles and slides the panel out, and half a second later the
// object is inactive. The last call checks that the graph can leave "Close" again.
TEST_F(CatLevelPanelTest, ThePanelSlidesInWithSparklesAndClosesAfterItsStay) {
    cat.level = 2;
    controller->ShowStatAnimation(50);
    frames(2);
    EXPECT_EQ(graph->CurrentStateName(), "ShowUp");
    EXPECT_NE(engine->find("CatLevelPanel"), nullptr);
    EXPECT_TRUE(sparkles->isPlaying());
    seconds(4);
    EXPECT_EQ(graph->CurrentStateName(), "ShowUp");
    seconds(1.5);
    EXPECT_EQ(graph->CurrentStateName(), "Close");
    EXPECT_FALSE(sparkles->isEmitting());
    seconds(0.5);
    EXPECT_EQ(engine->find("CatLevelPanel"), nullptr);
    // A second box opens it again.
    controller->ShowStatAnimation(50);
    frames(2);
    EXPECT_EQ(graph->CurrentStateName(), "ShowUp");
}

}  // namespace
}  // namespace Vellum::Testing
