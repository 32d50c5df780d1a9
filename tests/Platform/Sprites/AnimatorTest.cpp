/*
 * Tests an animator that runs a state machine described in JSON. The helper parses the cursor
 * controller, puts it on an object with a rectangle and hands back the animator; tests then set
 * parameters or call Play and let frames pass, since a transition is taken during an update and
 * not in the setter. State names, normalised time, events and the rectangle's position show the
 * outcome. The last test covers unknown names, broken JSON and an animator with no controller.
 */
#include "Platform/Sprites/Animator.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Support/EngineFixture.hpp"

#include <string>
#include <vector>

using namespace Vellum::Platform;

namespace {

// The tutorial cursor: one boolean per gesture; a gesture loops while its flag
// is set and returns to "Idle" at the end of its current play once cleared.
constexpr const char* kCursor = R"({
  "parameters": { "point": false, "gather": false, "doing": "trigger" },
  "entry": "Idle",
  "states": {
    "Idle": { "length": 0.5, "loop": true },
    "point": { "length": 1.0, "loop": true,
               "position": [ { "time": 0, "x": 0, "y": 0 }, { "time": 0.5, "x": 0, "y": -40 }, { "time": 1, "x": 0, "y": 0 } ],
               "events": [ { "time": 0.5, "name": "tap" } ] },
    "gather": { "length": 2.0 },
    "shake": { "length": 0.5, "next": "Idle" }
  },
  "transitions": [
    { "from": "Idle", "to": "point", "conditions": [ { "parameter": "point", "value": true } ] },
    { "from": "point", "to": "Idle", "conditions": [ { "parameter": "point", "value": false } ], "exitTime": 1 },
    { "from": "Any", "to": "shake", "conditions": [ { "parameter": "doing" } ] }
  ]
})";

class AnimatorTest : public Vellum::Testing::EngineFixture {
protected:
    // Also sets rect, so a test must call this before it reads the position. The resting place is
    // not zero, which shows whether the animated position is added to it or replaces it.
    Animator& cursor() {
        std::string error;
        auto controller = AnimatorController::fromJson(kCursor, "cursor", error);
        EXPECT_TRUE(controller) << error;
        auto& o = engine->createObject("TutorialCursor");
        rect = &o.addComponent<RectTransform>();
        rect->anchoredPosition = {100, 200};
        return o.addComponent<Animator>(controller);
    }
    RectTransform* rect = nullptr;
};

TEST_F(AnimatorTest, BooleanStartsAGestureAndNormalisedTimeTellsWhenItEnds) {
    auto& a = cursor();
    std::vector<std::string> events;
    a.AnimationEvent += [&](const std::string& name) { events.push_back(name); };
    frames(1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(a.GetBool("point"));

    // The transition from "Idle" has no exit time, so it is taken on the next frame without
    // waiting for the idle loop to end.
    a.SetBool("point", true);
    EXPECT_TRUE(a.GetBool("point"));
    frames(1);
    EXPECT_EQ(a.currentStateName(), "point");
    seconds(0.5);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.03f);
    // The key at 0.5 s gives y = -40, added to the resting 200, hence 160.
    EXPECT_NEAR(rect->anchoredPosition.y, 160.0f, 3.0f) << "the cursor dips while tapping";
    seconds(1.05);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.55f, 0.03f) << "a loop keeps counting";
    // The event at 0.5 s fires in each loop: once in the first play and once at 1.5 s, just before
    // the time reached here.
    EXPECT_EQ(events, (std::vector<std::string>{"tap", "tap"}));

    // Cleared mid-play: the gesture finishes its play first, then the cursor idles.
    a.SetBool("point", false);
    // From about 1.55 this leads to 1.85. The exit time of 1 makes the transition wait for the end
    // of the running play, at 2.0, so the state is still "point".
    seconds(0.3);
    EXPECT_EQ(a.currentStateName(), "point");
    ASSERT_TRUE(stepUntil([&] { return a.currentStateName() == "Idle"; }, 60));
    // "Idle" has no position keys, so the offset must be gone and not frozen at its last value.
    EXPECT_NEAR(rect->anchoredPosition.y, 200.0f, 1e-3f) << "back at rest";
    ASSERT_TRUE(stepUntil([&] { return a.GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f; }, 60));
}

TEST_F(AnimatorTest, TriggersAreConsumedAndStatesMoveOn) {
    auto& a = cursor();
    frames(1);
    a.SetTrigger("doing");
    frames(1);
    EXPECT_EQ(a.currentStateName(), "shake");
    frames(1);
    EXPECT_EQ(a.currentStateName(), "shake") << "the trigger was used up";
    // "shake" lasts 0.5 s and does not loop; with the frames already run its end has passed, and
    // "next" leads to "Idle" without any transition.
    seconds(0.5);
    EXPECT_EQ(a.currentStateName(), "Idle") << "a single play goes on to its next state";

    a.Play("gather");
    EXPECT_EQ(a.currentStateName(), "gather");
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // "gather" lasts 2 s and has neither a next state nor a transition out, so it stays current
    // and its normalised time tells that the play is over.
    seconds(3.0);
    EXPECT_GE(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    // The last argument is the starting point as a share of the length. Playing the state that is
    // already current moves it there.
    a.Play("gather", -1, 0.5f);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, UnknownNamesAndDamagedControllersAreErrors) {
    auto& a = cursor();
    a.SetBool("house", true);
    // "point" exists but is a boolean, so it cannot be set as a trigger; a parameter's kind
    // matters as much as its name.
    a.SetTrigger("point");
    a.Play("dance");
    EXPECT_TRUE(log->containsError("no boolean parameter \"house\""));
    EXPECT_TRUE(log->containsError("no trigger \"point\""));
    EXPECT_TRUE(log->containsError("no state \"dance\""));
    EXPECT_FALSE(a.GetBool("house"));

    struct Case {
        const char* json;
        const char* fault;
    };
    // States, the entry and the names used by transitions are checked at parsing, so a controller
    // with dangling names is never handed out. A state may leave out its length, as "a" does in
    // the later cases, but a length of 0 is refused.
    for (auto c : {Case{"{", "not valid JSON"}, Case{R"({"states": {}})", "no \"states\""},
                   Case{R"({"states": {"a": {"length": 0}}})", "length"},
                   Case{R"({"states": {"a": {}}, "entry": "b"})", "entry state \"b\""},
                   Case{R"({"states": {"a": {}}, "transitions": [{"from": "a", "to": "c"}]})", "missing state \"c\""},
                   Case{R"({"states": {"a": {}}, "transitions": [{"to": "a", "conditions": [{"parameter": "p"}]}]})",
                        "missing parameter \"p\""}}) {
        std::string error;
        EXPECT_EQ(AnimatorController::fromJson(c.json, "bad", error), nullptr) << c.json;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }

    auto& bare = engine->createObject("Bare").addComponent<Animator>();
    frames(1);  // no controller: nothing happens
    EXPECT_EQ(bare.currentStateName(), "");
    EXPECT_FLOAT_EQ(bare.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

}  // namespace
