/*
 * Drives the loading manager's overlays frame by frame and checks the progress display, which
 * overlay is current, how long each kind takes to open and close, and whether touches get past it.
 * The overlay tests register overlays by name, open one with the routine from OpenUI and close it
 * with the one from CloseUI. framesToFinish steps the engine until such a routine is done, so its
 * result is the duration the tests compare. The last test adds a canvas, a button and injected
 * touches below a fading overlay.
 */
#include "FlowFixture.hpp"

#include "Platform/Input/InputSystem.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/CanvasGroup.hpp"
#include "Platform/UI/RectTransform.hpp"

using namespace Vellum;
using GameFlowSystem::TitleLoadingUI;
using GameFlowSystem::UIConnecting;
using GameFlowSystem::UILoadingExample;

namespace {

// Idle has no transitions, so the flow graph stays put and the overlays move only when a test
// opens or closes them.
const char* kIdleGraph = R"({"parameters": {"Finish": "trigger"}, "entry": "Idle", "states": [{"name": "Idle"}]})";

class LoadingOverlayTest : public Testing::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        makeGlobal(kIdleGraph);
    }
    GameFlowSystem::LoadingManager& loading() { return Global::Instance().loadingManager; }
    // Frames until the routine ends (0: it ended when started).
    int framesToFinish(Platform::Routine routine) {
        auto handle = Global::Instance().StartRoutine(std::move(routine));
        int count = 0;
        // The cap keeps a routine that never ends from hanging the run: the result is then 1000,
        // which no expected duration matches.
        while (!handle.isDone() && count < 1000) {
            frames();
            ++count;
        }
        return count;
    }
};

TEST_F(LoadingOverlayTest, ProgressWritesTheBarAndThePercentage) {
    auto& title = addOverlay<TitleLoadingUI>("TitleLoadingUI");
    // Before anything is opened Progress reads 100, while the values set below are fractions from
    // 0 to 1.
    EXPECT_EQ(loading().Progress(), 100.0f);
    EXPECT_FALSE(loading().IsLoading());

    framesToFinish(loading().OpenUI("TitleLoadingUI"));
    EXPECT_TRUE(loading().IsLoading());
    EXPECT_TRUE(title.sceneObject().activeSelf());
    EXPECT_EQ(title.txtProgress->text, "0%");
    loading().SetProgress(0.5f);
    EXPECT_EQ(title.imgProgress->fillAmount, 0.5f);
    EXPECT_EQ(title.txtProgress->text, "50%");
    EXPECT_EQ(loading().Progress(), 0.5f);

    // A rich-text percentage takes precedence over the plain one.
    auto& rich = engine->createObject("Rich", &title.sceneObject()).addComponent<Platform::Text>();
    title.txtProgressRich = &rich;
    loading().SetProgress(1.0f);
    EXPECT_EQ(rich.text, "100%");
    // The plain text keeps its old 50%, so with both texts set only the rich one is written.
    EXPECT_EQ(title.txtProgress->text, "50%");
}

TEST(PercentageTest, RoundsToTheNearestWholeNumber) {
    // 0.004 is 0.4 percent and goes down, 0.996 is 99.6 and goes up. 0.125 is exactly 12.5 and
    // must give 13, so a half rounds up and not to the even neighbour.
    const std::pair<float, const char*> cases[] = {{0.0f, "0%"}, {0.5f, "50%"}, {0.004f, "0%"},
                                                   {0.996f, "100%"}, {1.0f, "100%"}, {0.125f, "13%"}};
    for (auto [value, expected] : cases) EXPECT_EQ(GameFlowSystem::FormatPercentage(value), expected) << value;
}

TEST_F(LoadingOverlayTest, UnregisteredNameLeavesNothingOpen) {
    addOverlay<TitleLoadingUI>("TitleLoadingUI");
    EXPECT_FALSE(loading().IsUIValid("Nope"));
    EXPECT_TRUE(loading().IsUIValid("TitleLoadingUI"));
    EXPECT_EQ(framesToFinish(loading().OpenUI("Nope")), 0);
    EXPECT_FALSE(loading().IsLoading());
    // With nothing open, CloseUI has nothing to wait for and ends as soon as it is started.
    EXPECT_EQ(framesToFinish(loading().CloseUI()), 0);
}

TEST_F(LoadingOverlayTest, OpeningAnotherReplacesTheCurrentWithoutClosingIt) {
    auto& a = addOverlay<TitleLoadingUI>("A");
    auto& b = addOverlay<TitleLoadingUI>("B");
    framesToFinish(loading().OpenUI("A"));
    framesToFinish(loading().OpenUI("B"));
    EXPECT_EQ(loading().current.get(), &b);
    // CloseUI reaches only the current overlay. A lost that place to B while open, so it stays
    // active, and IsLoading still turns false because it does not count A.
    framesToFinish(loading().CloseUI());
    EXPECT_TRUE(a.sceneObject().activeSelf());
    EXPECT_FALSE(b.sceneObject().activeSelf());
    EXPECT_FALSE(loading().IsLoading());
}

TEST_F(LoadingOverlayTest, EachOverlayKindClosesInItsOwnTime) {
    addOverlay<UIConnecting>("Connecting");
    addOverlay<TitleLoadingUI>("Title");
    auto& fading = addOverlay<UILoadingExample>("Fading");
    fading.canvasGroup = &fading.sceneObject().addComponent<Platform::CanvasGroup>();

    EXPECT_EQ(framesToFinish(loading().OpenUI("Connecting")), 0);
    EXPECT_EQ(framesToFinish(loading().CloseUI()), 0);
    EXPECT_EQ(framesToFinish(loading().OpenUI("Title")), 1);
    EXPECT_EQ(framesToFinish(loading().CloseUI()), 1);

    // The fade waits 50 frames each way, so a change to its step or its waits shows up here as a
    // different count.
    EXPECT_EQ(framesToFinish(loading().OpenUI("Fading")), 50);
    EXPECT_EQ(fading.canvasGroup->alpha, 1.0f);
    EXPECT_EQ(framesToFinish(loading().CloseUI()), 50);
    EXPECT_EQ(fading.canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(fading.sceneObject().activeSelf());
}

}  // namespace

namespace {

// The screen below a fading overlay answers the first tap: the overlay blocks while it is
// opaque and lets every press through from the first step of its fade-out.
TEST_F(LoadingOverlayTest, APressDuringTheFadeOutReachesTheButtonBelow) {
    Platform::PresentationOptions screen;
    screen.display = Platform::PresentationOptions::Display::Offscreen;
    std::string error;
    Platform::Presentation presentation = Platform::installPresentation(*engine, screen, error);
    // A presentation that could not be set up shows as a null input, with the reason in error; the
    // taps below need that input.
    ASSERT_NE(presentation.input, nullptr) << error;

    auto& below = engine->createObject("Screen");
    below.addComponent<Platform::Canvas>();
    auto& buttonObject = engine->createObject("SkipBackstoryButton", &below);
    // The button keeps its default position, and the tap at (270, 480) has to land within its 200
    // by 100 area.
    buttonObject.addComponent<Platform::RectTransform>().sizeDelta = {200, 100};
    buttonObject.addComponent<Platform::Image>();
    int clicks = 0;
    buttonObject.addComponent<Platform::Button>().onClick.AddListener([&clicks] { ++clicks; });

    auto& fading = addOverlay<UILoadingExample>("DefaultLoadingUI");
    // The high sorting order puts the overlay above the screen's canvas, which keeps the default
    // order.
    fading.sceneObject().addComponent<Platform::Canvas>().sortingOrder = 100;
    fading.sceneObject().addComponent<Platform::RectTransform>().stretch();
    fading.sceneObject().addComponent<Platform::Image>();
    fading.canvasGroup = &fading.sceneObject().addComponent<Platform::CanvasGroup>();
    auto tap = [&] {
        const Platform::Vec2 centre{270, 480};
        // Press and release get a frame each, so that the input system sees them as separate
        // steps; one tap therefore takes two frames.
        presentation.input->injectTouch({0, centre, {0, 0}, Platform::TouchPhase::Began});
        frames();
        presentation.input->injectTouch({0, centre, {0, 0}, Platform::TouchPhase::Ended});
        frames();
    };

    framesToFinish(loading().OpenUI("DefaultLoadingUI"));
    tap();
    EXPECT_EQ(clicks, 0) << "the opaque overlay blocks";

    // The routine is started by hand and not through framesToFinish, so that the tap falls within
    // the fade. After one of its 50 frames the alpha must still be above 0.5, which shows that the
    // click went through a visible overlay and not past one that had already gone.
    auto closing = Global::Instance().StartRoutine(loading().CloseUI());
    frames();
    ASSERT_GT(fading.canvasGroup->alpha, 0.5f) << "still mostly opaque, fading";
    tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(stepUntil([&] { return closing.isDone(); }));
}

}  // namespace
