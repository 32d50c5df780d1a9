/*
 * Drives coroutine routines frame by frame and checks when they resume: after a task completes,
 * after another routine returns or throws, and not at all once they are stopped. The helper
 * coroutines report through references to variables in the test body, so those variables must
 * outlive the routine. Each test starts routines on a component, advances the engine with
 * frames(n) and then reads the variables. Timing is judged by Time::frameCount(), so it matters
 * whether a count is sampled before or after a frame runs.
 */
#include "Platform/Engine.hpp"
#include "Platform/Routine.hpp"
#include "Platform/Services/ServiceTask.hpp"
#include "Support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace Vellum::Platform {
namespace {

class Host : public Component {};

// What a routine saw when its awaited task came back.
struct Outcome {
    // Stays empty until the routine gets past its co_await, so it doubles as the sign that the
    // routine was resumed.
    std::optional<std::uint64_t> frame;
    bool succeeded = false;
    int value = 0;
    std::string error;
    ServiceErrorCode code = ServiceErrorCode::None;
};

// Sets the flag when the coroutine frame holding it is destroyed. That happens on normal
// completion and also when a suspended routine is dropped, so a test can see the release from
// outside.
struct ScopeFlag {
    bool* flag;
    ~ScopeFlag() { *flag = true; }
};

// The task is a by-value parameter, so it lives in the coroutine frame and survives the suspension
// even though callers pass a temporary.
Routine awaitTask(ServiceTask<int> task, Outcome& out, bool& released) {
    ScopeFlag guard{&released};
    auto done = co_await task;
    out.frame = Time::frameCount();
    out.succeeded = done.succeeded();
    out.code = done.errorCode();
    // Only one of value and error is written; the other keeps its default, which the tests compare
    // with 0 or "".
    if (done.succeeded()) {
        out.value = done.result();
    } else {
        out.error = done.errorMessage();
    }
}

ValueRoutine<int> doubledAfterAFrame(int value) {
    co_await NextFrame{};
    co_return value * 2;
}

// A value routine awaiting another, with a wait in between.
ValueRoutine<std::string> describe(int value) {
    const int doubled = co_await doubledAfterAFrame(value);
    co_await NextFrame{};
    co_return "cats: " + std::to_string(doubled);
}

// Throws only after a suspension, so the error has to travel through the awaiting routine and not
// out of the call that started it.
ValueRoutine<int> failsAfterAFrame() {
    co_await NextFrame{};
    throw std::runtime_error("the cat sat on the keyboard");
}

Routine collect(std::string& text, std::uint64_t& doneAt) {
    text = co_await describe(21);
    doneAt = Time::frameCount();
}

Routine catchFailure(std::string& error) {
    try {
        co_await failsAfterAFrame();
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
}

class AwaitTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        host = &engine->createObject("Host").addComponent<Host>();
        frames(1);
    }
    Host* host = nullptr;
};

TEST_F(AwaitTest, ARoutineAwaitingATaskGetsItsResultOrItsErrorInTheFrameItCompletes) {
    struct Case {
        const char* name;
        bool succeeds;
    };
    for (const Case& c : {Case{"succeeds", true}, Case{"fails", false}}) {
        SCOPED_TRACE(c.name);
        TaskCompletion<int> completion;
        Outcome out;
        bool released = false;
        RoutineHandle handle = host->StartRoutine(awaitTask(completion.task(), out, released));
        frames(3);
        EXPECT_FALSE(out.frame) << "a pending task holds the routine";
        if (c.succeeds) {
            completion.succeed(7);
        } else {
            completion.fail({ServiceErrorCode::NotFound, "no such cat"});
        }
        // The task completes between two frames, so the routine resumes in the next one. Its
        // number is the current count plus one and has to be taken before frames(1) advances it.
        const std::uint64_t completedBefore = Time::frameCount() + 1;
        frames(1);
        ASSERT_TRUE(out.frame);
        EXPECT_EQ(*out.frame, completedBefore);
        EXPECT_EQ(out.succeeded, c.succeeds);
        EXPECT_EQ(out.value, c.succeeds ? 7 : 0);
        EXPECT_EQ(out.error, c.succeeds ? "" : "no such cat");
        EXPECT_EQ(out.code, c.succeeds ? ServiceErrorCode::None : ServiceErrorCode::NotFound);
        EXPECT_TRUE(handle.isDone());
        EXPECT_TRUE(released);
    }

    // A task that has already completed does not cost a frame.
    TaskCompletion<int> early;
    early.succeed(3);
    Outcome out;
    bool released = false;
    // No frames() call follows: the routine runs inside StartRoutine, and awaiting a completed
    // task does not suspend it, so it has finished when the call returns.
    host->StartRoutine(awaitTask(early.task(), out, released));
    EXPECT_EQ(out.value, 3);
    EXPECT_TRUE(released);
}

TEST_F(AwaitTest, ARoutineStoppedWhileAwaitingATaskIsDroppedAndNeverResumed) {
    TaskCompletion<int> completion;
    Outcome byDestroy, byStop;
    bool destroyedReleased = false, stoppedReleased = false;
    // Both routines wait on the same completion but are lost in different ways, one with its
    // component and one through StopRoutine.
    auto& doomed = engine->createObject("Doomed").addComponent<Host>();
    doomed.StartRoutine(awaitTask(completion.task(), byDestroy, destroyedReleased));
    RoutineHandle stopped = host->StartRoutine(awaitTask(completion.task(), byStop, stoppedReleased));
    frames(1);
    engine->destroy(doomed);
    host->StopRoutine(stopped);
    frames(2);
    EXPECT_TRUE(destroyedReleased) << "the frame went with its component";
    EXPECT_TRUE(stoppedReleased);
    // Completing the task only now, and running two more frames, would expose a dropped routine
    // that was still registered with it.
    completion.succeed(1);
    frames(2);
    EXPECT_FALSE(byDestroy.frame);
    EXPECT_FALSE(byStop.frame);
    EXPECT_EQ(engine->routines().liveCount(), 0u);
}

TEST_F(AwaitTest, ARoutineAwaitsAnotherRoutinesValueAndItsError) {
    std::string text;
    std::uint64_t doneAt = 0;
    const std::uint64_t startedAt = Time::frameCount();
    host->StartRoutine(collect(text, doneAt));
    EXPECT_TRUE(text.empty());
    // The first frame ends the wait in doubledAfterAFrame, which returns 21 * 2 = 42; the second
    // ends the wait in describe itself.
    frames(2);
    EXPECT_EQ(text, "cats: 42");
    EXPECT_EQ(doneAt, startedAt + 2) << "one frame in each value routine";

    std::string error;
    host->StartRoutine(catchFailure(error));
    frames(1);
    EXPECT_EQ(error, "the cat sat on the keyboard");
}

}  // namespace
}  // namespace Vellum::Platform
