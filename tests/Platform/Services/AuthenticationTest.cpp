/*
 * Drives sign-in, the cached session token and the separation of player data through the hub of
 * the shared fixture. The TEST_P cases run against both backends; the TEST_F case deletes the
 * embedded database's own files and runs on that backend alone. A case opens a hub, initialises
 * it, signs in, issues calls that return tasks, and reads results after handing the last task to
 * run. What outlives a hub lies in the fixture's directory, mainly session_token, so closing the
 * hub and starting over the same directory plays the part of a restart.
 */
#include "ServicesFixture.hpp"

#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/EconomyInventory.hpp"
#include "Platform/Services/SocialSdk.hpp"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace Vellum::Platform::Testing {
namespace {

using AuthenticationTest = OnBothBackends<>;
using EmbeddedAuthenticationTest = ServicesTest;

// The mask drops the file type and the set-id and sticky bits, so a regular file with st_mode
// 0100600 compares equal to 0600. stat follows symbolic links, so a link would report its target's
// mode. If stat fails, that is recorded as a failure and the zeroed struct gives mode 0.
unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// Binary mode keeps every byte, line ends included, so two readings can be compared exactly. A
// file that cannot be opened reads as an empty string without a failure; a caller that needs
// content has to check for it, as the token test does with the size.
std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_P(AuthenticationTest, CachedTokenBringsTheSamePlayerBackAfterARestart) {
    open();
    EXPECT_FALSE(hub->auth().sessionTokenExists());
    initialize();
    const std::string first = signInAnonymously();
    EXPECT_EQ(first.size(), 32u);
    // Gives the restart something besides the id to find: these 5 GEMS must still be there under
    // the same player.
    run(hub->balances().incrementBalance("GEMS", 5));

    const std::string again = start();  // a new hub over the same directory
    EXPECT_TRUE(hub->auth().sessionTokenExists());
    EXPECT_EQ(again, first);
    // Five entries from index 0 cover the whole test economy, which comes in id order:
    // ADVENTURETICKETS, COOKIES, GEMS, GENERALFRAGMENTS, SUMMONTICKETS. Hence position 2 for GEMS
    // below.
    auto page = hub->balances().getBalances({5, 0});
    run(page);
    EXPECT_EQ(page.result().balances[2].balance, 5);  // GEMS

    // Signing out keeps the token; clearing it makes the next sign-in a new player.
    hub->auth().signOut();
    EXPECT_FALSE(hub->auth().isSignedIn());
    EXPECT_TRUE(hub->auth().sessionTokenExists());
    hub->auth().clearSessionToken();
    EXPECT_FALSE(hub->auth().sessionTokenExists());
    const std::string fresh = signInAnonymously();
    EXPECT_NE(fresh, first);
    // Reopening without signing in shows that the fresh player's token reached the disk and was
    // not just remembered by the previous hub.
    open();
    EXPECT_TRUE(hub->auth().sessionTokenExists());
}

TEST_P(AuthenticationTest, TokensAndPlayerDataAreOwnerOnlyAndNoTokenReachesTheLogOrTheDatabase) {
    // The capture begins before the hub exists, so lines logged while opening, logging in and
    // signing in are all searched at the end.
    LogCapture log;
    open();
    initialize();
    auto& social = hub->socialSdk();
    social.init({}, {});
    queue.drain();
    social.logInWithReadPermissions({"public_profile", "email"}, {});
    queue.drain();
    const std::string socialToken = social.accessToken();
    // An empty token has to stop the test: find("") returns 0 on any string, so the searches below
    // would report a match everywhere.
    ASSERT_FALSE(socialToken.empty());
    auto signIn = hub->auth().signInWithSocialToken(socialToken);
    run(signIn);
    ASSERT_TRUE(signIn.succeeded()) << signIn.errorMessage();
    run(hub->cloudSave().save({{"displayName", std::string("Mimi")}}));
    // Lets outstanding backend work finish before the files are inspected.
    hub->waitForBackend();

    const auto tokenFile = dir.path() / "session_token";
    const std::string sessionToken = contentOf(tokenFile);
    // Exactly 64 characters also shows that the file was read and that no line end follows the
    // token; an extra character would make the searches below look for a string that no leak would
    // contain.
    ASSERT_EQ(sessionToken.size(), 64u);
    // The data directory existed before the services: it keeps its own mode (StorageTest).
    std::vector<std::filesystem::path> privateFiles = {dir.path() / "session_token", dir.path() / "social_token"};
    // Where a token would end up if it leaked: the embedded database, or the server's output.
    std::vector<std::filesystem::path> tokenFree;
    if (remote()) {
        tokenFree = {serverDir.path() / "server.out", serverDir.path() / "server.err"};
    } else {
        // SQLite normally deletes its -wal and -shm files when the last connection closes, so the
        // modes are checked while the hub is still open. The -shm file is only an index into the
        // log and holds no row content, which is why it is missing from the search list.
        for (const char* name : {"services.db", "services.db-wal", "services.db-shm"}) privateFiles.push_back(dir.path() / name);
        tokenFree = {dir.path() / "services.db", dir.path() / "services.db-wal"};
    }
    for (const auto& file : privateFiles) EXPECT_EQ(modeOf(file), 0600u) << file;
    hub.reset();  // checkpoints the write-ahead log into the database file
    for (const std::string& token : {sessionToken, socialToken}) {
        for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
        for (const auto& file : tokenFree) EXPECT_EQ(contentOf(file).find(token), std::string::npos) << file;
    }
}

TEST_P(AuthenticationTest, EveryDataCallWithoutASignedInPlayerFails) {
    open();
    initialize();
    LogCapture log;
    auto balances = hub->balances().getBalances();
    auto increment = hub->balances().incrementBalance("COOKIES", 1);
    auto decrement = hub->balances().decrementBalance("COOKIES", 1);
    auto items = hub->inventory().getItems({{}, 20});
    auto add = hub->inventory().addItem(kCatDefinitionId, "1", {});
    auto update = hub->inventory().updateInstanceData("1", {});
    auto remove = hub->inventory().deleteItem("1");
    auto keys = hub->cloudSave().listKeys();
    auto load = hub->cloudSave().load({"displayName"});
    auto save = hub->cloudSave().save({{"displayName", std::string("x")}});
    // Only the last task is awaited. The nine before it are read without a wait of their own, so
    // the test relies on completions arriving in call order.
    run(save);
    const ServiceErrorCode codes[] = {balances.errorCode(), increment.errorCode(), decrement.errorCode(),
                                      items.errorCode(),    add.errorCode(),       update.errorCode(),
                                      remove.errorCode(),   keys.errorCode(),      load.errorCode(),
                                      save.errorCode()};
    for (auto code : codes) EXPECT_EQ(code, ServiceErrorCode::NotSignedIn);
    EXPECT_EQ(increment.errorMessage(), "no player is signed in");
    // The log line names the operation, the currency and the amount, and ends with the same reason
    // the task carries.
    EXPECT_TRUE(log.containsError("Economy: increment of COOKIES by 1 failed: no player is signed in"));
}

TEST_P(AuthenticationTest, CallsBeforeInitialisationFailAndSayWhy) {
    open();
    // Nothing has called initialize, yet the refusal still arrives through the task like any other
    // result.
    auto signIn = hub->auth().signInAnonymously();
    run(signIn);
    EXPECT_EQ(signIn.errorCode(), ServiceErrorCode::NotInitialized);
    EXPECT_FALSE(hub->auth().isSignedIn());
}

TEST_P(AuthenticationTest, TwoPlayersNeverSeeOrChangeEachOthersData) {
    open();
    initialize();
    // A social token can be presented again later. An anonymous player could not be reached any
    // more once the sign-out below drops the cached token.
    auto signIn = hub->auth().signInWithSocialToken("alice-token");
    run(signIn);
    const std::string alice = hub->auth().playerId();
    run(hub->balances().incrementBalance("GEMS", 50));
    run(hub->inventory().addItem(kCatDefinitionId, "30", {{"level", "4"}}));
    run(hub->cloudSave().save({{"displayName", std::string("Alice")}}));

    // Passing true drops the cached token as well. With the token kept, the anonymous sign-in
    // would bring Alice back and Bob would never exist.
    hub->auth().signOut(true);
    const std::string bob = signInAnonymously();
    ASSERT_NE(alice, bob);
    auto balances = hub->balances().getBalances({5, 0});
    auto items = hub->inventory().getItems({{}, 20});
    auto keys = hub->cloudSave().listKeys();
    auto load = hub->cloudSave().load({"displayName"});
    // Bob holds 0 GEMS, so spending 1 must fail although Alice has 50.
    auto spend = hub->balances().decrementBalance("GEMS", 1);
    // Update and delete aim at an id that so far exists only for Alice, and both must answer
    // NotFound. They have to come before Bob's own addItem: after it, "30" would name his item and
    // both would succeed.
    auto update = hub->inventory().updateInstanceData("30", {{"level", "99"}});
    auto remove = hub->inventory().deleteItem("30");
    auto own = hub->inventory().addItem(kCatDefinitionId, "30", {{"level", "1"}});  // ids are per player
    auto name = hub->cloudSave().save({{"displayName", std::string("Bob")}});
    run(name);
    for (const auto& entry : balances.result().balances) EXPECT_EQ(entry.balance, 0) << entry.currencyId;
    EXPECT_TRUE(items.result().items.empty());
    EXPECT_TRUE(keys.result().empty());
    EXPECT_TRUE(load.result().empty());
    EXPECT_EQ(spend.errorCode(), ServiceErrorCode::InsufficientBalance);
    EXPECT_EQ(update.errorCode(), ServiceErrorCode::NotFound);
    EXPECT_EQ(remove.errorCode(), ServiceErrorCode::NotFound);
    EXPECT_TRUE(own.succeeded()) << own.errorMessage();

    hub->auth().signOut(true);
    auto back = hub->auth().signInWithSocialToken("alice-token");
    run(back);
    ASSERT_EQ(hub->auth().playerId(), alice);
    // Each value would betray a leak from Bob's session: 49 GEMS instead of 50, level "99" or "1"
    // instead of "4", a missing or second item, or the name "Bob".
    auto aliceBalances = hub->balances().getBalances({5, 0});
    auto aliceItems = hub->inventory().getItems({{}, 20});
    auto aliceName = hub->cloudSave().load({"displayName"});
    run(aliceName);
    EXPECT_EQ(aliceBalances.result().balances[2].balance, 50);  // GEMS
    ASSERT_EQ(aliceItems.result().items.size(), 1u);
    EXPECT_EQ(aliceItems.result().items[0].instanceData.at("level"), "4");
    EXPECT_EQ(aliceName.result().at("displayName"), "Alice");
}

TEST_P(AuthenticationTest, ASocialTokenMapsToOneStablePlayer) {
    open();
    initialize();
    auto first = hub->auth().signInWithSocialToken("social-token-A");
    run(first);
    ASSERT_TRUE(first.succeeded()) << first.errorMessage();
    const std::string player = hub->auth().playerId();
    run(hub->balances().incrementBalance("COOKIES", 9));

    hub->auth().signOut(true);
    auto other = hub->auth().signInWithSocialToken("social-token-B");
    run(other);
    EXPECT_NE(hub->auth().playerId(), player);

    hub->auth().signOut(true);
    auto again = hub->auth().signInWithSocialToken("social-token-A");
    run(again);
    EXPECT_EQ(hub->auth().playerId(), player);
    // A page of two holds ADVENTURETICKETS and COOKIES, so COOKIES is at position 1.
    auto page = hub->balances().getBalances({2, 0});
    run(page);
    EXPECT_EQ(page.result().balances[1].balance, 9);  // COOKIES

    // The social sign-in is cached like any other: the next start resumes that player.
    EXPECT_EQ(start(), player);

    // The restart has left a player signed in; the empty token is refused as a bad argument all
    // the same.
    auto empty = hub->auth().signInWithSocialToken("");
    run(empty);
    EXPECT_EQ(empty.errorCode(), ServiceErrorCode::InvalidArgument);
}

TEST_F(EmbeddedAuthenticationTest, ATokenTheDatabaseNeverIssuedFailsOnceThenANewPlayerStarts) {
    const std::string lost = start();
    hub.reset();
    // The three files make up one database, so they go together, and only after the hub has closed
    // them. A log left behind would sit beside a database it does not belong to. session_token
    // stays and now names a player the new database has never heard of.
    std::filesystem::remove(dir.path() / "services.db");
    std::filesystem::remove(dir.path() / "services.db-wal");
    std::filesystem::remove(dir.path() / "services.db-shm");

    open();
    initialize();
    LogCapture log;
    auto refused = hub->auth().signInAnonymously();
    run(refused);
    EXPECT_EQ(refused.errorCode(), ServiceErrorCode::NotFound);
    EXPECT_TRUE(log.containsError("Authentication: anonymous sign-in failed"));
    EXPECT_FALSE(hub->auth().sessionTokenExists());
    // The unknown token is not thrown away: it leaves its place and session_token.unknown appears.
    // That is why the first attempt fails with NotFound and the second, finding no token, creates
    // a player.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "session_token.unknown"));
    const std::string fresh = signInAnonymously();
    EXPECT_FALSE(fresh.empty());
    EXPECT_NE(fresh, lost);
}

// A token file that is there but cannot be trusted stops the sign-in with an error and is
// left alone: making a new player over it would cut the first player off for good.
TEST_P(AuthenticationTest, ATokenFileThatCannotBeReadFailsTheSignInAndIsLeftAlone) {
    // The lambdas capture nothing, which lets them convert to a plain function pointer; the path
    // reaches them as an argument.
    struct Case {
        const char* what;
        void (*spoil)(const std::filesystem::path& tokenFile);
    };
    // Each entry ruins a valid 64-character token in its own way. The empty case opens the file
    // with trunc and writes nothing, which cuts it to zero bytes.
    const Case cases[] = {
        {"larger than any token",
         [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc) << std::string(5000, 'a'); }},
        {"not a token", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc) << "garbage\n"; }},
        {"empty", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc); }},
        {"a directory",
         [](const std::filesystem::path& f) {
             // create_directory fails when a regular file has the name, so the token is removed
             // first.
             std::filesystem::remove(f);
             std::filesystem::create_directory(f);
         }},
        {"a symbolic link",
         [](const std::filesystem::path& f) {
             // The content stays a valid token, readable through the link. What must be refused is
             // the link itself.
             const auto real = f.parent_path() / "real_token";
             std::filesystem::rename(f, real);
             std::filesystem::create_symlink(real, f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case begins with an empty directory and a newly issued token, so damage from the
        // case before cannot carry over. The hub is closed first because its files are about to
        // vanish, and remove_all takes the directory itself, hence the create.
        hub.reset();
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        start();
        hub.reset();
        const auto tokenFile = dir.path() / "session_token";
        c.spoil(tokenFile);
        const bool wasDirectory = std::filesystem::is_directory(tokenFile);
        // A directory has no content to compare, so only its kind is checked later. For the
        // symbolic link this reads the target.
        const std::string before = wasDirectory ? std::string() : contentOf(tokenFile);

        open();
        initialize();
        LogCapture log;
        auto refused = hub->auth().signInAnonymously();
        run(refused);
        // Unavailable, not the NotFound of a well-formed token that the database does not know:
        // that one is set aside, this one stays where it is.
        EXPECT_EQ(refused.errorCode(), ServiceErrorCode::Unavailable) << refused.errorMessage();
        EXPECT_TRUE(log.containsError("the cached session token")) << refused.errorMessage();
        EXPECT_FALSE(hub->auth().isSignedIn());
        // A write still pending on the backend would otherwise land after the comparison and go
        // unnoticed.
        hub->waitForBackend();
        EXPECT_EQ(std::filesystem::is_directory(tokenFile), wasDirectory);
        if (!wasDirectory) {
            EXPECT_EQ(contentOf(tokenFile), before);
        }
    }
}

TEST_P(AuthenticationTest, ATokenWithATrailingLineEndOrBlankBringsTheSamePlayerBack) {
    const std::string player = start();
    for (const char* ending : {"\n", "\r\n", " \n\n", "\t"}) {
        // PrintToString escapes the control characters, so a failing round shows \r\n instead of a
        // blank line.
        SCOPED_TRACE(testing::PrintToString(ending));
        hub.reset();
        const auto tokenFile = dir.path() / "session_token";
        std::string token = contentOf(tokenFile);
        // Takes off any ending from the previous round, so each round tests exactly one. For 64
        // characters plus "\n" the last non-blank is at 63 and erasing starts at 64; without an
        // ending, erasing at 64 removes nothing.
        token.erase(token.find_last_not_of(" \t\r\n") + 1);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before start() reads it.
        std::ofstream(tokenFile, std::ios::trunc) << token << ending;
        EXPECT_EQ(start(), player);
    }
}

// Nothing the services write in the data directory goes through a symlink planted there.
TEST_P(AuthenticationTest, APlantedSymlinkIsNeverWrittenThrough) {
    const auto victim = dir.path() / "victim";
    std::ofstream(victim) << "precious";
    ::chmod(victim.c_str(), 0644);
    std::filesystem::create_symlink(victim, dir.path() / "session_token.tmp");
    EXPECT_FALSE(start().empty());
    EXPECT_EQ(contentOf(victim), "precious");
    // 0644 differs from the 0600 that the token files get, so a change of mode made through the
    // link would show even with the content intact.
    EXPECT_EQ(modeOf(victim), 0644u);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const auto name = entry.path().filename().string();
        // The dot after "tmp" matters: it matches a temporary name with a further suffix, but not
        // the planted session_token.tmp, which may stay.
        EXPECT_TRUE(name.find(".tmp.") == std::string::npos) << "left behind: " << name;
    }

    if (remote()) return;  // the rest is the embedded backend's database
    hub.reset();
    // The database of the first half has to go, since create_symlink fails on an existing name.
    // The empty suffix stands for services.db itself.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dir.path() / ("services.db" + std::string(suffix)));
    std::filesystem::create_symlink(victim, dir.path() / "services.db");
    open();
    LogCapture log;
    auto refused = hub->core().initialize({"testers"});
    run(refused);
    EXPECT_FALSE(refused.succeeded());
    // Failure alone would prove little, because opening "precious" as a database might fail too;
    // the log has to give the link as the reason.
    EXPECT_TRUE(log.containsError("symbolic link")) << refused.errorMessage();
    EXPECT_EQ(contentOf(victim), "precious");
    EXPECT_EQ(modeOf(victim), 0644u);
}

// The TEST_P cases have no parameter of their own; this runs each of them once per value from
// bothBackends(), with backendName supplying the readable suffix.
INSTANTIATE_TEST_SUITE_P(Backends, AuthenticationTest, bothBackends(), backendName);

}  // namespace
}  // namespace Vellum::Platform::Testing
