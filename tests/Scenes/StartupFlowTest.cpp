/*
 * Takes a player through the start of the game on a test engine: sign-in, the accept panel, name
 * entry, the home scene, and then a second start over the same data directory. installGame gives
 * the current engine its service hub and scenes, and the tests then alternate between click, which
 * presses a button, and stepUntil, which runs frames until a condition holds or its step limit is
 * spent. Further fixtures change what the engine starts with, either a broken flow graph or an
 * offscreen renderer, so their set-up has to come before the scenes are loaded.
 */
#include "Account/GameEconomy.hpp"
#include "Account/AuthManager.hpp"
#include "Framework/Global.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Render/GraphicsDevice.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/InputField.hpp"
#include "Scenes/GameScenes.hpp"
#include "Scenes/SignInScreen.hpp"
#include "Scenes/StartupScene.hpp"
#include "Support/TestPaths.hpp"

#include <filesystem>
#include <fstream>
#include "Support/EngineFixture.hpp"

using namespace Vellum;

namespace {

class StartupFlowTestBase : public Testing::EngineFixture {
protected:
    // The base goes first because installGame reads engine and dataDir.
    void SetUp() override {
        EngineFixture::SetUp();
        installGame();
    }

    // Works on whatever engine the fixture holds at that moment, so a test that restarts the
    // engine has to call it again before loading a scene.
    void installGame() {
        auto& hub = engine->provide(std::make_shared<Platform::ServiceHub>(dataDir->path(), engine->mainThread(), GameServiceSettings()));
        // hub is itself a reference, so the capture binds to the service that provide returned,
        // not to a local of this function. It stays valid after the return for as long as that
        // service lives.
        engine->setFrameBarrier([&hub] { hub.waitForBackend(); });
        Scenes::installGame(*engine);
    }

    // Clicks a button of the sign-in screen the way the player's tap would reach it.
    bool click(const char* name) {
        // A false result covers three cases: no such object, no Button on it, or a button that is
        // not interactable. A test that expects false therefore does not by itself prove that the
        // button was on screen.
        auto* object = engine->find(name);
        auto* button = object ? object->getComponent<Platform::Button>() : nullptr;
        if (!button || !button->IsInteractable()) return false;
        button->onClick.Invoke();
        return true;
    }
};

class StartupFlowTest : public StartupFlowTestBase {};

TEST_F(StartupFlowTest, ANewPlayerSignsInOnTheScreenAndReachesTheHomeScene) {
    ASSERT_TRUE(engine->scenes().loadScene("Startup"));
    // The sign-in buttons show once the flow reaches its sign-in step.
    ASSERT_TRUE(stepUntil([&] { return engine->find(Scenes::kAnonymousSignInButton) != nullptr; }, 600));
    EXPECT_EQ(Global::Instance().gameFlow.graph->CurrentStateName(), "SignIn");
    ASSERT_TRUE(click(Scenes::kAnonymousSignInButton));
    // No frame is stepped after the click, so the click handler itself must have shown the
    // indicator by the time it returns.
    EXPECT_NE(engine->find(Scenes::kSignInLoadingIndicator), nullptr);

    ASSERT_TRUE(stepUntil([&] { return engine->find(Scenes::kTOSPanel) != nullptr; }, 600));
    ASSERT_TRUE(click(Scenes::kAcceptToSButton));
    ASSERT_TRUE(stepUntil([&] { return engine->find(Scenes::kChooseNamePanel) != nullptr; }, 60));
    EXPECT_FALSE(click(Scenes::kConfirmNameButton));  // no name yet
    // The text goes straight into the component and no frame runs before the next click, so
    // setText itself has to make the confirm button interactable.
    engine->find(Scenes::kNameInputField)->getComponent<Platform::InputField>()->setText("小貓咪");
    ASSERT_TRUE(click(Scenes::kConfirmNameButton));

    ASSERT_TRUE(stepUntil([&] { return engine->scenes().isLoaded("GamePlay"); }, 600));
    EXPECT_FALSE(log->containsError(""));
    auto* graph = Global::Instance().gameFlow.graph.get();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->CurrentStateName(), "GamePlay");
    EXPECT_EQ(AuthManager::Instance().DisplayName, "小貓咪");
    EXPECT_TRUE(AuthManager::Instance().isFirstTimePlay);
    // The overlay covering the home scene's load closes again; the sign-in screen is gone.
    ASSERT_TRUE(stepUntil([&] { return !Global::Instance().loadingManager.IsLoading(); }, 300));
    EXPECT_EQ(engine->find("DefaultLoadingUI"), nullptr);
    // This search covers inactive objects too, so a canvas that was merely hidden would still fail
    // here.
    EXPECT_EQ(engine->findIncludingInactive("SignInCanvas"), nullptr);
    auto* shownName = engine->find("PlayerDisplayName");
    ASSERT_NE(shownName, nullptr);
    EXPECT_EQ(shownName->getComponent<Platform::Text>()->text, "小貓咪");

    // A branch button takes the flow to its screen and back.
    Global::Instance().gameFlow.BranchTo("Adventure", true);
    ASSERT_TRUE(stepUntil([&] { return engine->scenes().isLoaded("Adventure"); }, 300));
    Global::Instance().gameFlow.BranchBack();
    ASSERT_TRUE(stepUntil([&] { return engine->scenes().isLoaded("GamePlay"); }, 300));
}

// Plays two starts over one data directory. The first signs a player up and names them; the second
// has to reach GamePlay from what the first one stored.
TEST_F(StartupFlowTest, TheNextStartSignsInWithTheCachedTokenWithoutAnyPanel) {
    ASSERT_TRUE(engine->scenes().loadScene("Startup"));
    ASSERT_TRUE(stepUntil([&] { return engine->find(Scenes::kAnonymousSignInButton) != nullptr; }, 600));
    ASSERT_TRUE(click(Scenes::kAnonymousSignInButton));
    ASSERT_TRUE(stepUntil([&] { return engine->find(Scenes::kTOSPanel) != nullptr; }, 600));
    ASSERT_TRUE(click(Scenes::kAcceptToSButton));
    ASSERT_TRUE(stepUntil([&] { return engine->find(Scenes::kChooseNamePanel) != nullptr; }, 60));
    engine->find(Scenes::kNameInputField)->getComponent<Platform::InputField>()->setText("阿橘");
    ASSERT_TRUE(click(Scenes::kConfirmNameButton));
    ASSERT_TRUE(stepUntil([&] { return engine->scenes().isLoaded("GamePlay"); }, 600));
    frames(5);

    restartEngine();  // the old hub finishes its writes and closes with its engine
    // The new engine has neither hub nor scenes yet, so both are installed again before loadScene.
    installGame();
    ASSERT_TRUE(engine->scenes().loadScene("Startup"));
    bool panelSeen = false;
    // The condition also does the checking: it looks for the panels on each step, so one that
    // flashes up for a single frame is caught. ADD_FAILURE does not end the test, and the wait
    // still ends only on the home scene or after 900 steps.
    ASSERT_TRUE(stepUntil(
        [&] {
            for (const char* panel : {Scenes::kTOSPanel, Scenes::kChooseNamePanel, Scenes::kAnonymousSignInButton}) {
                if (engine->find(panel)) {
                    ADD_FAILURE() << panel << " shown on a cached sign-in";
                    panelSeen = true;
                }
            }
            return engine->scenes().isLoaded("GamePlay");
        },
        900));
    EXPECT_FALSE(panelSeen);
    EXPECT_TRUE(log->contains("Attempt to auto-login with cached user"));
    EXPECT_EQ(AuthManager::Instance().DisplayName, "阿橘");
    // Going line by line puts the text of the offending entry into the failure message.
    for (const auto& line : log->lines()) {
        EXPECT_NE(line.level, Platform::Log::Level::Error) << line.text;
    }
}

}  // namespace

namespace {

class LoadingFadeTest : public StartupFlowTestBase {};

// The start-up scene's "DefaultLoadingUI" fades by a fixed step a frame, so its fades last
// 50 frames whatever the frame rate: a sixth of a second at the game's 300, not five.
TEST_F(LoadingFadeTest, TheDefaultLoadingOverlayFadesIn50FramesAtEitherRate) {
    ASSERT_TRUE(engine->scenes().loadScene("Startup"));
    frames();
    auto& loading = Global::Instance().loadingManager;
    ASSERT_TRUE(loading.IsUIValid("DefaultLoadingUI"));
    // A fade scaled by elapsed time would need five times as many frames at 1/300 as at 1/60. With
    // a fixed step both give 50, which lasts about 0.17 s at the first rate and 0.83 s at the
    // second.
    for (float step : {1.0f / 300.0f, 1.0f / 60.0f}) {
        SCOPED_TRACE(step);
        // Starts the routine and steps one frame at a time until its handle is done, returning the
        // number of steps. The cap of 1000 turns a routine that never ends into a wrong count
        // instead of a hang.
        auto framesToFinish = [&](Platform::Routine routine) {
            auto handle = Global::Instance().StartRoutine(std::move(routine));
            int count = 0;
            for (; !handle.isDone() && count < 1000; ++count) engine->stepFrames(1, step);
            return count;
        };
        EXPECT_EQ(framesToFinish(loading.OpenUI("DefaultLoadingUI")), 50);
        // CloseUI takes no name, so it has to follow the OpenUI above. The second rate opens the
        // same overlay again and needs it closed by then.
        EXPECT_EQ(framesToFinish(loading.CloseUI()), 50);
    }
}

class DamagedFlowGraphTest : public Testing::EngineFixture {
protected:
    // Uses dataDir, so the fixture must have created that directory before it asks for the
    // options.
    Platform::EngineOptions options() override {
        auto o = EngineFixture::options();
        // Searched first, so this damaged graph stands in for the game's own.
        const auto root = dataDir->path() / "damaged-assets";
        std::filesystem::create_directories(root / "FlowGraphs");
        // The text breaks off inside a string, so it cannot parse as JSON. The stream is a
        // temporary that closes at the end of this statement, which puts the file on disk before
        // the engine reads it.
        std::ofstream(root / "FlowGraphs" / "MainFlow.json") << R"({"parameters": {"Finish": "trig)";
        o.assetRoots = {root, Testing::generatedAssetDir(), Testing::assetDir()};
        return o;
    }
};

TEST_F(DamagedFlowGraphTest, ADamagedMainFlowGraphShowsThePanelAndSaysWhy) {
    Scenes::installGame(*engine);
    ASSERT_TRUE(engine->scenes().loadScene("Startup"));
    frames(5);
    EXPECT_NE(engine->find(Scenes::kDamagedDataPanel), nullptr);
    EXPECT_TRUE(Scenes::startupDataDamaged(*engine));
    EXPECT_TRUE(log->containsError("The game's data is damaged: the main flow graph"));
}

}  // namespace

namespace {

// Frames drawn by the software renderer, as a window without a graphics card draws them.
class DrawnStartupTest : public StartupFlowTestBase {
protected:
    // Calls EngineFixture's SetUp and skips the direct parent's, because that one would install
    // the game before the presentation exists. The order here is engine, presentation, game.
    void SetUp() override {
        Testing::EngineFixture::SetUp();
        Platform::PresentationOptions screen;
        screen.display = Platform::PresentationOptions::Display::Offscreen;
        std::string error;
        presentation = Platform::installPresentation(*engine, screen, error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the test can use the
        // device without checking it again.
        ASSERT_NE(presentation.device, nullptr) << error;
        installGame();
    }
    Platform::Presentation presentation;
};

TEST_F(DrawnStartupTest, TheHomeScreenCoversTheWholeScreenOnlyOnceAFrame) {
    ASSERT_TRUE(engine->scenes().loadScene("Startup"));
    ASSERT_TRUE(stepUntil([&] { return engine->find(Scenes::kAnonymousSignInButton) != nullptr; }, 600));
    ASSERT_TRUE(click(Scenes::kAnonymousSignInButton));
    ASSERT_TRUE(stepUntil([&] { return engine->find(Scenes::kTOSPanel) != nullptr; }, 600));
    ASSERT_TRUE(click(Scenes::kAcceptToSButton));
    ASSERT_TRUE(stepUntil([&] { return engine->find(Scenes::kChooseNamePanel) != nullptr; }, 60));
    engine->find(Scenes::kNameInputField)->getComponent<Platform::InputField>()->setText("小貓咪");
    ASSERT_TRUE(click(Scenes::kConfirmNameButton));
    ASSERT_TRUE(stepUntil([&] { return engine->scenes().isLoaded("GamePlay"); }, 600));
    // The overlay has to be closed first, as it would count in the figures; the frame stepped next
    // makes lastFrame describe the screen without it.
    ASSERT_TRUE(stepUntil([&] { return !Global::Instance().loadingManager.IsLoading(); }, 300));
    frames();
    // The room hides the clear and the background: it is the one layer over the whole screen.
    EXPECT_EQ(presentation.device->lastFrame().screenLayers, 1);
}

}  // namespace
