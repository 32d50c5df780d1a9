#include "UiFixture.hpp"

#include "Platform/Render/Font.hpp"
#include "Platform/Render/LineBreak.hpp"
#include "Platform/UI/Layout.hpp"
#include "Platform/UI/TextReport.hpp"

using namespace Vellum::Platform;

namespace Vellum::Testing {
namespace {

class LayoutTest : public UiFixture {
protected:
    // A child of `parent` with only a preferred size.
    SceneObject& sized(const std::string& name, SceneObject& parent, Vec2 preferred) {
        auto& o = element(name, {0, 0}, {10, 10}, &parent);
        o.addComponent<LayoutElement>().preferred(preferred);
        return o;
    }
    RectF rectOf(const SceneObject& o) { return uiFrame(o).rect; }
};

TEST_F(LayoutTest, ABoxPlacesThreeChildrenAtTheirPreferredSizesInOrder) {
    auto& row = element("Row", {0, 0}, {400, 100});
    auto& box = row.addComponent<BoxLayout>();
    box.axis = Axis::Horizontal;
    box.spacing = 10;
    box.padding = Padding::all(5);
    box.childAlignment = TextAnchor::MiddleCenter;
    box.stretchAcross = false;
    auto& a = sized("A", row, {50, 40});
    auto& b = sized("B", row, {80, 60});
    auto& c = sized("C", row, {30, 20});
    frames();

    const RectF r = rectOf(row);
    const RectF ra = rectOf(a), rb = rectOf(b), rc = rectOf(c);
    EXPECT_FLOAT_EQ(ra.w, 50);
    EXPECT_FLOAT_EQ(rb.w, 80);
    EXPECT_FLOAT_EQ(rc.w, 30);
    EXPECT_FLOAT_EQ(ra.h, 40);
    EXPECT_FLOAT_EQ(rb.h, 60);
    // 180 of content in 390 of room, centred: starts 105 in.
    EXPECT_FLOAT_EQ(ra.x - r.x, 5 + 105);
    EXPECT_FLOAT_EQ(rb.x, ra.x + 50 + 10);
    EXPECT_FLOAT_EQ(rc.x, rb.x + 80 + 10);
    EXPECT_FLOAT_EQ(rb.center().y, r.center().y);

    // A flexible child takes the room left; across, a stretching box fills the row with
    // its flexible children and leaves those of a fixed size as they are.
    b.getComponent<LayoutElement>()->flexibleWidth = 1;
    c.getComponent<LayoutElement>()->flexibleHeight = 1;
    box.stretchAcross = true;
    frames();
    EXPECT_FLOAT_EQ(rectOf(b).w, 80 + 210);
    EXPECT_FLOAT_EQ(rectOf(a).x - r.x, 5);
    EXPECT_FLOAT_EQ(rectOf(c).x + 30, r.x + r.w - 5);
    EXPECT_FLOAT_EQ(rectOf(c).h, 90);
    EXPECT_FLOAT_EQ(rectOf(a).h, 40);

    // Short of room, each gives back toward its minimum.
    a.getComponent<LayoutElement>()->minWidth = 50;
    b.getComponent<LayoutElement>()->minWidth = 0;
    b.getComponent<LayoutElement>()->flexibleWidth = 0;
    row.getComponent<RectTransform>()->sizeDelta.x = 120;  // 110 of room, 20 of gaps
    frames();
    EXPECT_FLOAT_EQ(rectOf(a).w, 50);
    EXPECT_LT(rectOf(b).w, 80);
    EXPECT_LE(rectOf(c).x + rectOf(c).w, r.center().x + 60 + 0.01f);
}

TEST_F(LayoutTest, AGridCentresItsShortLastRowAndTheFitterSizesItsContent) {
    auto& grid = element("Grid", {0, 0}, {320, 10});
    auto& layout = grid.addComponent<GridLayout>();
    layout.cellSize = {100, 50};
    layout.spacing = {10, 20};
    layout.columns = 3;
    grid.addComponent<ContentFitter>().vertical = ContentFitter::Fit::Preferred;
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&element("Cell" + std::to_string(i), {0, 0}, {1, 1}, &grid));
    frames();

    EXPECT_FLOAT_EQ(rectOf(grid).h, 50 + 20 + 50);
    const RectF first = rectOf(*cells[0]);
    EXPECT_FLOAT_EQ(first.w, 100);
    EXPECT_FLOAT_EQ(first.h, 50);
    EXPECT_FLOAT_EQ(rectOf(*cells[1]).x, first.x + 110);
    // The two of the last row sit under the middle of the three above.
    const float rowMiddle = (first.x + rectOf(*cells[2]).x + 100) / 2;
    EXPECT_FLOAT_EQ((rectOf(*cells[3]).x + rectOf(*cells[4]).x + 100) / 2, rowMiddle);
    EXPECT_FLOAT_EQ(rectOf(*cells[3]).y, first.y - 70);

    // A copy made under the container is placed with the rest; an inactive child leaves its place.
    auto& copy = engine->instantiate(*cells[0], &grid);
    cells[1]->SetActive(false);
    frames();
    EXPECT_FLOAT_EQ(rectOf(*cells[2]).x, first.x + 110);
    EXPECT_FLOAT_EQ(rectOf(*cells[3]).x, first.x + 220);
    EXPECT_FLOAT_EQ(rectOf(copy).x, rectOf(*cells[4]).x + 110);
    EXPECT_FLOAT_EQ(rectOf(copy).y, rectOf(*cells[4]).y);
}

TEST_F(LayoutTest, AGridThatShrinksToFitKeepsEveryCellInsideAndTakesMoreToARowWhenThatHelps) {
    // 4 columns of 100 x 100 cells, 10 apart, in a 430 x 230 grid: two rows fit as they are.
    auto& grid = element("Grid", {0, 0}, {430, 230});
    auto& layout = grid.addComponent<GridLayout>();
    layout.cellSize = {100, 100};
    layout.spacing = {10, 10};
    layout.columns = 4;
    layout.shrinkToFit = true;
    layout.childAlignment = TextAnchor::MiddleCenter;
    std::vector<SceneObject*> cells;
    auto add = [&](int n) {
        for (int i = 0; i < n; ++i) {
            auto& cell = element("Cell" + std::to_string(cells.size()), {0, 0}, {1, 1}, &grid);
            element("Badge", {0, 0}, {50, 50}, &cell);  // what a cell holds shrinks with it
            cells.push_back(&cell);
        }
    };
    auto allInsideApart = [&] {
        const RectF area = rectOf(grid);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const RectF r = rectOf(*cells[i]);
            EXPECT_GE(r.x, area.x - 0.01f) << i;
            EXPECT_GE(r.y, area.y - 0.01f) << i;
            EXPECT_LE(r.x + r.w, area.x + area.w + 0.01f) << i;
            EXPECT_LE(r.y + r.h, area.y + area.h + 0.01f) << i;
            for (std::size_t j = 0; j < i; ++j) {
                const RectF o = rectOf(*cells[j]);
                const bool apart = r.x >= o.x + o.w - 0.01f || o.x >= r.x + r.w - 0.01f || r.y >= o.y + o.h - 0.01f ||
                                   o.y >= r.y + r.h - 0.01f;
                EXPECT_TRUE(apart) << i << " overlaps " << j;
            }
        }
    };
    add(8);
    frames();
    EXPECT_FLOAT_EQ(rectOf(*cells[0]).w, 100);
    allInsideApart();

    // Twenty cells: five rows of four would be 0.43 of their size; seven to a row in three
    // rows lets them be 0.56 (430 / 760).
    add(12);
    frames();
    const float shrunk = rectOf(*cells[0]).w;
    EXPECT_NEAR(shrunk, 100 * 430.f / 760.f, 0.05f);
    EXPECT_NEAR(rectOf(*cells[0]).h, shrunk, 0.05f);
    EXPECT_NEAR(rectOf(*cells[7]).y, rectOf(*cells[0]).y - 110 * 430.f / 760.f, 0.05f);
    EXPECT_NEAR(rectOf(*cells[0]->findChild("Badge")).w, shrunk / 2, 0.05f);
    allInsideApart();

    // Fewer again: back to their own size.
    for (std::size_t i = 4; i < cells.size(); ++i) cells[i]->SetActive(false);
    cells.resize(4);
    frames();
    EXPECT_FLOAT_EQ(rectOf(*cells[0]).w, 100);
    allInsideApart();
}

TEST_F(LayoutTest, TheLayoutIsTheOnlyWriterOfTheRectanglesItPlacesAndRunsOnlyOnChange) {
    auto& column = element("Column", {0, 0}, {200, 300});
    column.addComponent<BoxLayout>();
    auto& a = sized("A", column, {200, 40});
    frames(3);
    auto* layout = engine->system<LayoutSystem>();
    ASSERT_NE(layout, nullptr);
    const int arranged = layout->arrangedTrees();
    frames(5);
    EXPECT_EQ(layout->arrangedTrees(), arranged);  // nothing changed: nothing arranged

    const RectF before = rectOf(a);
    a.getComponent<RectTransform>()->anchoredPosition = {50, 50};
    frames();
    EXPECT_EQ(rectOf(a).x, before.x);
    EXPECT_EQ(rectOf(a).y, before.y);
    EXPECT_EQ(log->count("'A' is placed by the layout of 'Column'"), 1u);
}

TEST_F(LayoutTest, ATextInABoxTakesItsPreferredSizeAndWrapsAtTheWidthGiven) {
    auto& column = element("Column", {0, 0}, {200, 10});
    column.addComponent<BoxLayout>().padding = Padding::all(10);
    column.addComponent<ContentFitter>();
    auto& label = element("Label", {0, 0}, {10, 10}, &column).addComponent<Text>();
    label.fontSize = 24;
    label.text = "一隻貓在窗邊睡著了，另一隻貓在屋頂上看著月亮。";
    frames();
    FontLibrary& fonts = *fontLibrary();
    const auto extent = fonts.measure(label.text, 24, 180);
    EXPECT_GE(extent.lines, 2);
    EXPECT_NEAR(rectOf(label.sceneObject()).h, extent.height, 1);
    EXPECT_NEAR(rectOf(column).h, extent.height + 20, 1);
    EXPECT_TRUE(visibleTexts(*engine).at(0).fits);
}

TEST_F(LayoutTest, AWrappedTextShrinksToItsBoxAndATooLongOneIsCutWithAnEllipsis) {
    const std::string note = "今天天氣很好，我和貓咪一起在公園散步，看見了很多花，也遇到了其他的貓咪朋友。";
    auto& box = element("Note", {0, 0}, {200, 70});
    auto& text = box.addComponent<Text>();
    text.fontSize = 28;
    text.text = note;
    frames();
    ASSERT_FALSE(visibleTexts(*engine).at(0).fits);  // as it was: it spills out of its box

    text.fit = TextFit::Shrink;
    text.minFontSize = 10;
    frames();
    TextLines shrunk = text.fitted();
    EXPECT_LT(shrunk.pixelSize, 28);
    EXPECT_FALSE(shrunk.cut);
    EXPECT_LE(shrunk.height, 71);
    EXPECT_LE(text.renderedTexture()->height(), 71);
    EXPECT_TRUE(visibleTexts(*engine).at(0).fits);

    // Too long even at the smallest size: the last line that fits ends in "…".
    text.minFontSize = 24;
    text.text = note + note + note;
    frames();
    TextLines cut = text.fitted();
    EXPECT_EQ(cut.pixelSize, 24);
    EXPECT_TRUE(cut.cut && cut.ellipsis);
    EXPECT_LE(cut.height, 71);
    EXPECT_EQ(cut.lines.back().substr(cut.lines.back().size() - 3), "…");
    EXPECT_TRUE(visibleTexts(*engine).at(0).fits);

    // A limit of lines cuts the same way, whatever the box.
    text.fit = TextFit::None;
    text.maxLines = 1;
    box.getComponent<RectTransform>()->sizeDelta = {200, 400};
    frames();
    EXPECT_EQ(text.fitted().lines.size(), 1u);
    EXPECT_NE(text.shownText().find("…"), std::string::npos);
}

TEST_F(LayoutTest, TextsOverlappingTheirSiblingsDoNotFit) {
    auto& card = element("Card", {0, 0}, {300, 200});
    auto& name = element("Name", {0, 0}, {200, 40}, &card).addComponent<Text>();
    name.text = "小花貓";
    auto& level = element("Level", {40, 0}, {200, 40}, &card).addComponent<Text>();
    level.text = "Lv100";
    name.alignment = TextAnchor::MiddleRight;
    frames();
    auto texts = visibleTexts(*engine);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_FALSE(texts[0].fits);
    EXPECT_FALSE(texts[1].fits);
    level.sceneObject().getComponent<RectTransform>()->anchoredPosition = {0, -60};
    frames();
    EXPECT_TRUE(visibleTexts(*engine)[0].fits);
}

TEST(LineBreak, KinsokuTable) {
    for (char32_t c : {U'，', U'。', U'、', U'！', U'？', U'）', U'」', U'』', U',', U'.', U'!', U'?', U')', U';', U':'}) {
        EXPECT_TRUE(cannotStartLine(c)) << static_cast<unsigned>(c);
        EXPECT_FALSE(cannotEndLine(c));
    }
    for (char32_t c : {U'（', U'「', U'『', U'(', U'“', U'‘'}) {
        EXPECT_TRUE(cannotEndLine(c)) << static_cast<unsigned>(c);
        EXPECT_FALSE(cannotStartLine(c));
    }
    for (char32_t c : {U'貓', U'a', U'1', U' '}) EXPECT_FALSE(cannotStartLine(c) || cannotEndLine(c));
}

TEST(LineBreak, LinesFollowChineseAndEnglishRules) {
    // Every code point one unit wide: lines of at most `width` code points.
    auto units = [](const std::string& s) { return static_cast<int>(decodeUtf8(s).size()); };
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"貓咪睡著了，真可愛", 5, {"貓咪睡著", "了，真可愛"}},   // "，" never starts a line
        {"他說「你好」嗎", 3, {"他說", "「你", "好」嗎"}},          // "「" never ends one, "」" never starts one
        {"the cat sat on the mat", 10, {"the cat", "sat on the", "mat"}},  // at spaces
        {"Hello, world!", 6, {"Hello,", "world!"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},                 // a word wider than a line is split
        {"一二\n三四五", 10, {"一二", "三四五"}},
        {"貓cat貓", 4, {"貓cat", "貓"}},
    };
    for (const auto& c : cases) EXPECT_EQ(breakLines(c.text, c.width, units), c.lines) << c.text;
}

}  // namespace
}  // namespace Vellum::Testing
