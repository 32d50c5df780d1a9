/*
 * Loads the game's real main flow graph and checks where it goes after branches, returns and
 * finishes. Setup walks the graph through its start-up steps, so each test begins in GamePlay with
 * a flow ready for use. The tests then set branches or fire Finish and evaluate the graph
 * directly, without running engine frames. After a return home they also check that no branch
 * parameter stays set, since one would reopen its screen.
 */
#include "FlowFixture.hpp"
#include "GameFlowSystem/MainFlowStates.hpp"
#include "Support/TestPaths.hpp"

#include <fstream>
#include <iterator>

using namespace Vellum;

namespace {

// The game's own main flow graph, with the work of its states (services, scene loads)
// left out: only where the graph goes is under test.
class MainFlowReturnTest : public Testing::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        std::ifstream in(Testing::assetDir() / "FlowGraphs" / "MainFlow.json");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Platform::StateBehaviourRegistry registry;
        Scenes::registerStateBehaviours(registry);
        // Added after the real behaviours, so these names resolve to a plain behaviour that does
        // no work. Without this, entering the states would start services and load scenes.
        for (const char* busy : {"ServicesInit", "DatabaseInit", "LoadPackages", "ParseAccountInfo", "LoadSceneState"}) {
            registry.add<Platform::StateBehaviour>(busy);
        }
        auto& root = engine->createObject("Global");
        auto& global = root.addComponent<Global>();
        auto& graph = root.addComponent<Platform::FlowGraph>();
        ASSERT_TRUE(graph.LoadFromText(text, "MainFlow.json", registry));
        global.gameFlow.graph = &graph;
        flow = &Global::Instance().gameFlow;
        evaluate(1);
        // One Finish per start-up step leads from the entry state to GamePlay. Adding or removing
        // a step in the graph file changes the number needed here.
        for (int step = 0; step < 5; ++step) finishAndSettle();
        ASSERT_EQ(state(), "GamePlay");
    }

    void evaluate(int times) {
        for (int i = 0; i < times; ++i) graph().Evaluate();
    }
    void finishAndSettle() {
        flow->Finish();
        // More evaluations than a single transition needs, so a leftover trigger or branch has the
        // chance to move the graph on and be noticed.
        evaluate(3);
    }
    std::string state() { return graph().CurrentStateName(); }
    bool anyBranchSet() {
        for (const char* branch : GameFlowSystem::kMainBranches) {
            if (graph().GetBool(branch)) return true;
        }
        return false;
    }

    GameFlowSystem::GameFlow* flow = nullptr;
};

TEST_F(MainFlowReturnTest, TheSignInStepIsFoundByItsBehaviourNotItsName) {
    bool marked = false;
    for (auto* behaviour : graph().BehavioursOf("SignIn")) {
        // The type of the behaviour is the mark, and one match among those of the state is enough.
        marked = marked || dynamic_cast<GameFlowSystem::SignInStep*>(behaviour) != nullptr;
    }
    EXPECT_TRUE(marked);
}

TEST_F(MainFlowReturnTest, EveryScreenReturnsHomeOnFinishWithNoBranchLeftSet) {
    for (const char* branch : GameFlowSystem::kMainBranches) {
        flow->BranchTo(branch, true);
        evaluate(3);
        // Branch parameters and their states share names, so the same list supplies both the call
        // and the expected state.
        EXPECT_EQ(state(), branch);
        finishAndSettle();
        EXPECT_EQ(state(), "GamePlay") << branch;
        EXPECT_FALSE(anyBranchSet()) << branch;
        EXPECT_FALSE(flow->CurrentBranch.has_value()) << branch;
    }
}

TEST_F(MainFlowReturnTest, ABranchSetOnAScreenOpensItAndGoingBackReturnsThere) {
    flow->BranchTo("Adventure", true);
    evaluate(2);
    // Set while Adventure is still open, so Adventure becomes the branch that going back must
    // restore.
    flow->BranchTo("Gacha", true);
    evaluate(2);
    EXPECT_EQ(state(), "Gacha");
    flow->BranchBack();
    evaluate(3);
    EXPECT_EQ(state(), "Adventure");
    EXPECT_EQ(flow->CurrentBranch, "Adventure");
    flow->BranchBack();
    evaluate(3);
    EXPECT_EQ(state(), "GamePlay");
}

TEST_F(MainFlowReturnTest, FinishFromASecondScreenGoesHomeAndStays) {
    flow->BranchTo("Adventure", true);
    evaluate(2);
    flow->BranchTo("CatMarket", true);
    evaluate(2);
    finishAndSettle();
    // Further evaluations would reopen Adventure or CatMarket if Finish had cleared just the
    // newest branch.
    evaluate(5);
    EXPECT_EQ(state(), "GamePlay");
    EXPECT_FALSE(anyBranchSet());
}

TEST_F(MainFlowReturnTest, AFinishFiredAtHomeDoesNotCloseTheNextScreen) {
    // GamePlay has no use for this Finish. If the trigger stayed set, GemStore would be left again
    // right after it opens, within the five evaluations below.
    finishAndSettle();
    flow->BranchTo("GemStore", true);
    evaluate(5);
    EXPECT_EQ(state(), "GemStore");
}

}  // namespace
