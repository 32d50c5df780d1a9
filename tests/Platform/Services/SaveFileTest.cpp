/*
 * Checks that a player can move between data directories in a save file: export from one hub,
 * import into another, refusal of files that are not valid saves, and the search for the newest
 * one in a folder. Most tests open a hub with start(), fill it with play(), and finish each
 * returned task by draining the one shared queue. Restarting a hub on the same directory is how
 * they tell what reached the disk from what was only in memory.
 */
#include "ServicesFixture.hpp"

#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/EconomyInventory.hpp"
#include "Platform/Services/Embedded/SaveArchive.hpp"
#include "Platform/Services/Embedded/Sha256.hpp"

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace Vellum::Platform::Testing {
namespace {

// A file that cannot be opened reads as an empty string, so a comparison alone does not show that
// a file exists.
std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the content is on file before the
// next call reads it. The parent folder must exist, as a failed open goes unreported.
void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// One device: its own data directory and hub; every device's completions share one queue.
struct Device {
    TempDir dir;
    // Declared after dir, so it is destroyed first and its directory is still there while it shuts
    // down.
    std::unique_ptr<ServiceHub> hub;
};

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setStderrEnabled(false); }
    // Both hubs go before the drain, so completions they leave behind are run while the queue and
    // the directories still exist.
    void TearDown() override {
        first.hub.reset();
        second.hub.reset();
        queue.drain();
        Log::setStderrEnabled(true);
    }

    // Also serves as a restart: the old hub is destroyed and its completions drained before a new
    // one opens the same directory. Sign-in continues the stored player if there is one and
    // otherwise makes a new one, so the returned id shows which player the directory holds.
    std::string start(Device& device) {
        device.hub.reset();
        queue.drain();
        ServiceHubSettings settings;
        settings.syncEveryCommit = false;
        settings.economy = testEconomy();
        device.hub = std::make_unique<ServiceHub>(device.dir.path(), queue, std::move(settings));
        auto init = device.hub->core().initialize({"testers"});
        await(queue, init);
        auto signIn = device.hub->auth().signInAnonymously();
        await(queue, signIn);
        // EXPECT, as ASSERT macros need a function that returns void.
        EXPECT_TRUE(signIn.succeeded()) << signIn.errorMessage();
        return device.hub->auth().playerId();
    }

    // Hands the task back so that a call and its check fit in one expression. After a timeout,
    // await() records a failure and the task returned here is still incomplete.
    template <class Task>
    Task run(const Task& task) {
        await(queue, task);
        return task;
    }

    // Keyed by currency, so two devices compare equal whatever order their pages list the balances
    // in.
    std::map<std::string, std::int64_t> balances(Device& device) {
        auto page = run(device.hub->balances().getBalances({100, 0}));
        std::map<std::string, std::int64_t> values;
        for (const auto& b : page.result().balances) values[b.currencyId] = b.balance;
        return values;
    }

    // Joins id and level, as in "cat30=12", in the order the page gives them, so a comparison
    // checks the order too. Every item needs a "level" entry, gifts included.
    std::vector<std::string> itemIds(Device& device) {
        auto page = run(device.hub->inventory().getItems({{}, 100}));
        std::vector<std::string> ids;
        for (const auto& item : page.result().items) ids.push_back(item.playerItemId + "=" + item.instanceData.at("level"));
        return ids;
    }

    // A player with a bit of everything: balances, cats and gifts, cloud keys, preferences
    // and the game's whole-file saves.
    void play(Device& device) {
        auto& hub = *device.hub;
        ASSERT_TRUE(run(hub.balances().incrementBalance("COOKIES", 5000)).succeeded());
        ASSERT_TRUE(run(hub.balances().incrementBalance("GEMS", 37)).succeeded());
        for (const char* id : {"cat30", "cat7"}) {
            // The fourth character picks the level: '3' in "cat30" gives "12", '7' in "cat7" gives
            // "1".
            ASSERT_TRUE(run(hub.inventory().addItem(kCatDefinitionId, id, {{"level", id[3] == '3' ? "12" : "1"}})).succeeded());
        }
        ASSERT_TRUE(run(hub.inventory().addItem(kGiftDefinitionId, "gift3", {{"level", "0"}, {"count", "4"}})).succeeded());
        // One value is plain text and the other a map; the map comes back from load() as JSON
        // text, which the import test parses.
        ASSERT_TRUE(run(hub.cloudSave().save({{"displayName", std::string("小喵")},
                                              {"tutorial", TextMap{{"progress", "Phase 4"}, {"isCompleted", "true"}}}}))
                        .succeeded());
        // These three files are written straight into the data directory, past the hub, so an
        // export has to pick them up from disk.
        writeFile(device.dir.path() / "preferences.json", R"({"displayName": "小喵", "isMusicActive": 0})");
        writeFile(device.dir.path() / "PlayerDailyPrgressData", R"([{"id":130,"progress":2}])");
        writeFile(device.dir.path() / "OnSaleList", "[1,2,3]");
    }

    // Returns an empty path when the export fails, and result() is read only after success.
    std::filesystem::path exportFrom(Device& device) {
        auto exported = run(device.hub->exportSave(device.dir.path() / "exports"));
        EXPECT_TRUE(exported.succeeded()) << exported.errorMessage();
        return exported.succeeded() ? exported.result().file : std::filesystem::path();
    }

    // Declared before the devices, so it is destroyed after the hubs that were built on it.
    MainThreadQueue queue;
    Device first;
    Device second;
};

TEST_F(SaveFileTest, AnExportedSaveContinuesAsTheSamePlayerOnAnotherDataDirectory) {
    const std::string player = start(first);
    play(first);
    const auto file = exportFrom(first);
    ASSERT_FALSE(file.empty());
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask keeps the nine permission bits: the owner may read and write, nobody else may do
    // anything.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(file.parent_path(), first.dir.path() / "exports");
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(file.filename().string().rfind("vellum-save-", 0), 0u);
    // The cached session is a credential of this device: it never travels in the file.
    EXPECT_EQ(contentOf(file).find(contentOf(first.dir.path() / "session_token")), std::string::npos);

    // The second device gets a player, a balance and a file of its own, so the import has
    // something to replace and set aside.
    const std::string other = start(second);
    ASSERT_TRUE(run(second.hub->balances().incrementBalance("GEMS", 1)).succeeded());
    writeFile(second.dir.path() / "OnlyOnTheSecondDevice", "x");
    auto imported = run(second.hub->importSave(file, second.dir.path() / "exports"));
    ASSERT_TRUE(imported.succeeded()) << imported.errorMessage();
    EXPECT_EQ(imported.result().playerId, player);
    // The open hub changes player as part of the import, before any restart.
    EXPECT_EQ(second.hub->auth().playerId(), player);
    EXPECT_EQ(std::get<std::string>(imported.result().preferences.at("displayName")), "小喵");
    EXPECT_EQ(std::get<std::int32_t>(imported.result().preferences.at("isMusicActive")), 0);

    // A restart of the second device signs in as the imported player, with all of it.
    EXPECT_EQ(start(second), player);
    EXPECT_EQ(balances(second), balances(first));
    // Two empty maps would also compare equal, so one amount is pinned to the value play() added.
    EXPECT_EQ(balances(second).at("COOKIES"), 5000);
    EXPECT_EQ(itemIds(second), (std::vector<std::string>{"cat30=12", "cat7=1", "gift3=0"}));
    auto cloud = run(second.hub->cloudSave().load({"displayName", "tutorial"}));
    EXPECT_EQ(cloud.result().at("displayName"), "小喵");
    EXPECT_EQ(nlohmann::json::parse(cloud.result().at("tutorial"))["isCompleted"], "true");
    EXPECT_EQ(contentOf(second.dir.path() / "PlayerDailyPrgressData"), R"([{"id":130,"progress":2}])");
    EXPECT_EQ(contentOf(second.dir.path() / "OnSaleList"), "[1,2,3]");
    // An import replaces the directory's files and does not merge into them, so a file absent from
    // the save is gone.
    EXPECT_FALSE(std::filesystem::exists(second.dir.path() / "OnlyOnTheSecondDevice"));
    EXPECT_EQ(nlohmann::json::parse(contentOf(second.dir.path() / "preferences.json"))["displayName"], "小喵");

    // What the import replaced was kept as a save file: it brings the earlier player back.
    const auto kept = imported.result().keptAside;
    ASSERT_TRUE(std::filesystem::is_regular_file(kept)) << kept;
    auto back = run(second.hub->importSave(kept, second.dir.path() / "exports"));
    ASSERT_TRUE(back.succeeded()) << back.errorMessage();
    EXPECT_EQ(start(second), other);
    // Exactly the 1 from before the import: neither the other player's 37 nor a sum of 38.
    EXPECT_EQ(balances(second).at("GEMS"), 1);
    EXPECT_EQ(contentOf(second.dir.path() / "OnlyOnTheSecondDevice"), "x");
    EXPECT_FALSE(std::filesystem::exists(second.dir.path() / "OnSaleList"));
}

// Derives bad files from one good export and offers each to a second device, whose player, files
// and balances must be the same afterwards.
TEST_F(SaveFileTest, ADamagedTruncatedOrForeignFileIsRefusedAndChangesNothing) {
    start(first);
    play(first);
    const std::string good = contentOf(exportFrom(first));
    const auto payload = nlohmann::json::parse(good);

    // Files sealed as good ones but holding what no save may hold.
    Embedded::SaveRules rules{testEconomy().currencyIds, testEconomy().inventoryDefinitionIds, 1'000'000'000};
    // Changes the decoded save and encodes it again, so the seal fits and only the check of the
    // content can refuse the file.
    auto forged = [&](const std::function<void(Embedded::SaveContents&)>& change) {
        Embedded::SaveContents save = Embedded::decodeSave(good, rules);
        change(save);
        return Embedded::encodeSave(save);
    };
    // A file whose seal is right for its content, as a tool could write it.
    auto resealed = [&](const std::function<void(nlohmann::json&)>& change) {
        auto save = payload;
        // The seal is the hash of the compact dump without the seal entry, so the old one is
        // erased before hashing and the new one added after. The JSON object sorts its keys, so
        // the order of edits does not alter the dump.
        save.erase("seal");
        change(save);
        save["seal"] = "sha256:" + Embedded::sha256Hex(save.dump());
        return save.dump();
    };
    std::string flipped = good;
    // Turns 5000 into 9000: the text is still valid JSON of the same length, but no longer matches
    // its seal.
    flipped[flipped.find("5000")] = '9';

    const std::string other = start(second);
    writeFile(second.dir.path() / "OnSaleList", "[9]");
    // Taken before the imports for the comparison after them; if there is no such file, both
    // readings are empty.
    const std::string prefsBefore = contentOf(second.dir.path() / "preferences.json");
    // The two rows past 32 bits use 18446744073709551615, the largest unsigned 64-bit value, and
    // 2147483648, one more than a signed 32-bit integer can hold.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"a changed balance", flipped},
        {"without its seal", [&] { auto j = payload; j.erase("seal"); return j.dump(); }()},
        {"another program's JSON", R"({"name": "not a save", "version": 1})"},
        {"not JSON", "PK\x03\x04 binary"},
        {"a newer version", [&] { auto j = payload; j["version"] = 2; return j.dump(); }()},
        {"an unknown currency", forged([](auto& s) { s.balances["DIAMONDS"] = 5; })},
        {"a negative balance", forged([](auto& s) { s.balances["GEMS"] = -1; })},
        {"an unknown item definition", forged([](auto& s) { s.inventory.push_back({"x1", "CASTLE", {}}); })},
        {"a file name leaving the directory", forged([](auto& s) { s.files["../escape"] = "x"; })},
        {"the backend's own file", forged([](auto& s) { s.files["services.db"] = "x"; })},
        {"a malformed player id", forged([](auto& s) { s.playerId = "../../etc"; })},
        {"a preference past 32 bits", resealed([](auto& j) { j["preferences"]["x"] = 18446744073709551615u; })},
        {"a gift count past 32 bits",
         forged([](auto& s) { s.inventory.push_back({"gift9", kGiftDefinitionId, {{"count", "2147483648"}}}); })},
        {"a cat's points far past 32 bits",
         forged([](auto& s) { s.inventory.push_back({"cat9", kCatDefinitionId, {{"friendshipPoints", "-99999999999999999999"}}}); })},
        {"an unknown entry", resealed([](auto& j) { j["extra"] = 1; })},
    };
    for (const auto& c : cases) {
        const auto file = second.dir.path() / "imports" / "vellum-save-bad.json";
        // Creates imports/ on the first round and does nothing later, when the same file is simply
        // overwritten.
        std::filesystem::create_directories(file.parent_path());
        writeFile(file, c.text);
        auto imported = run(second.hub->importSave(file, second.dir.path() / "exports"));
        // All rows must end in the same error code, so the row's label is what tells a failing one
        // apart.
        EXPECT_EQ(imported.errorCode(), ServiceErrorCode::InvalidArgument) << c.what << ": " << imported.errorMessage();
        EXPECT_EQ(second.hub->auth().playerId(), other) << c.what;
    }
    EXPECT_FALSE(std::filesystem::exists(second.dir.path() / "exports"));  // nothing was even set aside
    // The restart repeats the check against what is on disk, not only what the open hub reports.
    EXPECT_EQ(start(second), other);
    EXPECT_EQ(contentOf(second.dir.path() / "OnSaleList"), "[9]");
    EXPECT_EQ(contentOf(second.dir.path() / "preferences.json"), prefsBefore);
    // The currency must be listed at zero; 5000 here would mean that part of a refused file had
    // been applied.
    EXPECT_EQ(balances(second).at("COOKIES"), 0);

    // A file that is not there has a code of its own, distinct from one that is there but refused.
    auto missing = run(second.hub->importSave(second.dir.path() / "imports" / "none.json", second.dir.path() / "exports"));
    EXPECT_EQ(missing.errorCode(), ServiceErrorCode::NotFound);
}

// A hosted server keeps the save itself: there is no file to write or read, and nothing is touched.
TEST_F(SaveFileTest, TheRemoteBackendOffersNoSaveFiles) {
    ServiceHubSettings settings;
    settings.servicesUrl = "http://127.0.0.1:9";  // never reached: save files refuse before any call
    settings.economy = testEconomy();
    // Built directly and not through start(): the refusal needs neither initialisation nor
    // sign-in.
    first.hub = std::make_unique<ServiceHub>(first.dir.path(), queue, std::move(settings));
    EXPECT_FALSE(first.hub->saveFilesSupported());
    auto exported = first.hub->exportSave(first.dir.path() / "exports");
    auto imported = first.hub->importSave(first.dir.path() / "imports" / "vellum-save-x.json", first.dir.path() / "exports");
    EXPECT_FALSE(exported.IsCompleted());  // completions come at the start of a frame, never inside the call
    // Draining delivers the completions, so the faults can be checked only after these two calls.
    run(exported);
    run(imported);
    EXPECT_TRUE(exported.IsFaulted());
    EXPECT_TRUE(imported.IsFaulted());
    EXPECT_FALSE(std::filesystem::exists(first.dir.path() / "exports"));
}

// exports/ and imports/ are the data directory's own: through a symbolic link a save would be
// written (or read) wherever it points.
TEST_F(SaveFileTest, SymlinkedExportsOrImportsAreRefusedAndNothingIsWrittenThroughThem) {
    const std::string player = start(first);
    play(first);
    const auto exported = exportFrom(first);
    ASSERT_FALSE(exported.empty());
    // One directory is the target of the links, the other holds a good save while exports/ is
    // removed.
    TempDir elsewhere;
    TempDir kept;
    const auto file = kept.path() / exported.filename();
    std::filesystem::copy_file(exported, file);
    std::filesystem::remove_all(first.dir.path() / "exports");
    std::filesystem::create_directory_symlink(elsewhere.path(), first.dir.path() / "exports");

    auto throughExports = run(first.hub->exportSave(first.dir.path() / "exports"));
    EXPECT_EQ(throughExports.errorCode(), ServiceErrorCode::Unavailable);
    EXPECT_NE(throughExports.errorMessage().find((first.dir.path() / "exports").string()), std::string::npos)
        << throughExports.errorMessage();
    EXPECT_NE(throughExports.errorMessage().find("symbolic link"), std::string::npos) << throughExports.errorMessage();
    // An import keeps the replaced save in exports/ first: refused too, and nothing changes.
    std::filesystem::create_directories(first.dir.path() / "imports");
    std::filesystem::copy_file(file, first.dir.path() / "imports" / file.filename());
    // The file is good and imports/ is a real folder, so the linked exports/ is the only reason
    // left to refuse.
    auto imported = run(first.hub->importSave(first.dir.path() / "imports" / file.filename(), first.dir.path() / "exports"));
    EXPECT_FALSE(imported.succeeded());
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));

    // Removes the link and not its target. With exports/ out of the way, the linked imports/ is
    // the only obstacle in the next import.
    std::filesystem::remove(first.dir.path() / "exports");
    // The good save moves behind the link, so following it would find a file to import. rename()
    // does not copy, so both directories must be on one file system.
    std::filesystem::rename(first.dir.path() / "imports", elsewhere.path() / "imports");
    std::filesystem::create_directory_symlink(elsewhere.path() / "imports", first.dir.path() / "imports");
    EXPECT_FALSE(newestSaveFile(first.dir.path() / "imports"));
    auto throughLink =
        run(first.hub->importSave(first.dir.path() / "imports" / file.filename(), first.dir.path() / "exports"));
    EXPECT_EQ(throughLink.errorCode(), ServiceErrorCode::InvalidArgument);
    EXPECT_NE(throughLink.errorMessage().find("symbolic link"), std::string::npos) << throughLink.errorMessage();
    EXPECT_EQ(start(first), player);
    // The import was refused before it set anything aside, or exports/ would have been created
    // again.
    EXPECT_FALSE(std::filesystem::exists(first.dir.path() / "exports"));
}

TEST_F(SaveFileTest, TheNewestSaveFileOfAFolderIsFound) {
    const auto dir = first.dir.path();
    // A folder that does not exist gives no result and no exception.
    EXPECT_FALSE(newestSaveFile(dir / "missing"));
    writeFile(dir / "vellum-save-1.json", "{}");
    writeFile(dir / "notes.json", "{}");
    writeFile(dir / "vellum-save-2.json", "{}");
    // Times are set outright, so the result does not depend on the clock's resolution. With
    // vellum-save-2.json at T, vellum-save-1.json is at T+1h and notes.json at T+2h: the latest
    // file is passed over for its name, and the higher number loses to the later time.
    std::filesystem::last_write_time(dir / "vellum-save-1.json",
                                     std::filesystem::last_write_time(dir / "vellum-save-2.json") + std::chrono::hours(1));
    std::filesystem::last_write_time(dir / "notes.json",
                                     std::filesystem::last_write_time(dir / "vellum-save-2.json") + std::chrono::hours(2));
    EXPECT_EQ(newestSaveFile(dir), dir / "vellum-save-1.json");
}

}  // namespace
}  // namespace Vellum::Platform::Testing
