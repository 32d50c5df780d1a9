/*
 * Pins down on which frame a routine starts, resumes, ends and lets go of its coroutine frame.
 * Small coroutines write frame numbers or trace lines into variables owned by the test; the test
 * starts them on a Host component, steps the engine with frames() and compares exact numbers.
 * StartRoutine runs a routine up to its first wait, and later engine frames resume it when its
 * wait is over. Because the coroutines hold references to a test's locals, they must not run on
 * after those locals are gone.
 */
#include "Platform/Engine.hpp"
#include "Platform/Routine.hpp"
#include "Support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vellum::Platform {
namespace {

using Frames = std::vector<std::uint64_t>;
using Trace = std::vector<std::string>;

// Counts its updates, so that a test can tell whether the component goes on working after one of
// its routines has failed.
class Host : public Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

// Sets a flag when it goes out of scope: shows a routine's frame was really let go.
struct ScopeFlag {
    bool* flag;
    ~ScopeFlag() { *flag = true; }
};

// Records one frame number more than it waits: with waits = 3, started in frame 1, it leaves 1, 2,
// 3, 4.
Routine recordEachFrame(Frames& out, int waits) {
    for (int i = 0; i < waits; ++i) {
        out.push_back(Time::frameCount());
        co_await NextFrame{};
    }
    out.push_back(Time::frameCount());
}

// Never ends by itself, so the flag can be set only when the coroutine frame is destroyed from
// outside. The steps show how often it ran, counting the start.
Routine forever(int& steps, bool& released) {
    ScopeFlag guard{&released};
    for (;;) {
        ++steps;
        co_await NextFrame{};
    }
}

Routine afterGameSeconds(double s, std::uint64_t& doneAt) {
    co_await WaitForSeconds{s};
    doneAt = Time::frameCount();
}

Routine afterRealSeconds(double s, std::uint64_t& doneAt) {
    co_await WaitForSecondsRealtime{s};
    doneAt = Time::frameCount();
}

// Supplies one live component to start routines on. The engine owns it; a single scene load
// destroys its object unless the test calls keepAcrossLoads first.
class RoutineTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        host = &engine->createObject("Host").addComponent<Host>();
    }
    Host* host = nullptr;
};

// Started in frame 1, the routine records 1 at once and 2, 3 and 4 in the next three frames. It
// ends in the same step as its last record, and the scheduler then counts no live routine.
TEST_F(RoutineTest, StartingRunsToTheFirstWaitThenOneStepPerFrame) {
    frames(1);
    Frames seen;
    RoutineHandle handle = host->StartRoutine(recordEachFrame(seen, 3));
    EXPECT_EQ(seen, (Frames{1})) << "ran at once, in the frame it was started from";
    EXPECT_FALSE(handle.isDone());
    frames(2);
    EXPECT_EQ(seen, (Frames{1, 2, 3}));
    frames(1);
    EXPECT_EQ(seen, (Frames{1, 2, 3, 4}));
    EXPECT_TRUE(handle.isDone());
    EXPECT_EQ(engine->routines().liveCount(), 0u);
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScale) {
    struct Case {
        float scale;
        std::uint64_t frames;
    };
    // Unscaled, 60 frames make one second. At scale 0.5 a frame brings 1/120 of a game second, so
    // the wait takes 120 frames; at scale 2 it takes 30.
    for (Case c : {Case{1.0f, 60}, Case{0.5f, 120}, Case{2.0f, 30}}) {
        engine->time().setTimeScale(c.scale);
        // The frame counter runs on from case to case, so each case measures from its own start.
        std::uint64_t start = Time::frameCount();
        std::uint64_t doneAt = 0;
        host->StartRoutine(afterGameSeconds(1.0, doneAt));
        ASSERT_TRUE(stepUntil([&] { return doneAt != 0; })) << "scale " << c.scale;
        EXPECT_EQ(doneAt - start, c.frames) << "scale " << c.scale;
    }
}

// Half a real second passes in 30 frames whatever the scale. The game wait gains nothing during
// 600 frames at scale zero and still needs its full 30 afterwards, which gives frame 630.
TEST_F(RoutineTest, AtTimeScaleZeroGameSecondsStallButRealSecondsRun) {
    engine->time().setTimeScale(0);
    std::uint64_t gameDone = 0;
    std::uint64_t realDone = 0;
    host->StartRoutine(afterGameSeconds(0.5, gameDone));
    host->StartRoutine(afterRealSeconds(0.5, realDone));
    frames(600);
    EXPECT_EQ(gameDone, 0u);
    EXPECT_EQ(realDone, 30u);
    engine->time().setTimeScale(1);
    frames(30);
    EXPECT_EQ(gameDone, 630u);
}

// The condition is taken by value, so the coroutine frame owns it and it does not depend on the
// caller's temporary.
Routine untilFlag(std::function<bool()> condition, std::uint64_t& doneAt) {
    co_await WaitUntil{std::move(condition)};
    doneAt = Time::frameCount();
}

Routine whileFlag(std::function<bool()> condition, std::uint64_t& doneAt) {
    co_await WaitWhile{std::move(condition)};
    doneAt = Time::frameCount();
}

TEST_F(RoutineTest, AConditionIsTestedOncePerFrame) {
    int tests = 0;
    bool open = false;
    std::uint64_t untilDone = 0;
    std::uint64_t whileDone = 0;
    // The comma expression counts the call and then gives the flag's value, so tests holds the
    // exact number of times the condition was asked.
    host->StartRoutine(untilFlag([&] { return ++tests, open; }, untilDone));
    host->StartRoutine(whileFlag([&] { return !open; }, whileDone));
    EXPECT_EQ(tests, 0) << "not tested in the frame the wait began";
    frames(5);
    EXPECT_EQ(tests, 5);
    open = true;
    frames(1);
    EXPECT_EQ(untilDone, 6u);
    EXPECT_EQ(whileDone, 6u);
    // The count stays at 6: once the wait is over, the condition is not asked again.
    frames(3);
    EXPECT_EQ(tests, 6);
}

Routine inner(Trace& trace, int waits) {
    trace.push_back("inner begins " + std::to_string(Time::frameCount()));
    for (int i = 0; i < waits; ++i) co_await NextFrame{};
    trace.push_back("inner ends " + std::to_string(Time::frameCount()));
}

// Waits one frame before it throws, so the error arises while the engine resumes the inner routine
// and still has to reach the try block of the routine awaiting it.
Routine failingInner() {
    co_await NextFrame{};
    throw std::runtime_error("hairball");
}

// Awaits three routines in turn: one that takes frames, one that finishes without waiting, and one
// that throws. The trace shows where each hands control back.
Routine outer(Trace& trace) {
    trace.push_back("outer begins");
    co_await inner(trace, 2);
    trace.push_back("outer resumes " + std::to_string(Time::frameCount()));
    co_await inner(trace, 0);
    trace.push_back("no wait for a routine that never waits");
    try {
        co_await failingInner();
    } catch (const std::exception& e) {
        trace.push_back(std::string("caught ") + e.what());
    }
}

// The first inner routine starts in frame 0 and ends in frame 2, where the outer one resumes in
// the same frame. The second inner run begins and ends there too, and the failing one throws in
// frame 3, where the outer routine catches it.
TEST_F(RoutineTest, ANestedRoutineRunsToCompletionInsideItsCaller) {
    Trace trace;
    RoutineHandle handle = host->StartRoutine(outer(trace));
    EXPECT_EQ(trace, (Trace{"outer begins", "inner begins 0"}));
    frames(3);
    EXPECT_EQ(trace, (Trace{"outer begins", "inner begins 0", "inner ends 2", "outer resumes 2", "inner begins 2",
                            "inner ends 2", "no wait for a routine that never waits", "caught hairball"}));
    EXPECT_TRUE(handle.isDone());
    EXPECT_FALSE(log->contains("hairball")) << "a caught error is not reported";
}

Routine awaitHandle(RoutineHandle other, std::uint64_t& doneAt) {
    co_await other;
    doneAt = Time::frameCount();
}

// Covers three ways in which an awaited handle lets its waiter go on: the routine ended, it was
// stopped, or the handle was empty. The first two release the waiter during a frame, the empty one
// at once within StartRoutine.
TEST_F(RoutineTest, WaitsForARoutineStartedElsewhere) {
    Frames seen;
    auto& elsewhere = engine->createObject("Elsewhere").addComponent<Host>();
    std::uint64_t endedAt = 0;
    std::uint64_t stoppedAt = 0;
    // The awaited routine comes first in the pass, so its waiter sees it end in the same frame.
    RoutineHandle other = elsewhere.StartRoutine(recordEachFrame(seen, 3));
    host->StartRoutine(awaitHandle(other, endedAt));
    int steps = 0;
    bool released = false;
    RoutineHandle endless = elsewhere.StartRoutine(forever(steps, released));
    host->StartRoutine(awaitHandle(endless, stoppedAt));
    frames(2);
    EXPECT_EQ(endedAt, 0u);
    frames(1);
    EXPECT_EQ(endedAt, 3u) << "resumes in the frame the other ended";
    EXPECT_EQ(stoppedAt, 0u);
    // Stopped between frames 3 and 4, so the waiter notices in frame 4.
    endless.stop();
    frames(1);
    EXPECT_EQ(stoppedAt, 4u) << "a stopped routine counts as ended";
    std::uint64_t emptyAt = 0;
    host->StartRoutine(awaitHandle(RoutineHandle{}, emptyAt));
    EXPECT_EQ(emptyAt, 4u) << "an empty handle does not hold the caller";
}

// The scene name is a reference, often to a temporary of the calling statement. It may be read
// only before the first wait, which StartRoutine reaches within that statement; reading it after
// co_await would use a dead string.
Routine loadThenLook(Engine& engine, const std::string& scene, Trace& trace) {
    auto operation = engine.scenes().loadSceneAsync(scene);
    trace.push_back("started");
    co_await operation;
    trace.push_back("resumed, progress " + std::to_string(operation->progress()) + ", bench " +
                    (engine.find("Bench") ? "there" : "missing"));
}

TEST_F(RoutineTest, WaitsForASceneLoad) {
    engine->scenes().registerScene("Garden", [](Engine& e) { e.createObject("Bench"); });
    // These are single loads, which destroy what is not kept. Without this line the host would go,
    // and its routine with it, before the wait could end.
    engine->keepAcrossLoads(host->sceneObject());
    Trace trace;
    RoutineHandle handle = host->StartRoutine(loadThenLook(*engine, "Garden", trace));
    ASSERT_TRUE(stepUntil([&] { return handle.isDone(); }, 10));
    EXPECT_EQ(trace, (Trace{"started", "resumed, progress 1.000000, bench there"}));

    trace.clear();
    handle = host->StartRoutine(loadThenLook(*engine, "Nowhere", trace));
    ASSERT_TRUE(stepUntil([&] { return handle.isDone(); }, 10));
    // Awaiting a load that fails does not resume the routine's next line: the routine ends there,
    // and the failure is logged.
    EXPECT_EQ(trace, (Trace{"started"}));
    EXPECT_TRUE(log->containsError("\"Nowhere\" could not be loaded"));
}

// The loading screen's way: hold activation, wait for 0.9, show the overlay, let go, wait for the end.
Routine loadBehindOverlay(Engine& engine, Trace& trace) {
    auto operation = engine.scenes().loadSceneAsync("Garden");
    operation->setAllowSceneActivation(false);
    // The condition owns a share of the operation: it must be freed exactly once.
    std::function<bool()> ready = [operation] { return operation->progress() >= 0.9f; };
    co_await WaitUntil{std::move(ready)};
    trace.push_back("ready at " + std::to_string(Time::frameCount()) + (engine.find("Bench") ? ", built" : ""));
    // This must come before the next wait. A held-back load never finishes, so awaiting it first
    // would wait forever.
    operation->setAllowSceneActivation(true);
    co_await operation;
    trace.push_back("loaded at " + std::to_string(Time::frameCount()) + (engine.find("Bench") ? ", built" : ""));
}

// Starts a single load at once from inside a routine on an object that the load destroys.
Routine loadAwayFromUnderItself(Engine& engine, int& after) {
    engine.scenes().loadScene("Garden");
    ++after;  // the routine's own code still runs to its next wait
    co_await NextFrame{};
    ++after;
}

// The held load is ready in frame 3 with nothing built, and the scene is there in frame 4. The
// second half runs a load that destroys the object its own routine lives on: the code goes on to
// its next wait, so after becomes 1, and is never resumed.
TEST_F(RoutineTest, WaitsForAHeldBackLoadAndSurvivesALoadThatDestroysItsOwner) {
    engine->scenes().registerScene("Garden", [](Engine& e) { e.createObject("Bench"); });
    engine->keepAcrossLoads(host->sceneObject());
    Trace trace;
    host->StartRoutine(loadBehindOverlay(*engine, trace));
    frames(10);
    EXPECT_EQ(trace, (Trace{"ready at 3", "loaded at 4, built"}));

    auto& doomed = engine->createObject("Doomed").addComponent<Host>();
    int after = 0;
    RoutineHandle handle = doomed.StartRoutine(loadAwayFromUnderItself(*engine, after));
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(handle.isDone()) << "its component went with the old scene";
    frames(2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(engine->find("Doomed"), nullptr);
}

// Each routine takes one step at its start and one per frame. The first stops after two frames
// with 3 steps, the second after four with 5. Both frames are checked after a further engine
// frame, not right after the stop.
TEST_F(RoutineTest, StoppedRoutinesNeverResumeAndLetGoOfTheirFrames) {
    int byHandle = 0, byAll = 0;
    bool releasedHandle = false, releasedAll = false;
    RoutineHandle handle = host->StartRoutine(forever(byHandle, releasedHandle));
    host->StartRoutine(forever(byAll, releasedAll));
    frames(2);
    host->StopRoutine(handle);
    frames(2);
    EXPECT_EQ(byHandle, 3);
    EXPECT_TRUE(releasedHandle);
    EXPECT_TRUE(handle.isDone());
    host->StopAllRoutines();
    frames(1);
    EXPECT_EQ(byAll, 5);
    EXPECT_TRUE(releasedAll);
}

// Both routines have 2 steps after the first frame. Destroying the component takes effect late
// enough for one more step, while deactivating the object ends its routine before the next one.
TEST_F(RoutineTest, ARoutineDiesWithItsComponentOrWhenItsObjectIsDeactivated) {
    int destroyedSteps = 0, deactivatedSteps = 0;
    bool destroyedReleased = false, deactivatedReleased = false;
    host->StartRoutine(forever(destroyedSteps, destroyedReleased));
    auto& other = engine->createObject("Other").addComponent<Host>();
    other.StartRoutine(forever(deactivatedSteps, deactivatedReleased));
    frames(1);
    engine->destroy(*host);
    other.sceneObject().SetActive(false);
    frames(3);
    EXPECT_EQ(destroyedSteps, 3) << "it still ran in the frame its component was destroyed in";
    EXPECT_EQ(deactivatedSteps, 2);
    EXPECT_TRUE(destroyedReleased);
    EXPECT_TRUE(deactivatedReleased);

    // An inactive object refuses new routines: the caller gets an invalid handle and the log gets
    // an error naming the object.
    RoutineHandle refused = other.StartRoutine(forever(deactivatedSteps, deactivatedReleased));
    EXPECT_FALSE(refused.valid());
    EXPECT_TRUE(log->containsError("Routine couldn't be started because the scene object 'Other' is inactive"));
}

Routine throwsAfterOneFrame(int& steps) {
    ++steps;
    co_await NextFrame{};
    ++steps;
    throw std::runtime_error("cat knocked the glass over");
}

Routine throwsAtOnce() {
    throw std::logic_error("no cat in the box");
    // Never reached, but it makes this function a coroutine. Without it the throw would leave the
    // plain call, before StartRoutine had a routine to run.
    co_return;
}

// Covers an error on a later frame and one during the start itself. Neither reaches the caller,
// and the healthy routine beside them gets its start step plus three more.
TEST_F(RoutineTest, AnErrorEndsOnlyTheRoutineThatThrewAndIsLogged) {
    int failingSteps = 0, healthySteps = 0;
    bool released = false;
    RoutineHandle failing = host->StartRoutine(throwsAfterOneFrame(failingSteps));
    RoutineHandle immediate = host->StartRoutine(throwsAtOnce());
    host->StartRoutine(forever(healthySteps, released));
    EXPECT_TRUE(immediate.isDone());
    EXPECT_TRUE(log->containsError("failed: no cat in the box"));
    frames(3);
    EXPECT_EQ(failingSteps, 2);
    EXPECT_TRUE(failing.isDone());
    EXPECT_TRUE(log->containsError("'Host' failed: cat knocked the glass over"));
    EXPECT_EQ(healthySteps, 4);
    EXPECT_EQ(host->updates, 3) << "the component goes on";
    EXPECT_EQ(host->StartRoutine(forever(healthySteps, released)).isDone(), false);
    // The endless routines refer to this test's locals: end them (their frames go at the
    // end of the next frame) while those still exist.
    host->StopAllRoutines();
    frames(1);
    EXPECT_TRUE(released);
}

}  // namespace
}  // namespace Vellum::Platform
