/*
 * Checks what a scene load destroys, builds and reports, and in which order. The fixture registers
 * three scenes and a loaded-listener; their components and the listener write to one shared trace,
 * which a test empties with take() after each stage. Loads run either at once through loadScene or
 * over several frames through loadSceneAsync, whose operation reports progress, can be held back
 * and calls completion callbacks. Failures must end up in the log and leave the engine running.
 */
#include "Platform/Engine.hpp"
#include "Platform/Scenes.hpp"
#include "Support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Vellum::Platform {
namespace {

using Trace = std::vector<std::string>;

// Writes its own waking and destruction into a trace it does not own, so the trace has to outlive
// the component.
class Recorder : public Component {
public:
    Recorder(Trace& trace, std::string label) : trace_(&trace), label_(std::move(label)) {}

protected:
    void Awake() override {
        // Scene wiring is complete before any hook runs: the partner made after us already exists.
        trace_->push_back(label_ + ".Awake" + (engine().find("Partner") ? " sees partner" : ""));
    }
    void OnDestroy() override { trace_->push_back(label_ + ".OnDestroy"); }

private:
    Trace* trace_;
    std::string label_;
};

class ScenesTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The recorder is created before its partner on purpose: its Awake can see the partner
        // only if hooks wait until the whole scene has been built.
        scenes().registerScene("Home", [this](Engine& e) {
            e.createObject("HomeRoot").addComponent<Recorder>(trace, "home");
            e.createObject("Partner");
        });
        scenes().registerScene("Overlay", [](Engine& e) { e.createObject("OverlayRoot"); });
        // Throws after it has already created an object, so the failure strikes a half-built
        // scene.
        scenes().registerScene("Broken", [](Engine& e) {
            e.createObject("HalfBuilt");
            throw std::runtime_error("missing prefab");
        });
        // The returned id is kept because it is what removes this listener again.
        listener = scenes().addSceneLoadedListener(
            [this](const SceneInfo& info, LoadSceneMode mode) {
                trace.push_back("loaded " + info.name + (mode == LoadSceneMode::Single ? " single" : " additive"));
            });
    }
    SceneManager& scenes() { return engine->scenes(); }
    std::vector<std::string> loadedNames() {
        std::vector<std::string> names;
        for (const auto& s : scenes().loadedScenes()) names.push_back(s.name);
        return names;
    }
    // Hands over the trace and leaves it empty, so the next check sees only what happened since
    // this one.
    Trace take() { return std::exchange(trace, {}); }

    Trace trace;
    int listener = 0;
};

// The first load destroys the loose object before the new scene wakes, and the listener hears
// last. A kept object keeps its children too, though only the parent was named.
TEST_F(ScenesTest, SingleLoadReplacesEverythingNotKeptAdditiveAddsBeside) {
    SceneObject& kept = engine->createObject("Global");
    engine->createObject("KeptChild", &kept);
    engine->keepAcrossLoads(kept);
    engine->createObject("Loose").addComponent<Recorder>(trace, "loose");
    // Drops whatever creating the loose object traced, so the first check starts with the load.
    take();

    ASSERT_TRUE(scenes().loadScene("Home"));
    EXPECT_EQ(take(), (Trace{"loose.OnDestroy", "home.Awake sees partner", "loaded Home single"}));
    EXPECT_EQ(engine->find("Loose"), nullptr);
    EXPECT_NE(engine->find("Global"), nullptr);
    EXPECT_NE(engine->find("KeptChild"), nullptr);
    EXPECT_EQ(loadedNames(), (std::vector<std::string>{"Home"}));

    ASSERT_TRUE(scenes().loadScene("Overlay", LoadSceneMode::Additive));
    EXPECT_EQ(take(), (Trace{"loaded Overlay additive"}));
    EXPECT_NE(engine->find("HomeRoot"), nullptr);
    EXPECT_NE(engine->find("OverlayRoot"), nullptr);
    EXPECT_EQ(loadedNames(), (std::vector<std::string>{"Home", "Overlay"}));
    EXPECT_EQ(scenes().activeScene(), scenes().loadedScenes().front().handle) << "additive leaves the active scene";
    // An object made at run time joins the active scene, here Home, and therefore goes when a
    // single load replaces it.
    SceneObject& lateObject = engine->createObject("MadeAtRunTime");
    EXPECT_EQ(lateObject.scene(), scenes().activeScene());

    scenes().removeSceneLoadedListener(listener);
    ASSERT_TRUE(scenes().loadScene("Overlay"));
    EXPECT_EQ(take(), (Trace{"home.OnDestroy"})) << "additive scenes go too; the removed listener hears nothing";
    EXPECT_EQ(engine->find("HomeRoot"), nullptr);
    EXPECT_EQ(engine->find("MadeAtRunTime"), nullptr);
    EXPECT_NE(engine->find("KeptChild"), nullptr);
    // The kept parent, its child and the new OverlayRoot.
    EXPECT_EQ(engine->liveObjects().size(), 3u);
}

// Over four frames the progress rises by 0.9 / 4 each: 0.225, 0.45, 0.675, 0.9. While activation
// is held it stays there, with nothing built, traced or completed. Once allowed, a single frame
// builds the scene and finishes the operation.
TEST_F(ScenesTest, AsyncLoadHoldsAtNinetyPercentWhileActivationIsHeldBack) {
    scenes().setFramesPerLoad(4);
    auto operation = scenes().loadSceneAsync("Home");
    operation->setAllowSceneActivation(false);
    bool completed = false;
    operation->onCompleted([&](AsyncOperation& op) { completed = op.isDone() && !op.failed(); });

    std::vector<float> progress;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        progress.push_back(operation->progress());
    }
    EXPECT_FLOAT_EQ(progress[0], 0.225f);
    EXPECT_FLOAT_EQ(progress[1], 0.45f);
    EXPECT_FLOAT_EQ(progress[3], 0.9f);
    // Far more frames than the load needs, to show that holding back has no time limit.
    frames(100);
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine->find("HomeRoot"), nullptr);
    EXPECT_TRUE(take().empty());

    operation->setAllowSceneActivation(true);
    frames(1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    EXPECT_TRUE(completed);
    EXPECT_NE(engine->find("HomeRoot"), nullptr);
    EXPECT_EQ(take(), (Trace{"home.Awake sees partner", "loaded Home single"}));

    bool lateCallback = false;
    operation->onCompleted([&](AsyncOperation&) { lateCallback = true; });
    EXPECT_TRUE(lateCallback) << "a callback added after the end runs at once";
}

// Loads finish in the order they were started. If the additive Overlay went ahead, the single load
// of Home would remove it again. Once the first is released, one frame completes both.
TEST_F(ScenesTest, AHeldBackLoadHoldsBackTheLoadsStartedAfterIt) {
    auto first = scenes().loadSceneAsync("Home");
    first->setAllowSceneActivation(false);
    auto second = scenes().loadSceneAsync("Overlay", LoadSceneMode::Additive);
    frames(10);
    EXPECT_FALSE(second->isDone());
    first->setAllowSceneActivation(true);
    frames(1);
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(loadedNames(), (std::vector<std::string>{"Home", "Overlay"}));
}

// An unknown name is logged at the call itself, and the asynchronous operation then ends as failed
// with its progress below 1. Nothing is torn down for it, so the survivor stays.
TEST_F(ScenesTest, UnknownOrBrokenScenesFailWithAnErrorLineAndNoCrash) {
    engine->createObject("Survivor");
    EXPECT_FALSE(scenes().loadScene("Nowhere"));
    EXPECT_TRUE(log->containsError("Scene \"Nowhere\" couldn't be loaded because it is not registered"));

    log->clear();
    auto operation = scenes().loadSceneAsync("Nowhere");
    EXPECT_TRUE(log->containsError("\"Nowhere\""));
    frames(1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(operation->failed());
    EXPECT_LT(operation->progress(), 1.0f);
    EXPECT_NE(engine->find("Survivor"), nullptr) << "a failed load destroys nothing";
    EXPECT_TRUE(take().empty()) << "no scene-loaded notification";

    // Here the name is known and the builder throws, so the error appears only while the load runs
    // and must carry the builder's own message.
    auto broken = scenes().loadSceneAsync("Broken", LoadSceneMode::Additive);
    frames(3);
    EXPECT_TRUE(broken->failed());
    EXPECT_TRUE(log->containsError("Scene \"Broken\" failed to build: missing prefab"));
    // One more frame shows that the engine still steps after the failed build.
    frames(1);
}

// The failing listener stands between two working ones, and the failing completion comes before a
// working one. Each error is logged by itself, the rest are still called once, and the load counts
// as done.
TEST_F(ScenesTest, AFailingListenerOrCompletionIsLoggedAndTheOthersStillHear) {
    scenes().addSceneLoadedListener([](const SceneInfo&, LoadSceneMode) { throw std::runtime_error("no overlay"); });
    int later = 0;
    scenes().addSceneLoadedListener([&later](const SceneInfo&, LoadSceneMode) { ++later; });
    auto operation = scenes().loadSceneAsync("Overlay");
    operation->onCompleted([](AsyncOperation&) { throw std::runtime_error("callback broke"); });
    bool secondCallback = false;
    operation->onCompleted([&](AsyncOperation&) { secondCallback = true; });
    frames(3);
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(secondCallback);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(take(), (Trace{"loaded Overlay single"}));
    EXPECT_TRUE(log->containsError("no overlay"));
    EXPECT_TRUE(log->containsError("callback broke"));
    EXPECT_NE(engine->find("OverlayRoot"), nullptr);
    frames(1);
}

// Keeps its count outside the component, where the test can read it.
class Counter : public Component {
public:
    explicit Counter(int& awakes) : awakes_(&awakes) {}

protected:
    void Awake() override { ++*awakes_; }

private:
    int* awakes_;
};

// The component joins an object that is older than the scene being built. It must still wake
// exactly once, neither missed because its object is not new nor woken twice.
TEST_F(ScenesTest, AComponentAddedToAKeptObjectWhileBuildingWakesWithTheScene) {
    int awakes = 0;
    engine->keepAcrossLoads(engine->createObject("Global"));
    scenes().registerScene("Adds", [&awakes](Engine& e) { e.find("Global")->addComponent<Counter>(awakes); });
    ASSERT_TRUE(scenes().loadScene("Adds"));
    EXPECT_EQ(awakes, 1);
}

}  // namespace
}  // namespace Vellum::Platform
