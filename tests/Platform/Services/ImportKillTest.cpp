/*
 * Checks that an import of a save, killed at any of its steps, leaves a directory that the next
 * start turns into one whole player. The fixture builds a device directory and two save files. A
 * forked child then runs the import on a copy of the device, reports each step through a pipe and
 * exits abruptly at the chosen one. The parent settles the copy, signs in and compares balance and
 * files with the previous and the imported state. A run without a kill comes first and supplies
 * the step names.
 */
#include "ServicesFixture.hpp"

#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/Embedded/ImportJournal.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace Vellum::Platform::Testing {
namespace {

std::string contentOf(const std::filesystem::path& path) {
    // A missing file reads as an empty string, so it fails the comparisons below instead of
    // throwing.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& content) {
    // The temporary stream is closed at the end of the statement, so the content is in the file
    // when the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

ServiceHubSettings settingsWith(std::function<void(std::string_view)> hook = {}) {
    ServiceHubSettings settings;
    settings.economy = testEconomy();
    settings.importStepHook = std::move(hook);
    return settings;
}

// A hub on the directory, initialised and signed in (a new player when no session is cached).
std::unique_ptr<ServiceHub> signedIn(const std::filesystem::path& dir, MainThreadQueue& queue,
                                     std::function<void(std::string_view)> hook = {}) {
    auto hub = std::make_unique<ServiceHub>(dir, queue, settingsWith(std::move(hook)));
    auto init = hub->core().initialize({"testers"});
    // Sign-in needs initialised services, so initialisation has to be complete before it is asked
    // for.
    await(queue, init);
    auto signIn = hub->auth().signInAnonymously();
    await(queue, signIn);
    EXPECT_TRUE(init.succeeded() && signIn.succeeded()) << signIn.errorMessage();
    return hub;
}

std::int64_t gems(ServiceHub& hub, MainThreadQueue& queue) {
    auto page = hub.balances().getBalances({100, 0});
    await(queue, page);
    for (const auto& b : page.result().balances) {
        if (b.currencyId == "GEMS") return b.balance;
    }
    // A player without GEMS counts as 0, which none of the expected balances (1, 3 or 7) is, so a
    // lost balance shows.
    return 0;
}

// Every file of the directory and exports/ whose name marks a temporary or a journal.
std::vector<std::string> leftovers(const std::filesystem::path& dir) {
    std::vector<std::string> found;
    for (const auto& folder : {dir, dir / "exports"}) {
        std::error_code ec;
        // With an error code, a folder that does not exist gives an empty loop instead of an
        // exception. The exports folder may well be absent.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const auto name = entry.path().filename().string();
            // ".tmp" may stand anywhere in the name, as writers append their own endings, such as
            // "OnSaleList.tmp.a1B2c3". The journal is matched by its exact name.
            if (name.find(".tmp") != std::string::npos || name == Embedded::kImportJournalFile) found.push_back(name);
        }
    }
    return found;
}

// The device the imports run on: player "previous" with 3 gems and files of its own; a save
// file of another player (7 gems, other files) and an older one of "previous" itself (1 gem).
class ImportKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setStderrEnabled(false);
        {
            auto other = signedIn(otherDevice.path(), queue);
            otherPlayer = other->auth().playerId();
            await(queue, other->balances().incrementBalance("GEMS", 7));
            // These files are written before the export, so that the save carries them along with
            // the 7 gems.
            writeFile(otherDevice.path() / "OnSaleList", "imported");
            writeFile(otherDevice.path() / "ImportedOnly", "i");
            writeFile(otherDevice.path() / "preferences.json", R"({"marker": "imported"})");
            auto exported = other->exportSave(otherDevice.path() / "exports");
            await(queue, exported);
            ASSERT_TRUE(exported.succeeded()) << exported.errorMessage();
            otherSave = exported.result().file;
        }
        auto hub = signedIn(device.path(), queue);
        previousPlayer = hub->auth().playerId();
        // The order sets the two balances: the older save is exported at 1 gem, then 2 more bring
        // the device to 3. The balance alone therefore tells the two states of this player apart.
        await(queue, hub->balances().incrementBalance("GEMS", 1));
        writeFile(device.path() / "preferences.json", R"({"marker": "previous"})");
        auto older = hub->exportSave(otherDevice.path() / "older");
        await(queue, older);
        ASSERT_TRUE(older.succeeded()) << older.errorMessage();
        ownOlderSave = older.result().file;
        await(queue, hub->balances().incrementBalance("GEMS", 2));
        writeFile(device.path() / "OnSaleList", "previous");
        writeFile(device.path() / "PreviousOnly", "p");
        // The hub is closed before any test copies the directory, so the copies are taken from
        // files at rest.
        hub.reset();
        queue.drain();
    }
    void TearDown() override {
        queue.drain();
        Log::setStderrEnabled(true);
    }

    // Imports `file` on a copy of the device in a child process that dies at the step named
    // `killAt` (never, when empty); returns the copy and the steps the child went through.
    std::vector<std::string> importInChild(const std::filesystem::path& dir, const std::filesystem::path& file,
                                           const std::string& killAt) {
        // Each trial works on a fresh copy, so a killed import never changes the device the next
        // trial starts from.
        std::filesystem::copy(device.path(), dir, std::filesystem::copy_options::recursive);
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            // Only the thread that called fork goes on in the child, so the child builds its own
            // queue and hub instead of using the parent's.
            MainThreadQueue childQueue;
            auto hub = signedIn(dir, childQueue, [&](std::string_view step) {
                const std::string line = std::string(step) + "\n";
                // The step is written before the exit, and straight to the pipe without a buffer,
                // so the parent also hears of the step the child died at. The exit codes tell the
                // endings apart: 5 for a failed write, 9 for the kill, 3 for a failed import, 0
                // for success.
                if (::write(fds[1], line.data(), line.size()) < 0) ::_exit(5);
                if (step == killAt) ::_exit(9);  // no destructor, no flush: as a kill leaves it
            });
            auto imported = hub->importSave(file, dir / "exports");
            await(childQueue, imported);
            ::_exit(imported.succeeded() ? 0 : 3);
        }
        ::close(fds[1]);
        std::string steps;
        char buffer[256];
        // The loop ends when no write end is open any more, so the parent must have closed its own
        // or it would wait forever. Reading comes before waitpid, so the child cannot get stuck on
        // a full pipe.
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) steps.append(buffer, static_cast<std::size_t>(n));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == (killAt.empty() ? 0 : 9))
            << "the child ended with " << status << " after: " << steps;
        std::vector<std::string> lines;
        std::istringstream in(steps);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // The next start on the directory: one player, whole, with its own files and balances.
    void expectWholePlayerAfterRestart(const std::filesystem::path& dir, bool sameFile, const std::string& label) {
        // Settling comes before the hub opens the directory. It returns report lines, and rfind
        // with position 0 tests whether one begins with "Error".
        for (const auto& line : Embedded::settleDataDirectory(dir)) {
            EXPECT_NE(line.rfind("Error", 0), 0u) << label << ": " << line;
        }
        EXPECT_EQ(leftovers(dir), std::vector<std::string>()) << label;
        // The cached session decides who is signed in. If the import had lost it, a new player
        // would appear here, matching neither expected id.
        auto hub = signedIn(dir, queue);
        const std::string player = hub->auth().playerId();
        const std::int64_t gemCount = gems(*hub, queue);
        hub.reset();
        queue.drain();
        const std::string marker = contentOf(dir / "preferences.json");
        if (sameFile) {
            // Re-importing one's own older save: the same player either way.
            ASSERT_EQ(player, previousPlayer) << label;
            // 3 gems means the import did not take effect, 1 gem that it did. Any other number is
            // a mixture.
            EXPECT_TRUE(gemCount == 3 || gemCount == 1) << label << ": " << gemCount;
            return;
        }
        // The player id says which side the restart came out on, and then balance and files must
        // all belong to that side. An imported id beside the file PreviousOnly, for instance, is a
        // half-done import and fails.
        if (player == otherPlayer) {
            EXPECT_EQ(gemCount, 7) << label;
            EXPECT_EQ(contentOf(dir / "OnSaleList"), "imported") << label;
            EXPECT_TRUE(std::filesystem::exists(dir / "ImportedOnly")) << label;
            EXPECT_FALSE(std::filesystem::exists(dir / "PreviousOnly")) << label;
            // Only the marker is looked for, so the file may hold other preferences as well.
            EXPECT_NE(marker.find("imported"), std::string::npos) << label;
        } else {
            ASSERT_EQ(player, previousPlayer) << label << ": a new player";
            EXPECT_EQ(gemCount, 3) << label;
            EXPECT_EQ(contentOf(dir / "OnSaleList"), "previous") << label;
            EXPECT_FALSE(std::filesystem::exists(dir / "ImportedOnly")) << label;
            EXPECT_TRUE(std::filesystem::exists(dir / "PreviousOnly")) << label;
            EXPECT_NE(marker.find("previous"), std::string::npos) << label;
        }
    }

    MainThreadQueue queue;
    TempDir device;
    TempDir otherDevice;
    // Holds the copies, one directory for each trial.
    TempDir trials;
    std::string previousPlayer;
    std::string otherPlayer;
    std::filesystem::path otherSave;
    // Both saves lie under otherDevice, so copying the device does not bring them along.
    std::filesystem::path ownOlderSave;
};

TEST_F(ImportKillTest, AKillAtAnyStepRestartsAsThePreviousOrTheImportedPlayer) {
    for (const bool sameFile : {false, true}) {
        const auto file = sameFile ? ownOlderSave : otherSave;
        const std::string kind = sameFile ? "own older save" : "another player's save";
        // A whole import first, to learn its steps (and check its end).
        const auto steps = importInChild(trials.path() / (kind + " whole"), file, "");
        // Guards the loop below: with hardly any steps reported it would pass without testing
        // much.
        ASSERT_GE(steps.size(), 8u) << kind;
        EXPECT_EQ(steps.front(), "checked");
        EXPECT_EQ(steps.back(), "done");
        expectWholePlayerAfterRestart(trials.path() / (kind + " whole"), sameFile, kind + ", not killed");
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const auto dir = trials.path() / (kind + " " + std::to_string(i));
            // The kill comes at the first step of that name. The last one, "done", is tried too.
            importInChild(dir, file, steps[i]);
            expectWholePlayerAfterRestart(dir, sameFile, kind + ", killed at \"" + steps[i] + "\"");
        }
    }
}

TEST_F(ImportKillTest, AStartRemovesTheTemporariesOfInterruptedWrites) {
    // Three shapes of temporary names, all containing ".tmp", so leftovers would report any that
    // stayed.
    for (const char* name : {"OnSaleList.tmp.a1B2c3", "preferences.json.tmp4242", "OnSaleList.tmp-import"}) {
        writeFile(device.path() / name, "half");
    }
    // The fixture exports only to the other device, so this folder has to be made here.
    std::filesystem::create_directories(device.path() / "exports");
    writeFile(device.path() / "exports" / "vellum-save-x.json.tmp.Zz9Yy8", "half");
    Embedded::settleDataDirectory(device.path());
    EXPECT_EQ(leftovers(device.path()), std::vector<std::string>());
    // The finished file beside the temporaries must keep its content.
    EXPECT_EQ(contentOf(device.path() / "OnSaleList"), "previous");
}

}  // namespace
}  // namespace Vellum::Platform::Testing
