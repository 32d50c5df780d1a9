#include "UiFixture.hpp"

#include "Platform/UI/ModalPanel.hpp"

#include <vector>

using namespace Vellum::Platform;

namespace Vellum::Testing {
namespace {

// A touch belongs to what it began on: the world's input (`Input::touchCount`) never sees a
// touch that began on the UI or while a modal panel showed, whatever happens to the UI before
// it ends; and a panel takes no press that began before it appeared, nor any in its first moments.
class TouchOwnershipTest : public UiFixture {
protected:
    Button& button(const std::string& name, Vec2 position, int& clicks, SceneObject* parent = nullptr) {
        auto& o = element(name, position, {200, 100}, parent);
        o.addComponent<Image>();
        auto& b = o.addComponent<Button>();
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    // One touch frame; returns how many touches the world saw in it.
    int touch(Vec2 at, TouchPhase phase) {
        presentation.input->injectTouch({0, at, {0, 0}, phase});
        frames();
        return Input::touchCount();
    }
    static constexpr Vec2 kEmpty{60, 900};
};

TEST_F(TouchOwnershipTest, TheWorldNeverSeesATouchThatBeganOnTheUi) {
    int clicks = 0;
    Button& close = button("Close", {0, 0}, clicks);
    // The button hides itself as its click lands, as a panel's close button does.
    close.onClick.AddListener([&close] { close.sceneObject().SetActive(false); });
    frames();
    const Vec2 onButton = centreOf(close.sceneObject());

    std::vector<int> seen;
    seen.push_back(touch(onButton, TouchPhase::Began));
    seen.push_back(touch(onButton, TouchPhase::Ended));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, (std::vector<int>{0, 0})) << "the release after the button went is still the UI's";

    // Pressed, the button taken away under the finger, the finger moved off and lifted.
    close.sceneObject().SetActive(true);
    frames();
    seen = {touch(onButton, TouchPhase::Began)};
    close.sceneObject().SetActive(false);
    for (int i = 0; i < 5; ++i) seen.push_back(touch(onButton + Vec2{0, 20.f * static_cast<float>(i)}, TouchPhase::Moved));
    seen.push_back(touch(kEmpty, TouchPhase::Ended));
    EXPECT_EQ(seen, std::vector<int>(7, 0));

    // A touch on nothing is the world's, from beginning to end.
    seen = {touch(kEmpty, TouchPhase::Began), touch(kEmpty, TouchPhase::Moved), touch(kEmpty, TouchPhase::Ended)};
    EXPECT_EQ(seen, std::vector<int>(3, 1));
    frames();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::anyTouchCount(), 0);
}

TEST_F(TouchOwnershipTest, AModalPanelHoldsEveryTouchBegunWhileItShows) {
    int clicks = 0;
    auto& panel = element("Dialog", {0, 0}, {300, 200});
    panel.addComponent<Image>();
    panel.addComponent<ModalPanel>();
    frames();
    // Outside the dialog's card, on nothing: still the panel's, and "tap anywhere" still sees it.
    EXPECT_EQ(touch(kEmpty, TouchPhase::Began), 0);
    EXPECT_EQ(Input::anyTouchCount(), 1);
    panel.SetActive(false);
    EXPECT_EQ(touch(kEmpty, TouchPhase::Moved), 0);
    EXPECT_EQ(touch(kEmpty, TouchPhase::Ended), 0);

    // A touch begun in the world stays the world's when a panel appears under it, and the
    // panel's button takes no press from it.
    Button& ok = button("Ok", {0, 0}, clicks);
    ok.sceneObject().SetActive(false);
    frames();
    const Vec2 onOk = centreOf(ok.sceneObject());
    EXPECT_EQ(touch(onOk, TouchPhase::Began), 1);
    ok.sceneObject().SetActive(true);
    EXPECT_EQ(touch(onOk, TouchPhase::Stationary), 1);
    EXPECT_FALSE(ok.IsPressed());
    EXPECT_EQ(touch(onOk, TouchPhase::Ended), 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(TouchOwnershipTest, AFreshPanelIgnoresPressesForItsGuardTime) {
    int clicks = 0;
    auto& panel = element("RewardPanel", {0, 0}, {540, 960});
    panel.addComponent<Image>();
    panel.addComponent<ModalPanel>().ignorePressesFor = 0.4f;
    Button& confirm = button("Confirm", {0, 0}, clicks, &panel);
    panel.SetActive(false);
    frames();
    const Vec2 at = centreOf(confirm.sceneObject());

    panel.SetActive(true);
    tapAt(at);  // the second tap of a double tap
    EXPECT_EQ(clicks, 0);
    seconds(0.2);
    tapAt(at);
    EXPECT_EQ(clicks, 0);
    seconds(0.2);
    tapAt(at);
    EXPECT_EQ(clicks, 1);

    // Shown again: the guard starts again.
    panel.SetActive(false);
    frames();
    panel.SetActive(true);
    tapAt(at);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Vellum::Testing
