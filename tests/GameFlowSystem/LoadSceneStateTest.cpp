/*
 * Runs the scene-loading state inside a small flow graph and checks what is loaded, in which
 * frame, and what the player sees meanwhile. The fixture registers scenes that each create one
 * root object and records every load with its frame number. Tests let the graph enter the state,
 * then step frames until the scenes, the loading overlay or the retry panel reach the expected
 * condition. The shared loading manager in Global tells whether an overlay is open and how far it
 * has filled.
 */
#include "FlowFixture.hpp"
#include "Framework/ConnectionPrompt.hpp"
#include "Platform/UI/Button.hpp"

#include <stdexcept>

#include <string>
#include <vector>

using namespace Vellum;

namespace {

// The overlay is a bare name, but the additive text is pasted unchanged into a JSON array, so
// callers must pass names already quoted and separated by commas. The Wait state holds the load
// back until Finish, which gives a test time to add an overlay and choose the load duration.
std::string graphLoading(const std::string& overlay, const std::string& additive) {
    return R"({"parameters": {"Finish": "trigger"}, "entry": "Wait", "states": [
      {"name": "Wait", "transitions": [{"to": "Home", "when": {"Finish": true}}]},
      {"name": "Home", "behaviours": [{"class": "LoadSceneState", "sceneName": "Home", "loadingUI": ")" +
           overlay + R"(", "additiveSceneNames": [)" + additive + "]}]}]}";
}

class LoadSceneStateTest : public Testing::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        for (const char* name : {"Home", "Extra1", "Extra2", "Extra3"}) {
            // The root object is named after its scene, so finding HomeRoot proves that the
            // content of Home was built, not just that the scene counts as loaded.
            engine->scenes().registerScene(name, [name = std::string(name)](Platform::Engine& e) {
                e.createObject(name + "Root");
            });
        }
        engine->scenes().addSceneLoadedListener([this](const Platform::SceneInfo& info, Platform::LoadSceneMode) {
            loadedAt.emplace_back(info.name, engine->time().frameCount());
        });
        // Belongs to the scene that is open before the load, so its disappearance shows that the
        // first load replaces what was there.
        engine->createObject("Leftover");
    }
    std::vector<std::pair<std::string, std::uint64_t>> loadedAt;
};

TEST_F(LoadSceneStateTest, WithoutAnOverlayLoadsTheSceneThenTheAdditiveOnes) {
    makeGlobal(graphLoading("", R"("Extra1", "Extra2")"));
    frames();
    graph().SetTrigger("Finish");
    ASSERT_TRUE(stepUntil([&] { return engine->scenes().isLoaded("Extra2"); }, 30));
    ASSERT_EQ(loadedAt.size(), 3u);
    EXPECT_EQ(loadedAt[0].first, "Home");
    EXPECT_EQ(engine->find("Leftover"), nullptr) << "the single load replaced the old scene";
    EXPECT_NE(engine->find("Global"), nullptr) << "Global is kept across loads";
    EXPECT_NE(engine->find("HomeRoot"), nullptr);
    EXPECT_NE(engine->find("Extra1Root"), nullptr);
    EXPECT_EQ(graph().CurrentStateName(), "Home") << "the state rests; it fires nothing";
}

TEST_F(LoadSceneStateTest, AnOverlayFollowsTheLoadFillsAtOneBarPerSecondAndCloses) {
    makeGlobal(graphLoading("Loading", R"("Extra1", "Extra2", "Extra3")"));
    auto& overlay = addOverlay<GameFlowSystem::TitleLoadingUI>("Loading");
    auto& loading = Global::Instance().loadingManager;
    // Stretches a load over several frames, so the bar can be observed on its way up.
    engine->scenes().setFramesPerLoad(6);
    frames();
    graph().SetTrigger("Finish");

    std::vector<float> progress;
    std::uint64_t firstFull = 0, closed = 0;
    for (int i = 0; i < 400 && !closed; ++i) {
        frames();
        // Progress is sampled just while an overlay is open. The frames before it opens also
        // report no loading, so the else branch accepts a closing frame after at least one sample
        // has been taken.
        if (loading.IsLoading()) {
            progress.push_back(loading.Progress());
            if (!firstFull && loading.Progress() >= 1.0f) firstFull = engine->time().frameCount();
        } else if (!progress.empty()) {
            closed = engine->time().frameCount();
        }
    }
    ASSERT_TRUE(closed);
    // Home first, then the three additive scenes, so indexes 1 to 3 are the additive loads.
    ASSERT_EQ(loadedAt.size(), 4u);
    // All three additive loads start together and land in the same frame.
    EXPECT_EQ(loadedAt[1].second, loadedAt[3].second);
    // Up to 0.9 with the load, then the last tenth at one bar per second: about 6 frames at 60 fps.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    const auto lastAdditive = loadedAt[3].second;
    // One tenth at 60 frames per second is 0.1 x 60 = 6 frames. The range from 5 to 8 allows for a
    // frame lost at either end.
    EXPECT_GE(firstFull, lastAdditive + 5);
    EXPECT_LE(firstFull, lastAdditive + 8);
    // Full for delayLoadingOver (0.5 s = 30 frames), then one frame to close.
    EXPECT_GE(closed - firstFull, 30u);
    EXPECT_LE(closed - firstFull, 33u);
    EXPECT_FALSE(overlay.sceneObject().activeSelf());
    EXPECT_EQ(overlay.txtProgress->text, "100%");
}

TEST_F(LoadSceneStateTest, ASceneThatFailsToLoadClosesTheOverlayAndOffersToTryAgain) {
    for (const char* overlayName : {"", "Loading"}) {
        SCOPED_TRACE(*overlayName ? "behind an overlay" : "without an overlay");
        // Each pass needs a new engine, or the panel and FlakyRoot of the previous pass would
        // satisfy the searches at once.
        restartEngine();
        log->clear();
        bool available = false;
        // The flag is captured by reference, so setting it later makes the next attempt succeed
        // without registering the scene again.
        engine->scenes().registerScene("Flaky", [&available](Platform::Engine& e) {
            if (!available) throw std::runtime_error("its data is missing");
            e.createObject("FlakyRoot");
        });
        // Home is the entry state here, so the load starts without a trigger.
        makeGlobal(R"({"parameters": {"Finish": "trigger"}, "entry": "Home", "states": [
          {"name": "Home", "behaviours": [{"class": "LoadSceneState", "sceneName": "Flaky", "loadingUI": ")" +
                   std::string(overlayName) + R"("}]}]})");
        if (*overlayName) addOverlay<GameFlowSystem::TitleLoadingUI>(overlayName);
        const bool asked = stepUntil([&] { return engine->find(ConnectionPrompt::kPanelName) != nullptr; }, 300);
        ASSERT_TRUE(asked);
        EXPECT_TRUE(log->containsError("The scene \"Flaky\" could not be loaded"));
        // By the time the player is asked, the overlay has closed and no longer counts as loading.
        EXPECT_FALSE(Global::Instance().loadingManager.IsLoading());
        available = true;
        // Invoking the click event does what a tap would do, without simulating pointer input.
        engine->find(ConnectionPrompt::kRetryButtonName)->getComponent<Platform::Button>()->onClick.Invoke();
        ASSERT_TRUE(stepUntil([&] { return engine->find("FlakyRoot") != nullptr; }, 300));
        // The retry may open the overlay again, so the test also waits for that second round to
        // close.
        ASSERT_TRUE(stepUntil([&] { return !Global::Instance().loadingManager.IsLoading(); }, 300));
    }
}

}  // namespace
