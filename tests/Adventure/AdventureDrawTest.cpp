/*
 * Tests how an adventure picks a cat: a value between 0 and 1 is turned into a tier, and a cat of
 * that tier is taken from the map, with new values drawn while the map has none. The random source
 * is replaced by Scripted, so each test fixes the values and can count how many were used.
 */
#include "Adventure/AdventureDraw.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using Vellum::CatModel;
using namespace Vellum::AdventureDraw;

CatModel cat(int id, const char* tier) {
    CatModel c;
    c.id = id;
    c.tier = tier;
    return c;
}

// A source that hands out the given values in turn (and the given indices).
struct Scripted {
    std::deque<float> values;
    std::deque<int> indices;
    int valuesDrawn = 0;
    Source source() {
        // Both functions hold a pointer to this object, so the Scripted must outlive the source
        // made from it.
        return {[this] {
                    ++valuesDrawn;
                    float v = values.front();
                    // The last value is never removed, so it repeats for as long as the code
                    // draws. At least one value must be given, as front() on an empty deque is
                    // undefined.
                    if (values.size() > 1) values.pop_front();
                    return v;
                },
                [this](int) {
                    int i = indices.empty() ? 0 : indices.front();
                    if (!indices.empty()) indices.pop_front();
                    return i;
                }};
    }
};

TEST(AdventureDraw, TierRangesIncludeTheirEndsAndGapsFallToD) {
    struct Case {
        float value;
        bool withS;
        const char* tier;
    };
    // With an "S" cat the ranges are S 0 to 0.02, A 0.021 to 0.07, B 0.071 to 0.3 and C 0.31 to
    // 0.6. A value between two ranges, such as 0.0205, gives "D". Without one, A starts at 0 and
    // reaches 0.1.
    const Case cases[] = {
        {0.0f, true, "S"},   {0.02f, true, "S"},   {0.0205f, true, "D"}, {0.021f, true, "A"}, {0.05f, true, "A"},
        {0.07f, true, "A"},  {0.0705f, true, "D"}, {0.071f, true, "B"},  {0.3f, true, "B"},  {0.305f, true, "D"},
        {0.31f, true, "C"},  {0.6f, true, "C"},    {0.61f, true, "D"},   {1.0f, true, "D"},  {0.0f, false, "A"},
        {0.1f, false, "A"},  {0.105f, false, "D"}, {0.11f, false, "B"},  {0.2f, false, "B"}, {0.3f, false, "B"},
        {0.6f, false, "C"},  {0.9f, false, "D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tierFor(c.value, c.withS), c.tier) << "v = " << c.value << (c.withS ? " with" : " without") << " S";
    }
}

TEST(AdventureDraw, DrawsAgainUntilTheMapHasACatOfTheTier) {
    // No "D" cat: 0.9 draws "D" and is drawn again; 0.2 gives the only "B" cat.
    CatModel b = cat(30, "B"), c1 = cat(36, "C"), c2 = cat(7, "C");
    Scripted scripted{{0.9f, 0.95f, 0.2f}, {}};
    const CatModel* found = drawCat({&b, &c1, &c2}, scripted.source());
    EXPECT_EQ(found, &b);
    EXPECT_EQ(scripted.valuesDrawn, 3);
}

TEST(AdventureDraw, SeveralCatsOfTheTierArePickedByIndexInMapOrder) {
    CatModel d1 = cat(8, "D"), c = cat(36, "C"), d2 = cat(12, "D");
    // 0.8 gives "D", and index 1 counts only the "D" cats, d1 and d2. The "C" cat between them
    // takes no index.
    Scripted scripted{{0.8f}, {1}};
    EXPECT_EQ(drawCat({&d1, &c, &d2}, scripted.source()), &d2);
}

TEST(AdventureDraw, TheSTableIsUsedOnlyOnAMapWithAnSCat) {
    CatModel s = cat(1, "S"), a = cat(2, "A"), d = cat(10, "D");
    // The same 0.02 is used on both maps: it is the end of the S range in one table and lies
    // inside the A range in the other.
    Scripted withS{{0.02f}, {}};
    EXPECT_EQ(drawCat({&s, &a, &d}, withS.source()), &s);
    Scripted withoutS{{0.02f}, {}};
    EXPECT_EQ(drawCat({&a, &d}, withoutS.source()), &a);
}

TEST(AdventureDraw, AMapWithoutADrawableTierGivesNoCatInsteadOfDrawingForever) {
    CatModel odd = cat(99, "X");
    Scripted scripted{{0.5f}, {}};
    EXPECT_EQ(drawCat({}, scripted.source()), nullptr);
    EXPECT_EQ(drawCat({&odd}, scripted.source()), nullptr);
    // The map is checked before the first draw. Without that check a map with no cat of a known
    // tier would keep drawing.
    EXPECT_EQ(scripted.valuesDrawn, 0);
}

}  // namespace
