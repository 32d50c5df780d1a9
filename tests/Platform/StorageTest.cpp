/*
 * Checks how saved data survives on disk: preferences, whole-file saves, atomic writes and the
 * data directory itself. The usual pattern is to plant a file or directory state, start an engine
 * or a store on it, and compare the values read back, the captured log and the entries left
 * behind. Engine tests share the fixture's temporary directory and log across restarts, so they
 * stop the engine before replacing the preference file, because shutting down saves. The other
 * tests work without an engine, on temporary directories of their own or on changed environment
 * variables.
 */
#include "Platform/AtomicFile.hpp"
#include "Platform/DataDirectory.hpp"
#include "Platform/FileStore.hpp"
#include "Platform/Preferences.hpp"
#include "Support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Vellum::Platform {
namespace {

namespace fs = std::filesystem;

// Writes straight to the given path, past the store's own checks, so a test can plant cut-off or
// invalid content. The stream closes on return, which flushes the bytes before the code under test
// opens the file.
void writeRaw(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

fs::perms permissionsOf(const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; }

std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) found.push_back(entry.path().filename());
    return found;
}

// Gives short access to the running engine's preferences and to their file. The engine is asked
// again at each call, because tests replace it, and a reference taken before a restart must not be
// used after it.
class StorageTest : public Testing::EngineFixture {
protected:
    Preferences& prefs() { return engine->preferences(); }
    fs::path prefsFile() { return dataDir->path() / "preferences.json"; }
};

TEST_F(StorageTest, PreferencesKeepIntegersAndTextsAcrossARestart) {
    prefs().SetInt("lastDayOfYear", 357);
    // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int and
    // the literal would take a wider type.
    prefs().SetInt("negative", -2147483647 - 1);
    prefs().SetString("displayName", "小貓咪");
    prefs().SetString("gone", "soon");
    prefs().DeleteKey("gone");
    prefs().DeleteKey("never there");

    EXPECT_TRUE(prefs().HasKey("lastDayOfYear"));
    EXPECT_FALSE(prefs().HasKey("gone"));
    EXPECT_EQ(prefs().GetInt("missing", 7), 7);
    EXPECT_EQ(prefs().GetInt("displayName", 3), 3) << "a text is not read as an integer";
    EXPECT_EQ(prefs().GetString("lastDayOfYear", "x"), "x") << "nor an integer as a text";
    prefs().SetString("lastDayOfYear", "now a text");
    prefs().SetInt("lastDayOfYear", 357);

    restartEngine();  // shutting down saves
    EXPECT_EQ(prefs().GetInt("lastDayOfYear"), 357);
    EXPECT_EQ(prefs().GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(prefs().GetString("displayName"), "小貓咪");
    EXPECT_FALSE(prefs().HasKey("gone"));

    prefs().DeleteAll();
    EXPECT_FALSE(prefs().HasKey("displayName"));
    ASSERT_TRUE(prefs().Save());
    Preferences reread(prefsFile());
    EXPECT_FALSE(reread.HasKey("lastDayOfYear")) << "Save writes at once";
    EXPECT_EQ(permissionsOf(prefsFile()), fs::perms::owner_read | fs::perms::owner_write);
}

// One oversized value never stops the others being saved: it is refused where it is set.
TEST_F(StorageTest, APreferenceLargerThanItsBoundIsRefusedWhenSetAndTheRestIsSaved) {
    prefs().SetString("playerNote", "short");
    // 2u << 20 is 2097152 bytes, twice the 1048576 a whole preference file may hold. The refusal
    // must leave the earlier "short" in place, which the restart below confirms.
    EXPECT_FALSE(prefs().SetString("playerNote", std::string(2u << 20, 'x')));
    EXPECT_TRUE(log->containsError("The preference \"playerNote\" was not set"));
    EXPECT_FALSE(prefs().SetString(std::string(300, 'k'), "v"));
    // Many values each within bounds stop at the file's: the last that fits is the last kept.
    int kept = 0;
    while (prefs().SetString("text" + std::to_string(kept), std::string(Preferences::kMaxTextBytes, 'y'))) ++kept;
    // kept counts the accepted texts and is also the index of the first refused one, so the last
    // stored key is "text" followed by kept - 1.
    EXPECT_GT(kept, 10);
    EXPECT_TRUE(prefs().SetInt("isMusicActive", 0));
    EXPECT_TRUE(prefs().SetInt("lastDayOfYear", 2));
    ASSERT_TRUE(prefs().Save());
    EXPECT_FALSE(log->containsError("Cannot save the preferences"));

    restartEngine();
    EXPECT_EQ(prefs().GetString("playerNote"), "short");
    EXPECT_EQ(prefs().GetInt("isMusicActive", 1), 0);
    EXPECT_EQ(prefs().GetInt("lastDayOfYear"), 2);
    EXPECT_TRUE(prefs().HasKey("text" + std::to_string(kept - 1)));
}

TEST_F(StorageTest, PreferencesReachTheDiskSoonAfterABurstOfChangesInOneWriteAndAtOnceOnPause) {
    // Opens a separate Preferences on the file at each call, so the answer comes from disk and not
    // from the engine's memory. -1 means the key has not been written yet.
    auto onDisk = [&](const char* key) { return Preferences(prefsFile()).GetInt(key, -1); };
    const int writesBefore = prefs().writeCount();
    prefs().SetInt("quest_1", 1);
    frames(10);
    prefs().SetInt("quest_1", 2);
    prefs().SetInt("quest_2", 5);
    EXPECT_EQ(onDisk("quest_1"), -1) << "not at every change";
    frames(60);  // a second of game time after the first change
    EXPECT_EQ(onDisk("quest_1"), 2);
    EXPECT_EQ(onDisk("quest_2"), 5);
    // Three SetInt calls on two keys, spread over ten frames, must end in a single write holding
    // the last value of each.
    EXPECT_EQ(prefs().writeCount(), writesBefore + 1);
    frames(120);
    EXPECT_EQ(prefs().writeCount(), writesBefore + 1) << "nothing changed since";

    prefs().SetInt("quest_1", 3);
    // No frame runs between the change and the check, so the pause itself has to write. A paused
    // game may be ended without another chance to save.
    engine->setApplicationPaused(true);
    EXPECT_EQ(onDisk("quest_1"), 3);
    engine->setApplicationPaused(false);
}

TEST_F(StorageTest, ADamagedPreferenceFileIsSetAsideAndTheStoreStartsEmpty) {
    // The cases are a file cut off inside a text, an array where an object belongs, an array as a
    // value, and two numbers beyond a 32-bit int. 4294967296 is 2^32, which plain narrowing would
    // turn into 0; 18446744073709551615 is 2^64 - 1, which would become -1.
    for (const char* damaged : {"{\"displayName\": \"Mi", "[1, 2]", "{\"a\": [1]}", "{\"big\": 4294967296}",
                                "{\"big\": 18446744073709551615}"}) {
        SCOPED_TRACE(damaged);
        engine.reset();
        for (const auto& f : filesIn(dataDir->path())) fs::remove(dataDir->path() / f);
        writeRaw(prefsFile(), damaged);
        log->clear();

        restartEngine();
        EXPECT_TRUE(log->containsError("The preference file"));
        EXPECT_TRUE(log->containsError("is damaged"));
        EXPECT_FALSE(prefs().HasKey("displayName"));
        EXPECT_FALSE(prefs().HasKey("a"));

        bool keptAside = false;
        for (const auto& f : filesIn(dataDir->path())) {
            if (f.string().rfind("preferences.json.damaged-", 0) == 0) {
                keptAside = readWholeFile(dataDir->path() / f).value_or("") == std::string(damaged);
            }
        }
        EXPECT_TRUE(keptAside) << "the damaged content is kept, not lost";

        prefs().SetInt("fresh", 1);
        restartEngine();
        EXPECT_EQ(prefs().GetInt("fresh"), 1) << "the store works after setting the file aside";
    }
}

TEST_F(StorageTest, ATextThatIsNotValidUtf8IsSavedWithoutThrowing) {
    // A name cut in the middle of a character: the first two of the three bytes of "貓".
    prefs().SetString("displayName", std::string("Mimi\xe8\xb2"));
    prefs().SetInt("lastDayOfYear", 12);
    EXPECT_TRUE(prefs().Save());
    restartEngine();
    EXPECT_EQ(prefs().GetInt("lastDayOfYear"), 12) << "the other keys are stored";
    EXPECT_EQ(prefs().GetString("displayName").rfind("Mimi", 0), 0u);
    EXPECT_FALSE(log->containsError("damaged"));
}

TEST_F(StorageTest, AnUnusableDataDirectoryIsReportedAndNothingCrashes) {
    engine.reset();
    // A regular file where a parent directory is needed makes creation fail for root as well,
    // which a missing permission bit would not.
    std::ofstream(dataDir->path() / "not-a-dir") << "x";
    EngineOptions broken = options();
    broken.dataDirectory = dataDir->path() / "not-a-dir" / "vellum";
    broken.openLogFile = true;
    engine = std::make_unique<Engine>(std::move(broken));
    EXPECT_TRUE(log->containsError("Cannot use the data directory"));
    prefs().SetInt("lastDayOfYear", 1);
    EXPECT_FALSE(prefs().Save());
    EXPECT_TRUE(log->containsError("Cannot save the preferences"));
    std::string error;
    EXPECT_FALSE(engine->files().writeText("OnSaleList", "[]", error));
    EXPECT_FALSE(error.empty());
    frames(2);
    engine.reset();
}

TEST(AtomicFileTest, AStaleTemporaryFromACrashLeavesTheOldContentAndTheNextWriteIsOwnerOnly) {
    Testing::TempDirectory dir;
    const fs::path file = dir.path() / "OnSaleList";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, "{\"old\": true}", error)) << error;
    EXPECT_EQ(permissionsOf(file), fs::perms::owner_read | fs::perms::owner_write);

    // A process that died in the middle of a write leaves a half-written temporary file behind;
    // with the same process id (common in containers) its name is the one the next write uses.
    fs::path stale = file;
    // Gives a name such as OnSaleList.tmp1234 beside the target, 1234 being the process id. It has
    // to match the name writeFileAtomically picks, or the collision is not tested.
    stale += ".tmp" + std::to_string(::getpid());
    // The 0644 set next matters: a write that only reopened and truncated this file would keep
    // that mode, and the owner-only check below would fail.
    writeRaw(stale, "{\"new\": tr");
    ::chmod(stale.c_str(), 0644);
    EXPECT_EQ(readWholeFile(file), std::optional<std::string>("{\"old\": true}"));

    ASSERT_TRUE(writeFileAtomically(file, "{\"new\": true}", error)) << error;
    EXPECT_EQ(readWholeFile(file), std::optional<std::string>("{\"new\": true}"));
    EXPECT_EQ(permissionsOf(file), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(filesIn(dir.path()), (std::vector<fs::path>{"OnSaleList"})) << "no temporary file is left";

    EXPECT_FALSE(writeFileAtomically(dir.path() / "no-such-dir" / "x", "y", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readWholeFile(dir.path() / "missing"), std::nullopt);
}

TEST(FileStoreTest, WholeFilesByPlainNameAndUnsafeNamesRefused) {
    Testing::TempDirectory dir;
    // The store sits one level down so that "../secret" names a file that really exists outside
    // it; a refusal then cannot be mistaken for a missing file.
    FileStore store(dir.path() / "data");
    fs::create_directories(store.directory());
    std::string error;
    ASSERT_TRUE(store.writeText("PlayerDailyPrgressData", "{\"day\": 1}", error)) << error;
    EXPECT_TRUE(store.exists("PlayerDailyPrgressData"));
    EXPECT_EQ(store.readText("PlayerDailyPrgressData"), std::optional<std::string>("{\"day\": 1}"));
    ASSERT_TRUE(store.writeText("PlayerDailyPrgressData", "{\"day\": 2}", error));
    EXPECT_EQ(store.readText("PlayerDailyPrgressData"), std::optional<std::string>("{\"day\": 2}"));
    EXPECT_TRUE(store.remove("PlayerDailyPrgressData"));
    EXPECT_FALSE(store.exists("PlayerDailyPrgressData"));
    EXPECT_FALSE(store.readText("PlayerDailyPrgressData").has_value()) << "not read whole";

    writeRaw(dir.path() / "secret", "outside");
    // The last name is built with an explicit length of 3, because a plain literal would end at
    // its null byte and arrive as just "a".
    const std::vector<std::string> unsafe = {"", ".", "..", "../secret", "/etc/passwd", "a/b", "a\\b",
                                             std::string("a\0b", 3)};
    for (const std::string& bad : unsafe) {
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_FALSE(store.writeText(bad, "x", error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(store.readText(bad), std::nullopt);
        EXPECT_FALSE(store.exists(bad));
        EXPECT_FALSE(store.remove(bad));
    }
    EXPECT_EQ(readWholeFile(dir.path() / "secret"), std::optional<std::string>("outside"));
    EXPECT_EQ(filesIn(store.directory()).size(), 0u);
}

TEST(FileStoreTest, AnOversizedOrUnreadableSaveIsAnErrorAndIsKeptAsideAndNoSaveIsWrittenTooLargeToReadBack) {
    Testing::TempDirectory dir;
    LogCapture log;
    FileStore store(dir.path());
    writeRaw(dir.path() / "PlayerDailyPrgressData", "[{\"day\":3}]");
    // Sets the size to 157286400 bytes without writing them; on a file system with sparse files
    // this takes almost no space.
    fs::resize_file(dir.path() / "PlayerDailyPrgressData", 150u << 20);
    fs::create_directory(dir.path() / "OnSaleList");

    EXPECT_FALSE(store.readText("PlayerDailyPrgressData").has_value()) << "not read whole";
    EXPECT_TRUE(log.containsError("PlayerDailyPrgressData cannot be read (it holds 157286400 bytes, more than the "
                                  "4194304 allowed)"));
    EXPECT_EQ(store.readText("OnSaleList"), std::nullopt);
    EXPECT_TRUE(log.containsError("OnSaleList cannot be read (it is a directory)"));
    int keptAside = 0;
    for (const auto& f : filesIn(dir.path())) keptAside += f.string().find(".damaged-") != std::string::npos;
    EXPECT_EQ(keptAside, 2);
    EXPECT_FALSE(store.exists("PlayerDailyPrgressData")) << "the next save starts a new file";

    std::string error;
    ASSERT_TRUE(store.writeText("OnSaleList", "[1]", error)) << error;
    // One byte over the limit, 4194305 in all. The refusal must leave the old file untouched, as
    // the next read still has to return "[1]".
    EXPECT_FALSE(store.writeText("OnSaleList", std::string(FileStore::kMaxFileBytes + 1, ' '), error));
    EXPECT_NE(error.find("more than the 4194304 a saved file may hold"), std::string::npos) << error;
    EXPECT_EQ(store.readText("OnSaleList"), std::optional<std::string>("[1]"));
}

// Sets an environment variable for one scope, or unsets it when the value is null, and restores
// the former state at the end, including that of not being set. The name is kept as a bare
// pointer, so it has to outlive the object; the callers pass literals.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirectoryTest, FollowsXdgElseHomeAndIsMadeOwnerOnly) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
        ScopedEnv home("HOME", "/home/mimi");
        EXPECT_EQ(defaultDataDirectory(), fs::path("/srv/xdg/vellum"));
    }
    // Unset, empty and relative values all fall back to HOME. The cast gives the null pointer the
    // same type as the literals, without which the list has no single element type.
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
        ScopedEnv home("HOME", "/home/mimi");
        EXPECT_EQ(defaultDataDirectory(), fs::path("/home/mimi/.local/share/vellum"))
            << (xdgValue ? xdgValue : "(unset)");
    }

    Testing::TempDirectory dir;
    writeRaw(dir.path() / "plain-file", "x");
    std::string error;
    EXPECT_FALSE(ensurePrivateDirectory(dir.path() / "plain-file", error));
    EXPECT_FALSE(ensurePrivateDirectory(dir.path() / "plain-file" / "sub", error));
}

// Keeps the sticky and set-id bits, which permissionsOf masks away. A failed stat gives 0, which
// equals no modeAfter in the table below, so a missing directory fails the check.
mode_t modeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Only a directory the game makes is owner-only; an existing one keeps its mode (a sticky
// shared directory keeps its bit and its users' access), with a warning when others can write.
TEST_F(StorageTest, AnExistingDataDirectoryKeepsItsModeAndOnlyANewOneIsOwnerOnly) {
    struct Case {
        const char* name;
        mode_t modeBefore;  // 0: the game creates it (with a missing parent)
        mode_t modeAfter;
        bool warned;
    };
    // Write access for group or others is what brings the warning: 0755 is quiet, 0770 and 01777
    // are not. The last two rows start from nothing, one with a missing parent and one with a
    // trailing slash.
    const Case cases[] = {
        {"home-like", 0755, 0755, false},
        {"owner-only", 0700, 0700, false},
        {"group-writable", 0770, 0770, true},
        {"tmp-like", 01777, 01777, true},
        {"new/vellum", 0, 0700, false},
        {"new-with-slash/", 0, 0700, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = dataDir->path() / "dirs" / c.name;
        if (c.modeBefore != 0) {
            fs::create_directories(dir);
            // create_directories is subject to the umask, so the mode is set separately to get the
            // exact bits.
            ASSERT_EQ(::chmod(dir.c_str(), c.modeBefore), 0);
        }
        engine.reset();
        log->clear();
        EngineOptions opts = options();
        opts.dataDirectory = dir;
        engine = std::make_unique<Engine>(std::move(opts));
        EXPECT_EQ(modeOf(dir), c.modeAfter);
        EXPECT_EQ(log->contains("other users can write in the data directory " + dir.lexically_normal().string()),
                  c.warned);
        EXPECT_FALSE(log->containsError("Cannot use the data directory"));
        prefs().SetInt("used", 1);
        EXPECT_TRUE(prefs().Save()) << "the directory is usable as it is";
        engine.reset();
        EXPECT_EQ(modeOf(dir), c.modeAfter) << "nor is it changed later";
    }
    std::string error;
    std::string warning;
    // Reuses the directory left by the tmp-like row, still at 01777, to see the warning text
    // itself; the call succeeds although it warns.
    const fs::path shared = dataDir->path() / "dirs" / "tmp-like";
    ASSERT_TRUE(ensurePrivateDirectory(shared, error, &warning));
    EXPECT_NE(warning.find("mode 1777"), std::string::npos) << warning;
}

// The store starts on its defaults, with an error line, and the file's bytes stay on disk.
TEST_F(StorageTest, AnUnreadableOrOversizedPreferenceFileIsSetAsideWithAnErrorAndTheStoreStartsOnDefaults) {
    constexpr std::uintmax_t k150MB = 150u << 20;
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
        const char* errorNames;
        bool needsNonRoot;
    };
    // A plain blocking open of the pipe would wait for a writer that does not exist, so its type
    // has to be known first, or the restart would hang.
    const Case cases[] = {
        {"a directory in its place", [](const fs::path& p) {
             fs::create_directory(p);
             writeRaw(p / "inside", "kept");
         }, "it is a directory", false},
        {"a 150 MB file (sparse)", [](const fs::path& p) {
             writeRaw(p, "{\"displayName\": \"Mimi\"}");
             fs::resize_file(p, k150MB);
         }, "it holds 157286400 bytes, more than the 1048576 allowed", false},
        {"a pipe in its place", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "it is not a regular file", false},
        {"no permission to read it", [](const fs::path& p) {
             writeRaw(p, "{\"displayName\": \"Mimi\"}");
             ::chmod(p.c_str(), 0);
         }, "Permission denied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsNonRoot && ::geteuid() == 0) continue;  // the owner's permission bits do not stop root
        engine.reset();
        fs::remove_all(dataDir->path());
        fs::create_directories(dataDir->path());
        c.plant(prefsFile());
        // Type and size are recorded before the restart, to compare with what was moved aside. The
        // size is asked only of a regular file, as file_size fails on a directory or pipe.
        const auto before = fs::symlink_status(prefsFile());
        const auto sizeBefore = before.type() == fs::file_type::regular ? fs::file_size(prefsFile()) : 0;
        log->clear();

        restartEngine();
        EXPECT_TRUE(log->containsError("The preference file " + prefsFile().string() + " cannot be read"));
        EXPECT_TRUE(log->containsError(c.errorNames));
        EXPECT_EQ(prefs().GetString("displayName", "default"), "default");

        std::optional<fs::path> aside;
        for (const auto& f : filesIn(dataDir->path())) {
            if (f.string().rfind("preferences.json.damaged-", 0) == 0) aside = dataDir->path() / f;
        }
        ASSERT_TRUE(aside.has_value()) << "kept aside";
        EXPECT_EQ(fs::symlink_status(*aside).type(), before.type());
        if (before.type() == fs::file_type::regular) {
            EXPECT_EQ(fs::file_size(*aside), sizeBefore);
        }
        if (before.type() == fs::file_type::directory) {
            EXPECT_EQ(readWholeFile(*aside / "inside"), std::optional<std::string>("kept"));
        }
        // Picks out the sparse case by its size and reads just the first 23 bytes, the JSON text
        // planted there, instead of loading 150 MB. The file without read permission gets only the
        // size check above.
        if (fs::is_regular_file(*aside) && fs::file_size(*aside) == k150MB) {
            std::ifstream in(*aside, std::ios::binary);
            const std::string saved = "{\"displayName\": \"Mimi\"}";
            std::string head(saved.size(), '\0');
            in.read(head.data(), static_cast<std::streamsize>(head.size()));
            EXPECT_EQ(head, saved) << "the original bytes are still there";
        }

        prefs().SetInt("fresh", 1);
        restartEngine();
        EXPECT_EQ(prefs().GetInt("fresh"), 1) << "a new file took its place";
    }

    // The game never writes a file it could not read back: a value that large is refused.
    EXPECT_FALSE(prefs().SetString("huge", std::string(Preferences::kMaxFileBytes, 'x')));
    EXPECT_TRUE(log->containsError("The preference \"huge\" was not set"));
    EXPECT_TRUE(prefs().Save());
    EXPECT_EQ(Preferences(prefsFile()).GetInt("fresh"), 1) << "the last file is kept";
}

TEST(PreferencesTest, AnUnusableFileThatCannotBeMovedAsideIsLeftAloneAndNeverSavedOver) {
    Testing::TempDirectory dir;
    LogCapture log;
    // The longest name a directory entry may have: no ".damaged-<time>" name fits beside it.
    const fs::path file = dir.path() / std::string(255, 'p');
    writeRaw(file, "{\"displayName\": \"Mi");
    // The constructor loads the file, finds the cut-off JSON and fails to rename it, so both log
    // lines below come from this one call.
    Preferences prefs(file);
    EXPECT_TRUE(log.containsError("cannot be moved aside"));
    EXPECT_TRUE(log.containsError("left as it is"));
    EXPECT_FALSE(prefs.HasKey("displayName"));
    prefs.SetInt("lastDayOfYear", 3);
    // Save has to refuse while the unusable file is in place, since writing would destroy the only
    // copy of its content.
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(readWholeFile(file), std::optional<std::string>("{\"displayName\": \"Mi"));
    EXPECT_EQ(filesIn(dir.path()).size(), 1u);
}

}  // namespace
}  // namespace Vellum::Platform
