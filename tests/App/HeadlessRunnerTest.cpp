#include "App/HeadlessRunner.hpp"
#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Vellum::Testing {
namespace {

// `vellum --headless --frames N` tells a script or CI whether the game could reach its
// services: a save it cannot open is a failed run, not a quiet one.
TEST(HeadlessRunner, ARunThatCouldNotOpenItsServicesExitsWithOne) {
    struct Case {
        const char* what;
        const char* database;  // nullptr: none yet
        int status;
    };
    const Case cases[] = {
        {"a new player", nullptr, 0},
        {"not a database", "these are not the cats you are looking for\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGlobalState();
        TempDirectory dir;
        if (c.database) std::ofstream(dir.path() / "services.db") << c.database;
        App::AppOptions options;
        options.headless = true;
        options.frames = 30;
        options.dataDirectory = dir.path().string();
        options.seed = 7;
        options.seedGiven = true;
        Platform::LogCapture log;
        EXPECT_EQ(App::runHeadless(options), c.status);
        EXPECT_EQ(log.containsError("the services could not be reached"), c.status != 0);
    }
    resetGlobalState();
}

}  // namespace
}  // namespace Vellum::Testing
