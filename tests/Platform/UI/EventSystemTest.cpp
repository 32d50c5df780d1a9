/*
 * Drives the UI the way a player would and checks how the widgets respond. A typical test builds a
 * few elements on the fixture's canvas, injects touches, text or keys, and lets frames run before
 * it looks at the result. Touch positions are screen pixels with y growing upwards, while element
 * positions and sizes are canvas units, and the two differ when the scale factor is not 1. Results
 * are read from click counters, listener records, component state and single pixels of the
 * rendered picture.
 */
#include "UiFixture.hpp"

#include "Platform/Audio/AudioDevice.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Render/Font.hpp"
#include "Platform/UI/InputField.hpp"
#include "Platform/UI/RectMask2D.hpp"
#include "Platform/UI/ScrollRect.hpp"
#include "Platform/UI/Scrollbar.hpp"
#include "Platform/UI/Selection.hpp"
#include "Platform/UI/Slider.hpp"

using namespace Vellum::Platform;

namespace Vellum::Testing {
namespace {

class EventSystemTest : public UiFixture {
protected:
    // The listener holds a reference to the caller's counter, so the counter must live for as long
    // as the button can be clicked.
    Button& button(const std::string& name, Vec2 position, int& clicks, SceneObject* parent = nullptr) {
        auto& o = element(name, position, {200, 100}, parent);
        o.addComponent<Image>();
        auto& b = o.addComponent<Button>();
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
};

TEST_F(EventSystemTest, ClickReachesOnlyTheTopmostInteractableButton) {
    int below = 0, above = 0, aside = 0;
    button("Below", {0, 0}, below);
    // Both are 200 wide, so "Above" covers x from -80 to 120 and "Below" from -100 to 100; only a
    // strip of 20 at each side is not shared.
    Button& top = button("Above", {20, 0}, above);  // later sibling: drawn over "Below"
    button("Aside", {0, 300}, aside);
    frames();

    tapAt(centreOf(top.sceneObject()));
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(aside, 0);

    // A disabled button still covers what lies below it, and does not react itself.
    top.interactable = false;
    tapAt(centreOf(top.sceneObject()));
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);

    // Where only the lower button shows, it takes the click.
    Vec2 leftEdge = uiFrame(*engine->find("Below")).rect.center() - Vec2{90, 0};
    // 90 left of its centre is still inside "Below", whose half width is 100, but 10 short of
    // where "Above" begins.
    tapAt(leftEdge);
    EXPECT_EQ(below, 1);
}

TEST_F(EventSystemTest, DisabledButtonIsDrawnGreyed) {
    int clicks = 0;
    Button& b = button("Button", {0, 0}, clicks);
    frames();
    Vec2 c = centreOf(b.sceneObject());
    // Touch y runs upwards and the picture's rows run downwards, hence 960 minus y. The lambda
    // reads the pixel anew at each call, so it shows the last frame drawn.
    auto pixelAt = [&] { return presentation.device->pixel(static_cast<int>(c.x), 960 - static_cast<int>(c.y)); };
    std::uint32_t enabled = pixelAt();
    b.interactable = false;
    frames();
    EXPECT_NE(pixelAt(), enabled);
    EXPECT_EQ(enabled, 0xFFFFFFFFu);
}

TEST_F(EventSystemTest, AButtonLooksPressedWhileHeldAndGreyedWhenDisabled) {
    int clicks = 0;
    Button& b = button("Button", {0, 0}, clicks);
    frames();
    Vec2 c = centreOf(b.sceneObject());
    auto pixelAt = [&] { return presentation.device->pixel(static_cast<int>(c.x), 960 - static_cast<int>(c.y)); };
    const std::uint32_t normal = pixelAt();
    // Press and release are injected separately with frames between them, because the pressed look
    // exists only while the touch is held.
    presentation.input->injectTouch({0, c, {0, 0}, TouchPhase::Began});
    frames();
    EXPECT_TRUE(b.IsPressed());
    const std::uint32_t pressed = pixelAt();
    EXPECT_NE(pressed, normal);
    presentation.input->injectTouch({0, c, {0, 0}, TouchPhase::Ended});
    frames();
    EXPECT_FALSE(b.IsPressed());
    EXPECT_EQ(pixelAt(), normal);
    EXPECT_EQ(clicks, 1);
    b.interactable = false;
    frames();
    EXPECT_NE(pixelAt(), normal);
    EXPECT_NE(pixelAt(), pressed);
}

TEST_F(EventSystemTest, AClickPlaysTheClickSoundThroughTheSfxGroupOnlyWhenTheButtonReacts) {
    auto& device = AudioDevice::of(*engine);
    if (!device.available()) GTEST_SKIP() << "no sound device, not even the dummy one";
    int clicks = 0;
    Button& b = button("Button", {0, 0}, clicks);
    EXPECT_EQ(b.clickSound, "Assets/Resources/SoundEffect/ButtonClick.wav");
    frames();
    b.interactable = false;
    // Taken before the disabled tap, so one base serves both checks: plus 0 after that tap, plus 1
    // after the enabled one.
    const int startedBefore = device.voicesStarted("sfx");
    tapAt(centreOf(b.sceneObject()));
    EXPECT_EQ(device.voicesStarted("sfx"), startedBefore);
    b.interactable = true;
    tapAt(centreOf(b.sceneObject()));
    EXPECT_EQ(clicks, 1);
    // Counted when started: on a slow machine the short click may have ended by now.
    EXPECT_EQ(device.voicesStarted("sfx"), startedBefore + 1);
    EXPECT_FALSE(log->containsError("Cannot load the sound"));
}

TEST_F(EventSystemTest, CanvasGroupsDecideWhetherAPanelSwallowsClicks) {
    struct Case {
        bool blocksRaycasts;
        bool interactable;
        int expectedClicks;
    };
    // The full-size panel is created after the button and so lies over it. It takes the tap only
    // while blocksRaycasts is true. In the last row the group is not interactable either, yet the
    // button still reacts, since it is not a child of the panel.
    const Case cases[] = {{true, true, 0}, {false, true, 1}, {false, false, 1}};
    for (const Case& c : cases) {
        int clicks = 0;
        Button& b = button("Button", {0, 0}, clicks);
        auto& panel = element("Panel", {0, 0}, {540, 960});
        panel.addComponent<Image>().color = {0, 0, 0, 0.5f};
        auto& group = panel.addComponent<CanvasGroup>();
        group.blocksRaycasts = c.blocksRaycasts;
        group.interactable = c.interactable;
        frames();
        tapAt(centreOf(b.sceneObject()));
        EXPECT_EQ(clicks, c.expectedClicks) << "blocksRaycasts " << c.blocksRaycasts;
        engine->destroy(b.sceneObject());
        engine->destroy(panel);
        frames();
    }
}

TEST_F(EventSystemTest, ButtonsInANonInteractableGroupDoNotReact) {
    int clicks = 0;
    auto& panel = element("Panel", {0, 0}, {540, 960});
    panel.addComponent<CanvasGroup>().interactable = false;
    Button& b = button("Button", {0, 0}, clicks, &panel);
    frames();
    tapAt(centreOf(b.sceneObject()));
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ReleasingOutsideThePressedButtonIsNoClick) {
    int clicks = 0;
    Button& b = button("Button", {0, 0}, clicks);
    frames();
    Vec2 c = centreOf(b.sceneObject());
    presentation.input->injectTouch({0, c, {}, TouchPhase::Began});
    frames();
    // 400 pixels up is far beyond the button's half height of 50. No move is sent in between, so
    // the release position alone must decide.
    presentation.input->injectTouch({0, {c.x, c.y + 400}, {}, TouchPhase::Ended});
    frames();
    EXPECT_EQ(clicks, 0);
}

// Moves its object with the pointer. During the drag its group stops blocking raycasts, so the
// release finds what lies underneath and not the card itself. It needs a RectTransform and a
// CanvasGroup on its own object and a canvas to belong to, since these pointers are used
// unchecked.
class Dragged : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override {
        ++begins;
        getComponent<CanvasGroup>()->blocksRaycasts = false;
    }
    void OnDrag(PointerEventData& e) override {
        auto* rt = getComponent<RectTransform>();
        // The delta is in screen pixels and anchoredPosition in canvas units: at scale 2, a move
        // of 20 pixels shifts the card by 10.
        rt->anchoredPosition = rt->anchoredPosition + e.delta / Canvas::of(sceneObject())->scaleFactor;
    }
    void OnEndDrag(PointerEventData&) override {
        ++ends;
        getComponent<CanvasGroup>()->blocksRaycasts = true;
    }
    int begins = 0;
    int ends = 0;
};

class DropTarget : public Component, public IDropHandler {
public:
    void OnDrop(PointerEventData& e) override { dropped = e.pointerDrag.get(); }
    SceneObject* dropped = nullptr;
};

TEST_F(EventSystemTest, DragMovesByThePointerMovementOverTheScaleFactorAndDrops) {
    canvas->scaleFactor = 2;
    auto& target = element("Target", {100, 60}, {80, 80});
    target.addComponent<Image>();
    auto& drop = target.addComponent<DropTarget>();
    auto& card = element("Card", {0, 0}, {40, 40});
    card.addComponent<Image>();
    card.addComponent<CanvasGroup>();
    auto& dragged = card.addComponent<Dragged>();
    frames();

    Vec2 start = centreOf(card);
    Vec2 end = centreOf(target);  // 200, 120 screen pixels away
    presentation.input->injectTouch({0, start, {}, TouchPhase::Began});
    frames();
    // Ten steps of (20, 12) pixels, each worth (10, 6) units at scale 2, add up to (100, 60). The
    // exact total also shows that no movement is lost where the drag starts.
    for (int i = 1; i <= 10; ++i) {
        presentation.input->injectTouch({0, start + (end - start) * (i / 10.f), {}, TouchPhase::Moved});
        frames();
    }
    presentation.input->injectTouch({0, end, {}, TouchPhase::Ended});
    frames();

    Vec2 moved = card.getComponent<RectTransform>()->anchoredPosition;
    EXPECT_NEAR(moved.x, 100, 1e-3);
    EXPECT_NEAR(moved.y, 60, 1e-3);
    EXPECT_EQ(dragged.begins, 1);
    EXPECT_EQ(dragged.ends, 1);
    EXPECT_EQ(drop.dropped, &card);
}

TEST_F(EventSystemTest, InputFieldTakesUtf8TextAndReportsChangesAndTheEnd) {
    auto& o = element("Field", {0, 0}, {300, 60});
    o.addComponent<Image>();
    auto& field = o.addComponent<InputField>();
    std::vector<std::string> changes, ends;
    field.onValueChanged.AddListener([&](const std::string& v) { changes.push_back(v); });
    field.onEndEdit.AddListener([&](const std::string& v) { ends.push_back(v); });
    frames();

    tapAt(centreOf(o));
    ASSERT_TRUE(field.isFocused());
    EXPECT_EQ(presentation.events->currentSelectedGameObject(), &o);
    ASSERT_NE(engine->facility<Selection>(), nullptr);
    EXPECT_EQ(engine->facility<Selection>()->currentSelected(), &o);
    // Composition text is a preview of what the input method is building: it shows in
    // composition(), but must not appear in the list of changes checked at the end.
    presentation.input->textComposition("ㄇㄠ");
    frames();
    EXPECT_EQ(field.composition(), "ㄇㄠ");
    presentation.input->textTyped("小貓");
    frames();
    presentation.input->keyPressed(EditKey::Backspace);
    frames();
    presentation.input->textTyped("咪");
    // The text and Return arrive before the same frame, so the field must handle them in order, or
    // the end would be reported without the last character.
    presentation.input->keyPressed(EditKey::Return);
    frames();

    EXPECT_EQ(changes, (std::vector<std::string>{"小貓", "小", "小咪"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"小咪"}));
    EXPECT_FALSE(field.isFocused());
    // Counts characters, not bytes: two of three bytes each and one of a single byte make 3, not
    // 7.
    EXPECT_EQ(utf8Length("小咪a"), 3u);
}

TEST_F(EventSystemTest, AFieldThatRefusesWhatTheFontCannotDrawLeavesEmojiOutAndSaysSo) {
    ASSERT_TRUE(fontLibrary()->available());
    auto& o = element("Field", {0, 0}, {300, 60});
    o.addComponent<Image>();
    auto& field = o.addComponent<InputField>();
    field.refuseMissingGlyphs = true;
    std::vector<std::string> refused;
    field.onCharactersRefused.AddListener([&](const std::string& r) { refused.push_back(r); });
    frames();
    tapAt(centreOf(o));
    ASSERT_TRUE(field.isFocused());
    presentation.input->textTyped("小貓😺");
    frames();
    presentation.input->textTyped("\xE2\x9D\xA4\xEF\xB8\x8F");  // a heart with its emoji variation selector
    frames();
    presentation.input->textTyped("咪 A");
    frames();
    EXPECT_EQ(field.text(), "小貓咪 A");
    // There is one report for each typed text that loses something: the heart is two code points
    // but adds a single entry.
    EXPECT_EQ(refused.size(), 2u);
    if (!refused.empty()) {
        EXPECT_EQ(refused[0], "😺");
    }
}

TEST_F(EventSystemTest, PagerSnapsToTheNextPageAfterAFlick) {
    auto& view = element("View", {0, 0}, {400, 300});
    view.addComponent<Image>();
    auto& scroll = view.addComponent<ScrollRect>();
    scroll.paged = true;
    auto& content = element("Content", {0, 0}, {400, 300}, &view);
    scroll.content = content.getComponent<RectTransform>();
    for (int i = 0; i < 3; ++i) element("Page" + std::to_string(i), {0, 0}, {400, 300}, &content);
    std::vector<int> pages;
    scroll.onPageChanged.AddListener([&](int p) { pages.push_back(p); });
    frames();

    Vec2 c = centreOf(view);
    presentation.input->injectTouch({0, c, {}, TouchPhase::Began});
    frames();
    // Five steps of 20 pixels make 100, a quarter of the 400-wide page. Snapping to the nearest
    // page would go back to 0, so the pager must turn on less than half a page.
    for (int i = 1; i <= 5; ++i) {
        presentation.input->injectTouch({0, c - Vec2{20.f * i, 0}, {}, TouchPhase::Moved});
        frames();
    }
    presentation.input->injectTouch({0, c - Vec2{100, 0}, {}, TouchPhase::Ended});
    frames();
    seconds(2);
    EXPECT_EQ(scroll.currentPage(), 1);
    EXPECT_EQ(pages, std::vector<int>{1});
    EXPECT_NEAR(content.getComponent<RectTransform>()->anchoredPosition.x, -400, 0.5);
}

TEST_F(EventSystemTest, MaskedContentOutsideTheViewNeitherShowsNorTakesHits) {
    auto& view = element("View", {0, 0}, {200, 200});
    view.addComponent<RectMask2D>();
    int inside = 0, outside = 0;
    Button& shown = button("Shown", {0, 0}, inside, &view);
    // With a height of 100 it spans 150 to 250 above the centre, while the view ends at 100, so no
    // part of it is visible.
    Button& hidden = button("Hidden", {0, 200}, outside, &view);  // above the view
    frames();
    Vec2 h = centreOf(hidden.sceneObject());
    EXPECT_EQ(presentation.device->pixel(static_cast<int>(h.x), 959 - static_cast<int>(h.y)), 0x000000FFu);
    tapAt(h);
    tapAt(centreOf(shown.sceneObject()));
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inside, 1);
}

TEST_F(EventSystemTest, UiObjectsSitInTheWorldWhereTheyShow) {
    auto& cam = engine->createObject("Main Camera");
    cam.setTag("MainCamera");
    // The orthographic size is half the view's height, so 9.6 units fill 960 pixels. The box
    // below, at (50, -100) with scale 2, is (100, -200) pixels from the centre, or (1, -2) in the
    // world.
    cam.addComponent<Camera>().orthographicSize = 4.8f;  // 100 pixels per unit
    canvas->scaleFactor = 2;
    auto& box = element("Box", {50, -100}, {40, 40});  // 100, -200 pixels from the centre
    frames();
    Vec3 world = box.transform().position();
    EXPECT_NEAR(world.x, 1, 1e-4);
    EXPECT_NEAR(world.y, -2, 1e-4);
    // Moving the object in the world moves its rectangle with it.
    box.transform().setPosition({-1, 1, 0});
    frames();
    Vec2 anchored = box.getComponent<RectTransform>()->anchoredPosition;
    EXPECT_NEAR(anchored.x, -50, 1e-3);
    EXPECT_NEAR(anchored.y, 50, 1e-3);
    EXPECT_NEAR(box.transform().position().x, -1, 1e-4);
}

TEST_F(EventSystemTest, ScrollBarAndScrollViewFollowEachOther) {
    auto& view = element("View", {0, 0}, {200, 200});
    view.addComponent<Image>();
    auto& scroll = view.addComponent<ScrollRect>();
    scroll.horizontal = false;
    auto& content = element("Content", {0, 0}, {200, 600}, &view);
    auto& crt = *content.getComponent<RectTransform>();
    crt.anchorMin = crt.anchorMax = crt.pivot = {0.5f, 1};  // hangs from the view's top
    // The content is 600 high in a view of 200, so it can travel 400: y 0 shows the top with the
    // bar at 1, y 400 the bottom with the bar at 0.
    scroll.content = &crt;
    auto& barObject = element("Bar", {150, 0}, {20, 200});
    auto& bar = barObject.addComponent<Scrollbar>();
    scroll.verticalScrollbar = &bar;
    frames();
    EXPECT_NEAR(bar.value(), 1, 1e-4);  // the top is in view

    bar.setValue(0);  // the game scrolls to the bottom
    frames(2);
    EXPECT_NEAR(crt.anchoredPosition.y, 400, 1e-3);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4);

    // Dragging the content back up halfway moves the bar with it; it cannot go past the top.
    Vec2 c = centreOf(view);
    presentation.input->injectTouch({0, c, {}, TouchPhase::Began});
    frames();
    // Dragging down by 200 takes y from 400 to 200, and 1 - 200 / 400 is 0.5.
    presentation.input->injectTouch({0, c - Vec2{0, 200}, {}, TouchPhase::Moved});
    frames();
    presentation.input->injectTouch({0, c - Vec2{0, 200}, {}, TouchPhase::Ended});
    frames();
    EXPECT_NEAR(bar.value(), 0.5f, 1e-3);
    presentation.input->injectTouch({0, c, {}, TouchPhase::Began});
    frames();
    // From y 200 this asks for -700, and the content has to stop at 0.
    presentation.input->injectTouch({0, c - Vec2{0, 900}, {}, TouchPhase::Moved});
    frames();
    EXPECT_NEAR(crt.anchoredPosition.y, 0, 1e-3);
    EXPECT_NEAR(bar.value(), 1, 1e-4);
}

TEST_F(EventSystemTest, SliderHoldsItsValueWithinTheRange) {
    auto& o = element("Slider", {0, 0}, {200, 20});
    auto& slider = o.addComponent<Slider>();
    slider.maxValue = 10;
    slider.setValue(15);
    EXPECT_EQ(slider.value(), 10);
    slider.maxValue = 4;  // lowering the maximum holds the value within it
    EXPECT_EQ(slider.value(), 4);
    slider.maxValue = 0;
    EXPECT_EQ(slider.normalizedValue(), 0);
}

class Entry : public Component {
public:
    void pressed() { ++presses; }
    int presses = 0;
};

TEST_F(EventSystemTest, ACopiedTemplatesButtonCallsTheCopiedComponent) {
    auto& templ = element("Entry", {0, 0}, {200, 100});
    templ.addComponent<Image>();
    auto& entry = templ.addComponent<Entry>();
    auto& b = templ.addComponent<Button>();
    // Bound by component and method, so copying can redirect the call to the copy's own Entry. The
    // lambda below holds only what it captured and goes on counting in the same variable.
    b.onClick.AddListener(entry, &Entry::pressed);
    int outside = 0;
    b.onClick.AddListener([&outside] { ++outside; });  // a plain function stays as it is
    // The template and its copy share one place, so with the template inactive the tap can only
    // reach the copy.
    templ.SetActive(false);

    auto& copy = engine->instantiate(templ, canvasObject);
    copy.SetActive(true);
    frames();
    tapAt(centreOf(copy));
    EXPECT_EQ(copy.getComponent<Entry>()->presses, 1);
    EXPECT_EQ(entry.presses, 0);
    EXPECT_EQ(outside, 1);

    // A call on a destroyed component is skipped.
    engine->destroy(*copy.getComponent<Entry>());
    frames();
    tapAt(centreOf(copy));
    EXPECT_EQ(outside, 2);
}

TEST_F(EventSystemTest, ButtonsBelowIncludesInactiveOnes) {
    int clicks = 0;
    auto& root = element("Root", {0, 0}, {540, 960});
    auto& hidden = element("Hidden", {0, 0}, {10, 10}, &root);
    button("A", {0, 0}, clicks, &root);
    button("B", {0, 0}, clicks, &hidden);
    hidden.SetActive(false);
    // "A" is a direct child and "B" lies under the inactive object. Starting from that inactive
    // object itself must still find "B".
    EXPECT_EQ(buttonsBelow(root).size(), 2u);
    EXPECT_EQ(buttonsBelow(hidden).size(), 1u);
}

}  // namespace
}  // namespace Vellum::Testing
