/*
 * Checks with a table of cases how consoleLine cuts a message to a given number of screen columns.
 */
#include "Platform/ConsoleLine.hpp"

#include <gtest/gtest.h>

namespace Vellum::Platform {
namespace {

TEST(ConsoleLine, KeepsOneScreenLineAndMarksWhatItLeftOut) {
    struct Case {
        const char* line;
        int columns;
        const char* shown;
    };
    // The ellipsis takes a column itself: 19 characters in 18 columns keep 17 plus the mark. Text
    // after a line break counts as left out, a lone trailing break does not.
    const Case cases[] = {
        {"Scene \"Startup\" loaded.", 40, "Scene \"Startup\" loaded."},
        {"exactly ten", 11, "exactly ten"},
        {"one column too many", 18, "one column too ma…"},
        {"Loaded Raw Json:{\n  \"collections\": [\n", 80, "Loaded Raw Json:{…"},
        {"line\n", 80, "line"},
        {"加入禮物: 毛線球", 10, "加入禮物:…"},  // wide characters take two columns
        {"喵喵喵", 6, "喵喵喵"},
        {"喵喵喵", 5, "喵喵…"},
        {"bad \xFF byte", 20, "bad \xFF byte"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(consoleLine(c.line, c.columns), c.shown) << c.line << " in " << c.columns;
    }
}

}  // namespace
}  // namespace Vellum::Platform
