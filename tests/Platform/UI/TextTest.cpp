/*
 * Draws labels through the real offscreen renderer and judges them by what comes out: screen
 * pixels, the size of the rendered texture and the string actually shown. The component tests
 * share one path: place an element under the fixture's canvas, set the fields of its Text, step
 * frames, then read the result. A change to a Text is read only after stepping, because drawing
 * happens in the frame. The font library and the markup stripper are also called directly, without
 * a label.
 */
#include "UiFixture.hpp"

#include "Platform/Render/Font.hpp"

#include <SDL.h>

#include <cstring>

using namespace Vellum::Platform;

namespace Vellum::Testing {
namespace {

class TextTest : public UiFixture {};

// Compares size first, then the pixel rows one by one. Rows start `pitch` bytes apart, which can
// be more than the pixels need, so only width * 4 bytes of each row count: a texture 3 wide
// compares 12 bytes and ignores any padding after them. This relies on four bytes per pixel and on
// both textures being non-null.
bool samePixels(const Texture& a, const Texture& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    SDL_Surface* sa = a.surface();
    SDL_Surface* sb = b.surface();
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(static_cast<const char*>(sa->pixels) + y * sa->pitch,
                        static_cast<const char*>(sb->pixels) + y * sb->pitch, static_cast<std::size_t>(a.width()) * 4)) {
            return false;
        }
    }
    return true;
}

TEST_F(TextTest, CurrencyLabelShowsItsGlyphsInsideItsBox) {
    auto& o = element("Label", {0, 0}, {400, 80});
    auto& text = o.addComponent<Text>();
    text.text = "喵餅乾 水晶 探索券";
    text.fontSize = 40;
    text.color = {1, 1, 1, 1};
    frames();

    // Ink (bright pixels on the black background) inside the label's box, none outside it.
    RectF box = uiFrame(o).rect;
    int inside = 0, outside = 0;
    GraphicsDevice& device = *presentation.device;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 540; ++x) {
            // The top eight bits of the pixel value decide: 128 and above is ink, so the faint
            // edges of smoothed glyphs are counted neither inside nor outside.
            if ((device.pixel(x, y) >> 24) < 128) continue;
            // Pixel rows count down from the top while the UI box counts up from the bottom, so y
            // is flipped, and the half takes the pixel's middle. Row 0 becomes 959.5 and row 959
            // becomes 0.5.
            Vec2 p{x + 0.5f, 960 - y - 0.5f};
            (box.contains(p) ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);

    // Each glyph is the font's own, not its missing-glyph box.
    FontLibrary& fonts = *fontLibrary();
    // A character without a glyph still yields a picture, which serves as the pattern that no real
    // glyph may match.
    auto missing = fonts.render("\xEE\x80\x80", 40, 0, FontLibrary::Align::Left);  // U+E000, not in the font
    ASSERT_NE(missing, nullptr);
    for (const char* glyph : {"喵", "餅", "乾", "水", "晶", "探", "索", "券"}) {
        auto drawn = fonts.render(glyph, 40, 0, FontLibrary::Align::Left);
        ASSERT_NE(drawn, nullptr) << glyph;
        EXPECT_FALSE(samePixels(*drawn, *missing)) << glyph << " is drawn as the missing-glyph box";
    }
    // Asks the font itself as well, so the result does not rest on the picture comparison alone.
    for (char32_t c : {U'喵', U'餅', U'乾', U'水', U'晶', U'探', U'索', U'券'}) EXPECT_TRUE(fonts.hasGlyph(c));

    std::string error;
    auto file = dataDir->path() / "label.png";
    // The assertion stops the test here on failure, since file_size throws when the file does not
    // exist.
    ASSERT_TRUE(presentation.render->saveScreenshot(file, error)) << error;
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

TEST_F(TextTest, TextIsDrawnIntoAPictureOnlyWhenItChanges) {
    auto& o = element("Label", {0, 0}, {300, 60});
    auto& text = o.addComponent<Text>();
    text.text = "水晶 12";
    // Ten frames with unchanged text must give one render, which shows that the count follows
    // changes and not frames.
    frames(10);
    EXPECT_EQ(text.renderCount(), 1);
    text.color = {1, 0, 0, 1};  // a colour is a tint, not a new picture
    frames(5);
    EXPECT_EQ(text.renderCount(), 1);
    text.text = "水晶 13";
    frames(5);
    EXPECT_EQ(text.renderCount(), 2);
}

TEST_F(TextTest, LongTextWrapsAtTheBoxWidth) {
    auto& o = element("Label", {0, 0}, {200, 300});
    auto& text = o.addComponent<Text>();
    text.text = "喵喵收集進度喵喵收集進度喵喵收集進度";
    text.fontSize = 20;
    frames();
    ASSERT_NE(text.renderedTexture(), nullptr);
    // Eighteen full-width characters at size 20 need about 360 units, so they cannot fit a 200
    // wide box on one line. A height above 40 shows that the text went onto further lines instead
    // of being cut.
    EXPECT_LE(text.renderedTexture()->width(), 200);
    EXPECT_GT(text.renderedTexture()->height(), 40);
}

TEST_F(TextTest, ALineWiderThanItsBoxIsShrunkOrCutWithAnEllipsis) {
    // Twenty characters, about 600 units at size 30, so three times the width of the 200 unit box
    // used below.
    const std::string name(std::string("很長的名字") + "很長的名字" + "很長的名字" + "很長的名字");
    // One fitting mode with its input and the expected string. The two markers are compared as
    // UTF-8 bytes, so the ellipsis counts as three.
    struct Case {
        TextFit fit;
        std::string text;
        int minFontSize;
        const char* shownStartsWith;  // empty: the text is shown whole
        const char* shownEndsWith;
    };
    // With about one font size of width per character, ten characters fit 200 units at size 20,
    // which is above the minimum of 10, so shrinking is enough. Sixty characters at the minimum of
    // 20 would still need about 1200, so that text must lose its end as well.
    const Case cases[] = {
        {TextFit::None, name, 0, "", ""},
        {TextFit::Shrink, "很長的名字很長的名字", 10, "", ""},  // shrinking is enough
        {TextFit::Shrink, name + name + name, 20, "很長", "…"},  // then the end is cut
        {TextFit::CutEnd, name, 0, "很長", "…"},
        {TextFit::CutStart, name + "尾", 0, "…", "尾"},
    };
    for (const auto& c : cases) {
        auto& o = element("Label", {0, 0}, {200, 60});
        auto& text = o.addComponent<Text>();
        text.wrap = false;
        text.fontSize = 30;
        text.fit = c.fit;
        text.minFontSize = c.minFontSize;
        text.text = c.text;
        frames();
        ASSERT_NE(text.renderedTexture(), nullptr);
        const std::string& shown = text.shownText();
        if (std::string(c.shownStartsWith).empty()) {
            EXPECT_EQ(shown, c.text) << static_cast<int>(c.fit);
        } else {
            // Searching backwards from position 0 can only match at the start, which makes this a
            // prefix test.
            EXPECT_EQ(shown.rfind(c.shownStartsWith, 0), 0u) << shown;
            // The length is checked first because the subtraction is unsigned and would wrap round
            // for a string shorter than the marker.
            EXPECT_TRUE(shown.size() >= std::strlen(c.shownEndsWith) &&
                        shown.compare(shown.size() - std::strlen(c.shownEndsWith), std::string::npos,
                                      c.shownEndsWith) == 0)
                << shown;
        }
        // Without fitting the line must really run past the box. This also proves that the text is
        // long enough for the other modes to have work to do.
        if (c.fit == TextFit::None) {
            EXPECT_GT(text.renderedTexture()->width(), 200);
        } else {
            EXPECT_LE(text.renderedTexture()->width(), 200) << shown;
        }
        // The label is removed before the next case, so labels do not pile up under the canvas.
        engine->destroy(o);
        frames();
    }
}

TEST_F(TextTest, AMissingFontIsOneErrorNamingItsPackage) {
    // The library is built on a path that does not exist, and building it must not throw: callers
    // learn of the failure from available() and from null pictures.
    FontLibrary fonts((dataDir->path() / "no-such-font.ttc").string());
    EXPECT_FALSE(fonts.available());
    EXPECT_EQ(fonts.render("水晶", 20, 0, FontLibrary::Align::Left), nullptr);
    // Counted after both the construction and a failed render, so the render must not report the
    // missing font again.
    EXPECT_EQ(log->count("install the Debian package fonts-wqy-microhei"), 1u);
}

// A "<" that opens no tag has to survive: "a < b" stays whole, while the colour and bold tags go
// and the text between them stays.
TEST(StripMarkup, LeavesTagsOutOfTheText) {
    EXPECT_EQ(stripMarkup("<color=#ffffff>50</color>%"), "50%");
    EXPECT_EQ(stripMarkup("a < b"), "a < b");
    EXPECT_EQ(stripMarkup("<b>粗</b>"), "粗");
}

}  // namespace
}  // namespace Vellum::Testing
