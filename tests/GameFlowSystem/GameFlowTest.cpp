/*
 * Checks the branch and finish operations of the main flow against a small four-state graph. Calls
 * on the flow change graph parameters at once, while the graph changes state when frames() runs
 * the engine, so tests that look at the state step frames in between. The recorded current and
 * last branch are compared with the parameters to show that both stay in agreement. The last test
 * drives the same flow through a navigator component and reads its log lines.
 */
#include "FlowFixture.hpp"
#include "GameFlowSystem/BottomNavigator.hpp"

using namespace Vellum;

namespace {

// Adventure is left as soon as its bool turns false, so BranchBack alone is enough to go home.
// Next also leaves on Finish, which exposes a trigger that outlives its first use.
const char* kBranchGraph = R"({
  "parameters": {"Finish": "trigger", "Adventure": "bool", "Gacha": "bool"},
  "entry": "Home",
  "states": [
    {"name": "Home", "transitions": [{"to": "Adventure", "when": {"Adventure": true}},
                                     {"to": "Gacha", "when": {"Gacha": true}},
                                     {"to": "Next", "when": {"Finish": true}}]},
    {"name": "Adventure", "transitions": [{"to": "Home", "when": {"Adventure": false}}]},
    {"name": "Gacha", "transitions": [{"to": "Adventure", "when": {"Gacha": false}}]},
    {"name": "Next", "transitions": [{"to": "Home", "when": {"Finish": true}}]}
  ]})";

class GameFlowTest : public Testing::FlowFixture {};

TEST_F(GameFlowTest, BranchToAndBackTrackTheCurrentAndLastBranch) {
    auto& flow = makeGlobal(kBranchGraph).gameFlow;
    flow.BranchTo("", true);
    EXPECT_FALSE(flow.CurrentBranch.has_value());
    EXPECT_FALSE(flow.LastBranch.has_value());

    flow.BranchTo("Adventure", true);
    EXPECT_TRUE(graph().GetBool("Adventure"));
    EXPECT_EQ(flow.CurrentBranch, "Adventure");
    EXPECT_FALSE(flow.LastBranch.has_value());

    flow.BranchBack();
    EXPECT_FALSE(graph().GetBool("Adventure"));
    EXPECT_FALSE(flow.CurrentBranch.has_value());
    // The last branch is now an empty string, no longer an absent value. A second BranchBack with
    // nothing to return to changes neither field.
    EXPECT_EQ(flow.LastBranch, "");
    flow.BranchBack();
    EXPECT_FALSE(flow.CurrentBranch.has_value());
    EXPECT_EQ(flow.LastBranch, "");
}

TEST_F(GameFlowTest, BranchBackReturnsToThePreviousBranchAndMovesTheGraph) {
    auto& flow = makeGlobal(kBranchGraph).gameFlow;
    frames();
    EXPECT_EQ(graph().CurrentStateName(), "Home");
    flow.BranchTo("Adventure", true);
    frames();
    EXPECT_EQ(graph().CurrentStateName(), "Adventure");
    // No frame runs between these two calls, so the graph stays in Adventure and the history alone
    // must clear Gacha and set Adventure again.
    flow.BranchTo("Gacha", true);
    flow.BranchBack();
    EXPECT_FALSE(graph().GetBool("Gacha"));
    EXPECT_TRUE(graph().GetBool("Adventure"));
    EXPECT_EQ(flow.CurrentBranch, "Adventure");
}

TEST_F(GameFlowTest, FinishFiredTwiceBeforeAnEvaluationIsConsumedOnce) {
    auto& flow = makeGlobal(kBranchGraph).gameFlow;
    frames();
    flow.Finish();
    flow.Finish();
    frames();
    EXPECT_EQ(graph().CurrentStateName(), "Next");
    // If the second call had been counted, Next would take its own Finish transition back to Home
    // within these frames.
    frames(3);
    EXPECT_EQ(graph().CurrentStateName(), "Next");
}

TEST_F(GameFlowTest, BottomNavigatorLogsAndDrivesTheMainFlow) {
    auto& flow = makeGlobal(kBranchGraph).gameFlow;
    auto& nav = engine->createObject("Nav").addComponent<GameFlowSystem::BottomNavigator>();
    frames();
    nav.SceneBranchTo("Adventure");
    EXPECT_TRUE(log->contains("Branch to Adventure."));
    frames();
    EXPECT_EQ(graph().CurrentStateName(), "Adventure");
    nav.SceneBrachBack();
    EXPECT_TRUE(log->contains("Branch back."));
    frames();
    EXPECT_EQ(graph().CurrentStateName(), "Home");
    nav.SceneFinish();
    EXPECT_TRUE(log->contains("Scene finished, back to GamePlay Scene"));
    // Read before another frame runs, since the graph's next evaluation would consume the trigger.
    EXPECT_TRUE(graph().IsTriggerSet("Finish"));
    EXPECT_FALSE(flow.CurrentBranch.has_value());
}

}  // namespace
