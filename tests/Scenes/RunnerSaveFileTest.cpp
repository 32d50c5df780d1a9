/*
 * Checks that a save exported from one data directory can be imported in another, and that a
 * damaged save is refused. The fixture plays the first device's export script and keeps its state
 * dump in `exported`. Each test then puts a file in the second directory's imports folder, plays
 * an import script there and compares the dumps. Both devices run in this one process, so global
 * state is reset between the two plays; without that the second would start with the first one's
 * state.
 */
#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace Vellum::Testing {
namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RunnerSaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobalState();
        Platform::Log::setStderrEnabled(false);
    }
    void TearDown() override {
        resetGlobalState();
        Platform::Log::setStderrEnabled(true);
    }

    // Plays the first device's export; returns the file it wrote.
    std::filesystem::path exportSave() {
        // EXPECT is used here because gtest's ASSERT macros return without a value, which a
        // function returning a path cannot do. A failed play is therefore recorded and the reading
        // below still goes ahead.
        std::string failure;
        const int status = playSceneScript(dir.path() / "first", "save-export.txt", dir.path(),
                                           {"save-export.json", "save-settings.png", "save-exported.png"}, failure);
        EXPECT_EQ(status, 0) << failure;
        resetGlobalState();
        // Both tests read `exported` after this call, so exportSave() has to run before any
        // comparison with the first player.
        exported = readJsonFile(dir.path() / "save-export.json");
        return exported["saveTransfer"]["shownPath"].get<std::string>();
    }

    TempDirectory dir;
    nlohmann::json exported;
};

TEST_F(RunnerSaveFile, AnExportedSaveImportedOnASecondDataDirectoryContinuesAsTheSamePlayer) {
    const std::filesystem::path file = exportSave();
    EXPECT_EQ(file.parent_path(), dir.path() / "first" / "exports");
    EXPECT_EQ(exported["clipboard"], file.string());  // the path the screen showed, copied

    const auto second = dir.path() / "second";
    // The imports folder must exist and hold the file before the second device is played, because
    // copy_file does not create directories.
    std::filesystem::create_directories(second / "imports");
    std::filesystem::copy_file(file, second / "imports" / file.filename());
    std::string failure;
    Platform::LogCapture log;
    ASSERT_EQ(playSceneScript(second, "save-import.txt", dir.path(),
                              {"save-before-import.json", "save-import-confirm.png", "save-imported.png",
                               "save-imported.json"},
                              failure),
              0)
        << failure;
    const auto before = readJsonFile(dir.path() / "save-before-import.json");
    const auto after = readJsonFile(dir.path() / "save-imported.json");
    // The second device starts with a player of its own. Without this check, the equalities below
    // could hold even if the import did nothing.
    EXPECT_NE(before["playerId"], exported["playerId"]);
    for (const char* key : {"playerId", "displayName", "ownedCats", "gifts", "serviceBalances"}) {
        EXPECT_EQ(after[key], exported[key]) << key;
    }
    EXPECT_EQ(after["serviceBalances"]["COOKIES"], 1234);
    EXPECT_EQ(after["gifts"]["100"], 3);
    EXPECT_EQ(after["screen"], "GamePlay");
    EXPECT_TRUE(log.contains("Attempt to auto-login with cached user"));
    EXPECT_FALSE(log.containsError(""));

    // The second device's own player was kept as a save file before the import.
    bool kept = false;
    // A matching name is not enough: the file must also contain the id the second player had
    // before the import. One such file suffices, and a missing exports folder makes the iterator
    // throw, which fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(second / "exports")) {
        kept = kept || (entry.path().filename().string().find("-before-import") != std::string::npos &&
                        contentOf(entry.path()).find(before["playerId"].get<std::string>()) != std::string::npos);
    }
    EXPECT_TRUE(kept);
}

TEST_F(RunnerSaveFile, ADamagedSaveFileIsRefusedOnScreenAndChangesNothing) {
    const std::string text = contentOf(exportSave());
    const auto second = dir.path() / "second";
    std::filesystem::create_directories(second / "imports");
    // The last 40 bytes are cut off, so a save of 1000 bytes is written as its first 960 and its
    // JSON is left unclosed. The stream is a temporary that closes at the end of this statement,
    // so the file is complete on disk before the script plays.
    std::ofstream(second / "imports" / "vellum-save-cut.json", std::ios::binary) << text.substr(0, text.size() - 40);
    std::string failure;
    Platform::LogCapture log;
    ASSERT_EQ(playSceneScript(second, "save-import-refused.txt", dir.path(),
                              {"save-import-refused.png", "save-import-refused.json"}, failure),
              0)
        << failure;
    const auto state = readJsonFile(dir.path() / "save-import-refused.json");
    EXPECT_NE(state["playerId"], exported["playerId"]);
    EXPECT_EQ(state["serviceBalances"]["GEMS"], 7);
    EXPECT_EQ(state["displayName"], "大貓");
    EXPECT_NE(state["saveTransfer"]["message"].get<std::string>().find("沒有任何資料被更動"), std::string::npos);
    EXPECT_TRUE(log.containsError("is not a Vellum save"));
    // A successful import leaves a before-import save in exports; a refusal must stop before that
    // step, so the folder is not even created.
    EXPECT_FALSE(std::filesystem::exists(second / "exports"));
}

}  // namespace
}  // namespace Vellum::Testing
