/*
 * Feeds raw pointer events to an InputSystem and reads the outcome back through the static Input
 * queries. The pointer calls come first and frames() follows, because a touch's phase is looked up
 * after the frame that takes the events in. Two further tests check the phase names and the
 * camera's mapping between screen pixels and world units.
 */
#include "Platform/Input/Camera.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Support/EngineFixture.hpp"

using namespace Vellum::Platform;

namespace Vellum::Testing {
namespace {

class InputSystemTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The engine owns the system; this pointer is a borrowed way to feed it events.
        input = &engine->addSystem(std::make_unique<InputSystem>());
    }
    TouchPhase phase() { return Input::GetTouch(0).phase; }
    InputSystem* input = nullptr;
};

TEST_F(InputSystemTest, MouseEventsBecomeTouchPhasesFrameByFrame) {
    input->pointerDown(0, {10, 20});
    frames();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(phase(), TouchPhase::Began);
    frames();
    EXPECT_EQ(phase(), TouchPhase::Stationary);
    input->pointerMove(0, {15, 30});
    frames();
    EXPECT_EQ(phase(), TouchPhase::Moved);
    // The delta is the new position less the old one: (15, 30) - (10, 20) gives (5, 10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{5, 10}));
    input->pointerUp(0, {15, 30});
    frames();
    EXPECT_EQ(phase(), TouchPhase::Ended);
    frames();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), (Vec2{15, 30}));
}

TEST_F(InputSystemTest, AQuickTapStillShowsBeganBeforeEnded) {
    input->pointerDown(0, {1, 1});
    input->pointerUp(0, {1, 1});
    // Press and release both arrive before this frame, so the release has to wait for the next one
    // or Began would never be seen.
    frames();
    EXPECT_EQ(phase(), TouchPhase::Began);
    frames();
    EXPECT_EQ(phase(), TouchPhase::Ended);
}

TEST_F(InputSystemTest, CancelledTouchAndMultiTouchSwitch) {
    input->pointerDown(1, {1, 1});
    input->pointerDown(2, {5, 5});
    frames();
    EXPECT_EQ(Input::touchCount(), 2);
    Input::setMultiTouchEnabled(false);
    frames();
    // Finger 2 was not lifted, yet the switch drops it; finger 1, pressed first, stays.
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    input->pointerCancel(1);
    frames();
    EXPECT_EQ(phase(), TouchPhase::Cancelled);
}

TEST_F(InputSystemTest, AnInjectedTouchLastsOneFrame) {
    input->injectTouch({0, {100, 200}, {}, TouchPhase::Stationary});
    frames();
    EXPECT_EQ(phase(), TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 200}));
    frames();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSystemTest, TouchPhaseNamesParse) {
    TouchPhase p;
    for (auto name : {"began", "moved", "stationary", "ended", "cancelled"}) {
        ASSERT_TRUE(parseTouchPhase(name, p));
        EXPECT_STREQ(touchPhaseName(p), name);
    }
    EXPECT_FALSE(parseTouchPhase("canceled", p));
}

TEST_F(InputSystemTest, CameraMapsScreenAndWorldBothWays) {
    auto& o = engine->createObject("Main Camera");
    o.setTag("MainCamera");
    auto& camera = o.addComponent<Camera>();
    camera.orthographicSize = 4.8f;  // 100 screen pixels per world unit on a 960-pixel-high screen
    o.transform().setPosition({1, 2, -10});
    ASSERT_EQ(Camera::main(), &camera);
    Vec3 w = camera.ScreenToWorldPoint({270, 480, 0});
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // One unit right of and one below the camera, which sits at pixel (270, 480): 270 + 100 = 370
    // and 480 - 100 = 380, as screen y grows upwards.
    Vec3 s = camera.WorldToScreenPoint({2, 1, 0});
    EXPECT_NEAR(s.x, 370, 1e-3);
    EXPECT_NEAR(s.y, 380, 1e-3);
    Vec3 back = camera.ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, 2, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
}

}  // namespace
}  // namespace Vellum::Testing
