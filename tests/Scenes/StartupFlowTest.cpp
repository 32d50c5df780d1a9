#include "Framework/Global.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Scenes/GameScenes.hpp"
#include "Support/EngineFixture.hpp"


using namespace Vellum;

namespace {

class StartupFlowTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto& hub = engine->provide(std::make_shared<Platform::ServiceHub>(dataDir->path(), engine->mainThread()));
        engine->setFrameBarrier([&hub] { hub.waitForBackend(); });
        Scenes::installGame(*engine);
    }
};

TEST_F(StartupFlowTest, TheMainFlowRunsFromStartUpToTheHomeScene) {
    ASSERT_TRUE(engine->scenes().loadScene("Startup"));
    ASSERT_TRUE(stepUntil([&] { return engine->scenes().isLoaded("GamePlay"); }, 600));
    EXPECT_FALSE(log->containsError(""));
    auto* graph = Global::Instance().gameFlow.graph.get();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->CurrentStateName(), "GamePlay");
    // The overlay covering the home scene's load closes again.
    ASSERT_TRUE(stepUntil([&] { return !Global::Instance().loadingManager.IsLoading(); }, 300));
    EXPECT_EQ(engine->find("DefaultLoadingUI"), nullptr);

    // A branch button takes the flow to its screen and back.
    Global::Instance().gameFlow.BranchTo("Adventure", true);
    ASSERT_TRUE(stepUntil([&] { return engine->scenes().isLoaded("Adventure"); }, 300));
    Global::Instance().gameFlow.BranchBack();
    ASSERT_TRUE(stepUntil([&] { return engine->scenes().isLoaded("GamePlay"); }, 300));
}

}  // namespace
