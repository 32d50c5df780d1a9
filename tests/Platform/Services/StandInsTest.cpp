#include "ServicesFixture.hpp"

#include "Platform/Services/Browser.hpp"
#include "Platform/Services/Clipboard.hpp"
#include "Platform/Services/DocumentDatabase.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"
#include "Platform/Services/GamesPlatform.hpp"
#include "Platform/Services/RemoteConfig.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Platform/Services/SocialSdk.hpp"
#include "Platform/Services/VideoAds.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Vellum::Platform::Testing {
namespace {

using StandInsTest = ServicesTest;

// Drains a fixed number of times, where await() stops at a task's completion. It suits ads, which
// have no task to wait for here and move on by the test's clock.
void drainFrames(MainThreadQueue& queue, int frames) {
    for (int i = 0; i < frames; ++i) queue.drain();
}

// Opens three hubs over one directory: with no override file, with a valid one and with a broken
// one.
TEST_F(StandInsTest, RemoteConfigReadsTheShippedMailAndTheDataDirectoryFileOverridesIt) {
    open();
    const auto all = nlohmann::json::parse(hub->remoteConfig().getJson("MAIL_ALL", "{}"));
    ASSERT_TRUE(all.contains("mailList"));
    for (int id : all["mailList"].get<std::vector<int>>()) {
        // The empty fallback is not valid JSON, so a listed mail without an entry of its own makes
        // parse throw and fails the test.
        const auto mail = nlohmann::json::parse(hub->remoteConfig().getJson("MAIL_" + std::to_string(id), ""));
        EXPECT_TRUE(mail.contains("title") && mail.contains("content") && mail.contains("createdAt") &&
                    mail.contains("endAt"));
    }
    EXPECT_EQ(hub->remoteConfig().getJson("MAIL_999", ""), "");

    {
        // The inner scope closes the stream, so the text is on disk before the next open() reads
        // it.
        std::ofstream out(dir.path() / "remote_config.json");
        // One value is an object and the other a string that holds JSON. Both must come back as
        // JSON text: the object written compactly, the string unwrapped without its outer quotes
        // and escapes.
        out << R"({"MAIL_ALL": {"mailList": [7]}, "MAIL_7": "{\"title\":\"t\"}"})";
    }
    open();
    EXPECT_EQ(hub->remoteConfig().getJson("MAIL_ALL", "{}"), R"({"mailList":[7]})");
    EXPECT_EQ(hub->remoteConfig().getJson("MAIL_7", ""), R"({"title":"t"})");
    EXPECT_TRUE(hub->remoteConfig().hasKey("MAIL_1"));  // shipped keys stay unless replaced

    {
        std::ofstream out(dir.path() / "remote_config.json");
        out << "{ not json";
    }
    // The capture has to exist before open(), because the error is expected while the hub opens,
    // before any key is asked for.
    LogCapture log;
    open();
    EXPECT_TRUE(log.containsError("remote_config.json is not a JSON object"));
    // A broken override file costs only the overrides, and the shipped values still answer.
    EXPECT_TRUE(hub->remoteConfig().hasKey("MAIL_ALL"));
}

TEST_F(StandInsTest, DocumentStoreHoldsTheTestDocumentAndRebuildsAMissingTable) {
    start();
    auto check = hub->documents().checkAndFixDependencies();
    auto document = hub->documents().getDocument("test", "testConnect");
    auto missing = hub->documents().getDocument("test", "nothing");
    // Only the last of the three requests is awaited. The test expects the two made before it to
    // be finished by then as well.
    run(missing);
    EXPECT_EQ(check.result(), DependencyStatus::Available);
    EXPECT_TRUE(document.result().exists);
    EXPECT_TRUE(nlohmann::json::parse(document.result().json).is_object());
    EXPECT_FALSE(missing.result().exists);
    // A document that does not exist still gives parsable JSON, so `exists` is what tells it from
    // an empty one.
    EXPECT_EQ(missing.result().json, "{}");

    // The hub goes first so that it no longer has the database open when a second connection drops
    // the table. The scope below closes that connection before the hub is opened again.
    hub.reset();
    {
        Embedded::SqliteConnection db(dir.path() / "services.db");
        db.exec("DROP TABLE documents");
    }
    open();
    initialize();
    // No particular step has to do the rebuilding, as long as the check reports Available and the
    // document can be read again afterwards.
    auto repaired = hub->documents().checkAndFixDependencies();
    auto again = hub->documents().getDocument("test", "testConnect");
    run(again);
    EXPECT_EQ(repaired.result(), DependencyStatus::Available);
    EXPECT_TRUE(again.result().exists);
}

TEST_F(StandInsTest, SocialSdkLogsInOnALaterFrameWithAKeptTokenOrCancelsWhenSetTo) {
    open();
    auto& sdk = hub->socialSdk();
    bool initDone = false;
    sdk.init([&] { initDone = true; }, [](bool) {});
    // The call itself must not finish the initialisation. That happens when the queue is drained,
    // together with the callback.
    EXPECT_FALSE(sdk.isInitialized());
    queue.drain();
    EXPECT_TRUE(initDone && sdk.isInitialized());
    sdk.activateApp();
    EXPECT_EQ(sdk.appActivations(), 1);

    std::optional<SocialLoginResult> result;
    sdk.logInWithReadPermissions({"public_profile", "email"}, [&](const SocialLoginResult& r) { result = r; });
    // The answer may not arrive inside the log-in call, so a caller can finish its own setup
    // first.
    EXPECT_FALSE(result);
    queue.drain();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->cancelled);
    EXPECT_TRUE(sdk.isLoggedIn());
    const std::string token = sdk.accessToken();
    EXPECT_EQ(token.size(), 64u);

    ServiceHubSettings cancelling;
    cancelling.socialLoginCancels = true;
    open(cancelling);
    // Callbacks may be left empty, and the drain has to cope with that.
    hub->socialSdk().init({}, {});
    queue.drain();
    // Clears the answer of the first log-in, which could otherwise be mistaken for this one.
    result.reset();
    hub->socialSdk().logInWithReadPermissions({"public_profile"}, [&](const SocialLoginResult& r) { result = r; });
    queue.drain();
    EXPECT_TRUE(result && result->cancelled);
    EXPECT_FALSE(hub->socialSdk().isLoggedIn());

    // Default settings again, so the log-in is no longer cancelled. The cancelled attempt in
    // between must not have changed the kept token.
    open();  // the same machine logs in with the same token again
    hub->socialSdk().init({}, {});
    queue.drain();
    hub->socialSdk().logInWithReadPermissions({}, {});
    queue.drain();
    EXPECT_EQ(hub->socialSdk().accessToken(), token);

    // A kept token that cannot be read (here too large; a directory or no permission alike)
    // fails the log-in with an error line and stays as it was, rather than being replaced.
    LogCapture log;
    const std::string oversized(5000, 'a');
    // The temporary stream closes at the end of this statement, so the file is complete before
    // open(). It holds 5000 characters where a real token has 64.
    std::ofstream(dir.path() / "social_token", std::ios::trunc) << oversized;
    open();
    hub->socialSdk().init({}, {});
    queue.drain();
    result.reset();
    hub->socialSdk().logInWithReadPermissions({}, [&](const SocialLoginResult& r) { result = r; });
    queue.drain();
    ASSERT_TRUE(result);
    EXPECT_NE(result->error.find("cannot read the kept access token"), std::string::npos) << result->error;
    EXPECT_FALSE(hub->socialSdk().isLoggedIn());
    EXPECT_TRUE(log.containsError("Social network: log-in failed"));
    std::ifstream in(dir.path() / "social_token");
    // Compares the whole file, so a shortened or rewritten token would show.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), oversized);
}

TEST_F(StandInsTest, GamesPlatformUserIsTheSystemUserWithAStableId) {
    open();
    std::optional<bool> authenticated;
    hub->gamesPlatform().authenticateLocalUser([&](bool ok) { authenticated = ok; });
    queue.drain();
    // Fails both when the callback never ran and when it reported false.
    EXPECT_EQ(authenticated, true);
    EXPECT_FALSE(hub->gamesPlatform().localUserName().empty());
    const std::string id = hub->gamesPlatform().localUserId();
    open();
    EXPECT_EQ(hub->gamesPlatform().localUserId(), id);

    // The fault goes to the hub that open() has just made, since each open() replaces the one
    // before. The sign-in must turn it into a status and still call back.
    hub->faults().failNext(CallKind::PlatformSignIn, 1, "no platform");
    std::optional<PlatformSignInStatus> status;
    hub->gamesPlatform().signIn([&](PlatformSignInStatus s) { status = s; });
    queue.drain();
    EXPECT_EQ(status, PlatformSignInStatus::InternalError);
}

// Opens a hub whose ads last five seconds on the clock `now`, and records the ad callbacks in
// `events`. SetUp drains after initialize(), so each test's list begins with "initialized".
class HouseAdTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ServiceHubSettings settings;
        // Reads `now` afresh at each call, so a test moves time on just by changing the member.
        settings.realTimeSeconds = [this] { return now; };
        settings.houseAdSeconds = 5.0;
        open(settings);
        ads().initialize("house", true, {[this] { events.push_back("initialized"); }, {}});
        queue.drain();
    }
    VideoAds& ads() { return hub->ads(); }
    // Only the start event carries the unit name. A failure is recorded with the name of its
    // error, as in "failure NOT_READY".
    AdShowListener recorder() {
        return {[this](const std::string& unit) { events.push_back("start " + unit); },
                [this](const std::string&) { events.push_back("click"); },
                [this](const std::string&, ShowCompletionState state) {
                    events.push_back(state == ShowCompletionState::Completed ? "completed" : "skipped");
                },
                [this](const std::string&, AdShowError error, const std::string&) {
                    events.push_back("failure " + std::string(toString(error)));
                }};
    }
    void loadRewarded() {
        ads().load("Rewarded_Android", {[this](const std::string& unit) { events.push_back("loaded " + unit); }, {}});
        // Delivers the load, so the ad can be shown as soon as this returns.
        queue.drain();
    }

    // The hub's clock reads this member, so the hub must go first. TearDown resets it before the
    // fixture's members are destroyed.
    double now = 100.0;
    std::vector<std::string> events;
};

TEST_F(HouseAdTest, AShownAdCompletesAfterItsSecondsOfRealTime) {
    loadRewarded();
    ads().show("Rewarded_Android", recorder());
    queue.drain();
    EXPECT_TRUE(ads().isShowing());
    // The ad started at 100.0 and runs to 105.0. At 104.9 it has 0.1 seconds left and goes on
    // through the click; at 105.1 it is over and completes.
    now += 4.9;
    drainFrames(queue, 3);
    EXPECT_NEAR(ads().showingSecondsLeft(), 0.1, 1e-9);
    ads().click();
    now += 0.2;
    drainFrames(queue, 3);
    EXPECT_FALSE(ads().isShowing());
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "loaded Rewarded_Android", "start Rewarded_Android",
                                                "click", "completed"}));

    // Showing uses up the load, so a second show without a new one fails and starts nothing.
    events.clear();  // a shown ad must be loaded again
    ads().show("Rewarded_Android", recorder());
    queue.drain();
    EXPECT_EQ(events, (std::vector<std::string>{"failure NOT_READY"}));
}

TEST_F(HouseAdTest, SkippingEndsTheAdWithoutCompletion) {
    loadRewarded();
    ads().show("Rewarded_Android", recorder());
    queue.drain();
    ads().show("Rewarded_Android", recorder());  // one at a time
    ads().skip();
    // Goes well past the five seconds to prove that no "completed" follows the skip. The refused
    // second show must not have disturbed the running ad either.
    now += 10;
    drainFrames(queue, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "loaded Rewarded_Android", "start Rewarded_Android",
                                                "failure ALREADY_SHOWING", "skipped"}));
}

// Loading, showing and hiding each take effect by the next drain, and the counters prove that the
// show and hide callbacks come exactly once.
TEST_F(HouseAdTest, BannerLoadsShowsAndHides) {
    ads().setBannerPosition(BannerPosition::BottomCenter);
    bool loaded = false;
    ads().loadBanner("Banner_Android", {[&] { loaded = true; }, {}});
    queue.drain();
    ASSERT_TRUE(loaded);
    int shown = 0, hidden = 0;
    ads().showBanner("Banner_Android", {{}, [&] { ++shown; }, [&] { ++hidden; }});
    queue.drain();
    EXPECT_TRUE(ads().isBannerShown());
    ads().hideBanner();
    queue.drain();
    EXPECT_FALSE(ads().isBannerShown());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(StandInsTest, BrowserOpensOnlyWebAddressesAndClipboardKeepsText) {
    ServiceHubSettings settings;
    settings.recordBrowserUrls = true;
    open(settings);
    EXPECT_TRUE(hub->browser().openUrl("https://example.org/terms?lang=zh-TW"));
    // Covers other schemes, a space inside the address, a leading dash that a command could take
    // for an option, and no address at all.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://x.org/a b", "-h", ""}) {
        EXPECT_FALSE(hub->browser().openUrl(bad)) << bad;
    }
    // Comparing the whole list also proves that refused addresses are not recorded.
    EXPECT_EQ(hub->browser().openedUrls(), (std::vector<std::string>{"https://example.org/terms?lang=zh-TW"}));

    hub->clipboard().setText("a1b2c3");
    EXPECT_EQ(hub->clipboard().text(), "a1b2c3");
}

}  // namespace
}  // namespace Vellum::Platform::Testing
