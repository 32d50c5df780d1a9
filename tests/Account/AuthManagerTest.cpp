/*
 * Plays the sign-in flow from the title buttons to the game scene, stepping engine frames until a
 * panel, scene or log line appears. Tests prepare the cloud and device first, then call
 * startGame(), tap buttons by name and read the result from AuthManager, the preferences, the
 * cloud and the log. Failures are armed on the service hub by call kind and count, so a test
 * decides which request breaks and which one gets through. restartEngine() followed by install()
 * stands for closing and reopening the game; the data directory carries the device's state across
 * it unless the test swaps in a new one.
 */
#include "Framework/ConnectionPrompt.hpp"
#include "AuthManagerFixture.hpp"
#include "Cats/CatDataManager.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Cats/InventoryDefinitions.hpp"
#include "Platform/Services/EconomyInventory.hpp"
#include "Platform/Services/SocialSdk.hpp"

#include <cmath>
#include <fstream>
#include <iterator>

namespace Vellum::Testing {
namespace {

using Platform::CloudValue;
using TextMap = std::map<std::string, std::string>;

// Adds nothing to the fixture; GoogleTest names a suite after its class, so each empty subclass
// gives its tests a suite name of their own.
class AuthManagerTest : public AuthManagerFixture {};

TEST_F(AuthManagerTest, ANewPlayerAcceptsTheTermsAndChoosesANameStoredOnDeviceAndInTheCloud) {
    startGame();
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kAnonymousSignInButton); }));
    EXPECT_EQ(flowState(), "SignIn");
    ASSERT_TRUE(click(Scenes::kAnonymousSignInButton));
    // Checked with no frame stepped since the tap, so the indicator has to come on in the click
    // itself.
    EXPECT_TRUE(shown(Scenes::kSignInLoadingIndicator));
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kTOSPanel); }));
    EXPECT_FALSE(shown(Scenes::kChooseNamePanel));
    frames(10);
    EXPECT_TRUE(shown(Scenes::kTOSPanel));  // held until the terms are accepted
    ASSERT_TRUE(click(Scenes::kAcceptToSButton));
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kChooseNamePanel); }));
    EXPECT_FALSE(shown(Scenes::kTOSPanel));

    // The confirm button follows the field: disabled while it is empty.
    EXPECT_FALSE(click(Scenes::kConfirmNameButton));
    // Typing and then clearing the field shows that the button is worked out again on each change:
    // a button enabled once by the first text and left so would pass the check on the untouched
    // field but fail the next one.
    typeName("小貓咪");
    typeName("");
    EXPECT_FALSE(click(Scenes::kConfirmNameButton));
    typeName(" ");  // any character will do
    typeName("小貓咪");
    ASSERT_TRUE(click(Scenes::kConfirmNameButton));
    ASSERT_TRUE(untilSignedIn());

    EXPECT_TRUE(auth().isFirstTimePlay);
    EXPECT_EQ(auth().tutorialPhase, "");
    EXPECT_EQ(auth().DisplayName, "小貓咪");
    EXPECT_EQ(engine->preferences().GetString("displayName"), "小貓咪");
    EXPECT_EQ(engine->preferences().GetInt("isAcceptedToS"), 1);
    // The same acceptance has two forms: the number 1 in the device's preferences and the text
    // "true" in the cloud.
    EXPECT_EQ(cloudValues({"displayName", "isAcceptedToS"}),
              (TextMap{{"displayName", "小貓咪"}, {"isAcceptedToS", "true"}}));
    EXPECT_TRUE(log->contains("Is this player first time play this?: True"));
    ASSERT_TRUE(stepUntil([&] { return engine->scenes().isLoaded("GamePlay"); }));
    EXPECT_FALSE(log->containsError(""));
}

// What a returning player's saved state makes of the sign-in.
TEST_F(AuthManagerTest, SavedTutorialStateDecidesFirstTimePlayAndThePhase) {
    // One row is one saved cloud state and the outcome expected from it. CloudValue takes plain
    // text as well as a map, which lets a row store a tutorial entry that does not parse.
    struct Case {
        const char* what;
        std::map<std::string, CloudValue> cloud;
        bool firstTime;
        const char* phase;
        bool terms;          // the terms panel is shown
        const char* error;   // an error line expected, or null
    };
    // Completion counts only together with progress: "Phase End" with isCompleted gives firstTime
    // false and an empty phase, while isCompleted alone is reported as an error and the player
    // starts as a first-time one. An unfinished entry hands its progress on unchanged, as "Phase
    // 2_3" does.
    const std::vector<Case> cases = {
        {"terms accepted, no tutorial entry", {{"isAcceptedToS", "true"}, {"displayName", "阿橘"}}, true, "", false,
         nullptr},
        {"tutorial in progress",
         {{"isAcceptedToS", "true"}, {"displayName", "阿橘"}, {"tutorial", TextMap{{"progress", "Phase 2_3"}}}}, true,
         "Phase 2_3", false, nullptr},
        {"tutorial completed",
         {{"isAcceptedToS", "true"},
          {"displayName", "阿橘"},
          {"tutorial", TextMap{{"progress", "Phase End"}, {"isCompleted", "true"}}}},
         false, "", false, nullptr},
        {"tutorial entry without progress",
         {{"isAcceptedToS", "true"}, {"displayName", "阿橘"}, {"tutorial", TextMap{{"isCompleted", "true"}}}}, true, "",
         false, "has no \"progress\""},
        {"tutorial entry that is not JSON",
         {{"isAcceptedToS", "true"}, {"displayName", "阿橘"}, {"tutorial", "{progress"}}, true, "", false,
         "not a JSON object"},
        {"terms never accepted", {{"displayName", "阿橘"}}, true, "", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto previous = std::make_unique<TempDirectory>();
        // After the swap dataDir is the new directory and `previous` the old one. The old one is
        // kept until restartEngine() has replaced the engine that was started on it, and only then
        // deleted.
        std::swap(dataDir, previous);
        restartEngine();  // a fresh device and backend
        previous.reset();
        install();
        log->clear();
        // These flags and the log belong to the test, not to the engine, so they outlast the
        // restart. Without the reset, a panel or error line from one row would count against the
        // next.
        sawTerms = sawName = false;
        seedPlayer(c.cloud);
        startGame();
        // This row has a name saved in the cloud, yet accepting the terms still leads to the name
        // panel: missing terms send the player through the whole set-up.
        if (c.terms) {
            ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kTOSPanel); }));
            ASSERT_TRUE(click(Scenes::kAcceptToSButton));
            ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kChooseNamePanel); }));
            typeName("阿橘");
            ASSERT_TRUE(click(Scenes::kConfirmNameButton));
        }
        ASSERT_TRUE(untilSignedIn());
        if (!c.terms) {
            EXPECT_FALSE(sawTerms);
            EXPECT_FALSE(sawName);
        }
        EXPECT_EQ(auth().isFirstTimePlay, c.firstTime);
        EXPECT_EQ(auth().tutorialPhase, c.phase);
        // No sign-in button is tapped in this loop; the line confirms that the cached player was
        // used.
        EXPECT_TRUE(log->contains("Attempt to auto-login with cached user"));
        if (c.error) {
            // Unreadable tutorial data costs an error line but not the sign-in, which has already
            // completed at this point.
            EXPECT_TRUE(log->containsError(c.error));
        } else {
            EXPECT_FALSE(log->containsError(""));
        }
        // The title overlay never stays up.
        EXPECT_TRUE(stepUntil([&] { return engine->scenes().isLoaded("GamePlay"); }));
        EXPECT_EQ(engine->find("TitleLoadingUI"), nullptr);
    }
}

TEST_F(AuthManagerTest, TheDeviceCopyWinsOverTheCloud) {
    seedPlayer({{"displayName", "B"}, {"playerNote", "cloud note"}, {"isAcceptedToS", "true"}});
    // Only the name is on the device, so the two checks below show that the choice is made key by
    // key: the name comes from the device as "A", the note, which the device lacks, from the
    // cloud.
    engine->preferences().SetString("displayName", "A");
    startGame();
    ASSERT_TRUE(untilSignedIn());
    EXPECT_EQ(auth().DisplayName, "A");
    EXPECT_EQ(auth().PlayerNote, "cloud note");
    EXPECT_FALSE(sawTerms);

    // A local refusal of the terms asks again, whatever the cloud says.
    restartEngine();
    // The data directory is kept this time, so the restarted game finds the same player and cloud
    // data, and the 0 written below is the only thing that changes the outcome.
    install();
    engine->preferences().SetInt("isAcceptedToS", 0);
    sawTerms = false;
    startGame();
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kTOSPanel); }));
}

TEST_F(AuthManagerTest, TheTitleOverlayShowsTheCaptionAndStepsOfAReturningPlayer) {
    seedPlayer({{"isAcceptedToS", "true"}, {"displayName", "阿橘"}, {"tutorial", TextMap{{"progress", "Phase 1_2"}}}});
    startGame();
    std::vector<float> seen;
    std::string caption;
    // The condition also does the sampling: it runs as the frames are stepped and notes the
    // overlay's progress on the way, so a value shown between two checks would be missed.
    ASSERT_TRUE(stepUntil([&] {
        auto& loading = Global::Instance().loadingManager;
        if (loading.IsLoading() && loading.current->sceneObject().name() == "TitleLoadingUI") {
            float p = loading.Progress();
            // A value is noted only when it differs from the last by more than 0.0001, so a step
            // that stands for many frames gives one entry.
            if (seen.empty() || std::abs(seen.back() - p) > 1e-4f) seen.push_back(p);
            caption = loading.current->GetLoadingText();
        }
        return flowState() == "ParseAccountInfo" || flowState() == "GamePlay";
    }, 900));
    // Exactly four entries means that the bar jumps from step to step; one that slid from 0 to 0.3
    // would add values in between. It has to be an ASSERT, because the lines below index up to
    // seen[3].
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[0], 0.0f);
    EXPECT_NEAR(seen[1], 0.3f, 1e-5);
    EXPECT_NEAR(seen[2], 0.8f, 1e-5);
    EXPECT_NEAR(seen[3], 1.0f, 1e-5);
    EXPECT_EQ(caption, "載入玩家進度...");
}

// The services try a call as often as is useful; the check itself asks the player at once.
TEST_F(AuthManagerTest, AFailingStatusCheckAsksThePlayerAndGoesOnAfterTheTap) {
    seedPlayer({{"isAcceptedToS", "true"}, {"displayName", "小花"}});
    // Two faults for three loads: the first check takes one, the first tap's request the other,
    // and the second tap's request gets through.
    hub->faults().failNext(Platform::CallKind::CloudLoad, 2, "offline");
    startGame();
    ASSERT_TRUE(stepUntil([&] { return shown(ConnectionPrompt::kPanelName); }, 1200));
    EXPECT_TRUE(log->containsError(
        "Loading the player's status failed: offline; the connection failed, waiting for the player to try again"));
    EXPECT_EQ(log->count("Loading the player's status failed"), 1u);
    // A load repeated unasked during these frames would use up the second fault; the tap would
    // then succeed and the panel awaited below would not come back.
    frames(120);
    EXPECT_TRUE(shown(ConnectionPrompt::kPanelName));  // waits for the player, nothing lost
    EXPECT_EQ(flowState(), "SignIn");
    ASSERT_TRUE(click(ConnectionPrompt::kRetryButtonName));
    // The tap's request fails too: the panel comes back for another tap, then it loads.
    ASSERT_TRUE(stepUntil([&] { return shown(ConnectionPrompt::kPanelName); }, 1200));
    // Tells a second failure from a panel that never went away: had the first one simply stayed
    // up, the wait above would end at once with the count still at 1.
    EXPECT_EQ(log->count("Loading the player's status failed"), 2u);
    ASSERT_TRUE(click(ConnectionPrompt::kRetryButtonName));
    ASSERT_TRUE(untilSignedIn(1200));
    EXPECT_EQ(auth().DisplayName, "小花");
    EXPECT_FALSE(sawTerms);
}

TEST_F(AuthManagerTest, SigningOutWhileTheCheckWaitsForTheConnectionStartsCleanly) {
    seedPlayer({{"isAcceptedToS", "true"}});
    hub->faults().failNext(Platform::CallKind::CloudListKeys, 8, "offline");
    startGame();
    ASSERT_TRUE(stepUntil([&] { return shown(ConnectionPrompt::kPanelName); }, 1200));
    // Signs out while the check is still held at the prompt, so the waiting work has to end with
    // the old session rather than go on into the new one.
    auth().OnClickSignOut();
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kAnonymousSignInButton); }));
    // The search covers inactive objects too, so a panel that is merely hidden would fail here.
    EXPECT_EQ(engine->findIncludingInactive(ConnectionPrompt::kPanelName), nullptr);
    // Eight failures were armed and some may be left; they have to go before signUp(), or the new
    // player's own check would run into them.
    hub->faults().clear();
    signUp("重新開始");
    EXPECT_EQ(auth().DisplayName, "重新開始");
}

TEST_F(AuthManagerTest, ProfileChangesGoToTheDeviceAndTheCloud) {
    startGame();
    signUp("小貓咪");
    auth().changeDisplayName("大貓咪");
    auth().changePlayerNote("喜歡曬太陽");
    EXPECT_EQ(auth().DisplayName, "大貓咪");
    EXPECT_EQ(engine->preferences().GetString("displayName"), "大貓咪");
    EXPECT_EQ(engine->preferences().GetString("playerNote"), "喜歡曬太陽");
    EXPECT_EQ(cloudValues({"displayName", "playerNote"}),
              (TextMap{{"displayName", "大貓咪"}, {"playerNote", "喜歡曬太陽"}}));
}

TEST_F(AuthManagerTest, SignOutForgetsTheDeviceAndTheNextSignInIsANewPlayer) {
    startGame();
    signUp("小貓咪");
    ASSERT_TRUE(stepUntil([&] { return engine->scenes().isLoaded("GamePlay"); }));
    const std::string first = hub->auth().playerId();
    // A setting that has nothing to do with the account, to show that signing out clears more of
    // the device's preferences than the player's name.
    engine->preferences().SetInt("isMusicActive", 1);

    auth().OnClickSignOut();
    EXPECT_TRUE(log->contains("Signing out..."));
    // No frame is stepped between the click and these checks, so the preferences and the session
    // token must be gone when OnClickSignOut() returns. Only the return to the title takes frames.
    EXPECT_FALSE(engine->preferences().HasKey("displayName"));
    EXPECT_FALSE(engine->preferences().HasKey("isMusicActive"));
    EXPECT_FALSE(hub->auth().isSignedIn());
    EXPECT_FALSE(hub->auth().sessionTokenExists());
    ASSERT_TRUE(stepUntil([&] { return engine->scenes().isLoaded("Startup") && shown(Scenes::kAnonymousSignInButton); }));
    EXPECT_FALSE(engine->scenes().isLoaded("GamePlay"));

    signUp("第二隻貓");  // a new player: the terms and the name again
    // With the session token gone an anonymous player cannot be found again, so the next sign-in
    // makes a new id.
    EXPECT_NE(hub->auth().playerId(), first);
    EXPECT_EQ(AuthManager::Instance().DisplayName, "第二隻貓");
    ASSERT_TRUE(stepUntil([&] { return engine->scenes().isLoaded("GamePlay"); }));
    EXPECT_FALSE(log->containsError(""));
}

// Runs the owned-cat load to its end and gives the owned cats' ids.
std::vector<int> loadOwnedCats(const std::function<bool(std::function<bool()>, int)>& step) {
    // A free function cannot reach the fixture's stepUntil, so the test passes it in as `step`.
    // The catalogue is waited for first, then the inventory routine, and the ids are read after
    // its handle reports done.
    auto& cats = CatDataManager::Instance();
    step([&] { return !cats.CatDatabase().empty(); }, 300);
    auto handle = cats.StartRoutine(cats.checkPlayerInventory());
    step([&] { return handle.isDone(); }, 300);
    std::vector<int> ids;
    for (const auto& cat : cats.AvailableCats()) ids.push_back(cat->id);
    return ids;
}

TEST_F(AuthManagerTest, AfterASignOutANewPlayerOwnsNothingAndTheFirstPlayersDataStays) {
    auto step = [this](std::function<bool()> condition, int maxFrames) { return stepUntil(condition, maxFrames); };
    startGame();
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kSocialSignInButton); }));
    // A social sign-in, because this player has to be found again after signing out; an anonymous
    // one would come back with a new id.
    ASSERT_TRUE(click(Scenes::kSocialSignInButton));
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kTOSPanel); }));
    ASSERT_TRUE(click(Scenes::kAcceptToSButton));
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kChooseNamePanel); }));
    typeName("社群貓");
    ASSERT_TRUE(click(Scenes::kConfirmNameButton));
    ASSERT_TRUE(untilSignedIn());
    ASSERT_TRUE(stepUntil([&] { return !CatDataManager::Instance().CatDatabase().empty(); }));
    CatDataManager::Instance().saveToInventory(CatDataManager::Instance().getCatDatabaseByID(30));
    // Gives the save a few frames before the sign-out below ends the session it belongs to.
    frames(3);
    const std::string first = hub->auth().playerId();

    auth().OnClickSignOut();
    signUp("路人貓");
    EXPECT_NE(hub->auth().playerId(), first);
    // The load runs for the second player, so cat 30 showing up here would mean that the first
    // player's inventory, or a list still in memory, had leaked across the sign-out.
    EXPECT_TRUE(loadOwnedCats(step).empty());

    // The first player, signed in again through the same social account, finds everything.
    auth().OnClickSignOut();
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kSocialSignInButton); }));
    sawTerms = sawName = false;
    ASSERT_TRUE(click(Scenes::kSocialSignInButton));
    ASSERT_TRUE(untilSignedIn());
    EXPECT_FALSE(sawTerms);
    EXPECT_EQ(hub->auth().playerId(), first);
    EXPECT_EQ(auth().DisplayName, "社群貓");
    // Compares the whole list, so a cat missing, added or loaded twice fails as well.
    EXPECT_EQ(loadOwnedCats(step), std::vector<int>{30});
}

TEST_F(AuthManagerTest, AFailingCatLoadAsksThePlayerBeforeTheFlowGoesOn) {
    seedPlayer({{"isAcceptedToS", "true"},
                {"displayName", "阿橘"},
                {"tutorial", TextMap{{"progress", "Phase End"}, {"isCompleted", "true"}}}});
    // The fault hits the inventory call, not the status check: loading the cats is part of the
    // sign-in too, and the flow stays in SignIn until it has succeeded.
    hub->faults().failNext(Platform::CallKind::GetInventory, 1, "offline");
    startGame();
    ASSERT_TRUE(stepUntil([&] { return shown(ConnectionPrompt::kPanelName); }, 1200));
    frames(60);
    EXPECT_EQ(flowState(), "SignIn");
    ASSERT_TRUE(click(ConnectionPrompt::kRetryButtonName));
    ASSERT_TRUE(untilSignedIn(1200));
    EXPECT_FALSE(auth().isFirstTimePlay);
}

TEST_F(AuthManagerTest, APlayerWithoutANameIsShownTheNamePanelAgainWhateverElseIsSaved) {
    struct Case {
        const char* what;
        std::map<std::string, CloudValue> cloud;
        bool firstTime;
    };
    // An empty saved name counts as no name. The last row shows that asking for one leaves the
    // tutorial alone: a finished player still gets firstTime false after typing it.
    const std::vector<Case> cases = {
        {"terms accepted, no tutorial entry", {{"isAcceptedToS", "true"}}, true},
        {"an empty name saved", {{"isAcceptedToS", "true"}, {"displayName", ""}}, true},
        {"tutorial completed, no name",
         {{"isAcceptedToS", "true"}, {"tutorial", TextMap{{"progress", "Phase End"}, {"isCompleted", "true"}}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new data directory for each row, because the name typed in one row is stored on the
        // device and would keep the panel away in the next.
        auto previous = std::make_unique<TempDirectory>();
        std::swap(dataDir, previous);
        restartEngine();
        previous.reset();
        install();
        seedPlayer(c.cloud);
        startGame();
        ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kChooseNamePanel); }, 900));
        EXPECT_FALSE(shown(Scenes::kTOSPanel));
        EXPECT_FALSE(click(Scenes::kConfirmNameButton));  // nothing typed yet
        typeName("阿橘");
        ASSERT_TRUE(click(Scenes::kConfirmNameButton));
        ASSERT_TRUE(untilSignedIn());
        EXPECT_EQ(auth().isFirstTimePlay, c.firstTime);
        EXPECT_EQ(engine->preferences().GetString("displayName"), "阿橘");
        // On a map without the key, operator[] gives an empty text, so a name that never reached
        // the cloud fails the comparison here instead of throwing.
        EXPECT_EQ(cloudValues({"displayName"})["displayName"], "阿橘");
    }
}

TEST_F(AuthManagerTest, QuittingOnTheNamePanelShowsItAgainOnTheNextStart) {
    startGame();
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kAnonymousSignInButton); }));
    ASSERT_TRUE(click(Scenes::kAnonymousSignInButton));
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kTOSPanel); }));
    ASSERT_TRUE(click(Scenes::kAcceptToSButton));
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kChooseNamePanel); }));
    // The data directory stays, so the acceptance given just before is still there on the next
    // start. It must therefore be saved when the terms are accepted, not together with the name.
    restartEngine();  // the player quits here
    install();
    startGame();
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kChooseNamePanel); }, 900));
    EXPECT_FALSE(shown(Scenes::kTOSPanel));
    EXPECT_EQ(flowState(), "SignIn");
    // Fails only when an empty name has been stored. With no key at all HasKey is false and the
    // right side is not evaluated, so both a missing name and a real one pass.
    EXPECT_FALSE(engine->preferences().HasKey("displayName") && engine->preferences().GetString("displayName").empty());
}

TEST_F(AuthManagerTest, AReturningPlayerSentThroughTheSetUpHasTheirCatsAndGiftsLoaded) {
    // Seeds by hand because cats and gifts are needed besides the cloud entries. Order matters:
    // the core is initialised first, then a player signs in, and only then is there someone to
    // save for.
    ASSERT_TRUE(await(hub->core().initialize({"testers"})));
    ASSERT_TRUE(await(hub->auth().signInAnonymously()));
    ASSERT_TRUE(await(hub->cloudSave().save({{"displayName", "阿橘"}})));  // terms never accepted
    ASSERT_TRUE(await(hub->inventory().addItem(Vellum::kCatDefinitionId, "30",
                                               {{"experimentPoints", "40"},
                                                {"level", "7"},
                                                {"levelUpgradeRequiredAmount", "150"},
                                                {"starLevel", "3"},
                                                {"starFragments", "0"},
                                                {"starUpgradeRequiredAmount", "10"},
                                                {"friendshipLevel", "1"},
                                                {"friendshipPoints", "0"},
                                                {"attackPoints", "8"},
                                                {"isWeaponEquipped", "False"}})));
    ASSERT_TRUE(await(hub->inventory().addItem(Vellum::kGiftDefinitionId, "100", {{"count", "4"}})));
    // Passing false keeps the cached session: the game below reaches the terms panel without a tap
    // on a sign-in button, and as the same player.
    hub->auth().signOut(false);
    startGame();
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kTOSPanel); }, 900));
    ASSERT_TRUE(click(Scenes::kAcceptToSButton));
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kChooseNamePanel); }));
    typeName("阿橘");
    ASSERT_TRUE(click(Scenes::kConfirmNameButton));
    ASSERT_TRUE(untilSignedIn());
    // The test starts no load itself, so finding cat 30 right after the sign-in shows that the
    // path through terms and name loads the inventory before the flow goes on. Level 7 and star
    // level 3 are the saved numbers, read back from text.
    const CatModel* cat = CatDataManager::Instance().getAvailableCatByID(30);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->level, 7);
    EXPECT_EQ(cat->starLevel, 3);
    ASSERT_TRUE(GiftDataManager::Instance().isGiftExistedInInventory(100));
    EXPECT_EQ(GiftDataManager::Instance().getGiftDatabaseByID(100)->count, 4);
}

TEST_F(AuthManagerTest, AFailedAnonymousOrCachedSignInBringsTheButtonsBack) {
    // A tap on 訪客登入 that the service refuses.
    startGame();
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kAnonymousSignInButton); }));
    // One fault for two taps: the first is refused, and the second has to work without a restart.
    hub->faults().failNext(Platform::CallKind::SignIn, 1, "offline");
    ASSERT_TRUE(click(Scenes::kAnonymousSignInButton));
    ASSERT_TRUE(stepUntil([&] { return log->containsError("Anonymous sign-in failed: offline"); }));
    EXPECT_FALSE(shown(Scenes::kSignInLoadingIndicator));
    ASSERT_TRUE(click(Scenes::kAnonymousSignInButton));  // back and working
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kTOSPanel); }));

    // The next start's cached sign-in, refused: the buttons show instead.
    restartEngine();
    install();
    // The first half logged the same failure text; without clearing it, the check for that text
    // below would pass on the old line.
    log->clear();
    ASSERT_TRUE(await(hub->core().initialize({"testers"})));
    hub->faults().failNext(Platform::CallKind::SignIn, 1, "offline");
    startGame();
    ASSERT_TRUE(stepUntil([&] { return log->contains("Attempt to auto-login with cached user"); }));
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kAnonymousSignInButton); }));
    EXPECT_TRUE(log->containsError("Anonymous sign-in failed: offline"));
    EXPECT_FALSE(shown(Scenes::kSignInLoadingIndicator));
    // Being shown is not enough: click() returns false for a button that takes no taps, so this
    // also proves that the button was enabled again.
    EXPECT_TRUE(click(Scenes::kAnonymousSignInButton));
}

TEST_F(AuthManagerTest, TheSignInButtonsLookBusyWhileASignInRunsAndTheIndicatorEndsWithIt) {
    startGame();
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kAnonymousSignInButton); }));
    // Holds the answer back long enough for the checks after frames(2) to fall while the sign-in
    // is still running.
    hub->faults().setLatency(Platform::CallKind::SignIn, 20);
    ASSERT_TRUE(click(Scenes::kAnonymousSignInButton));
    frames(2);
    EXPECT_TRUE(shown(Scenes::kSignInLoadingIndicator));
    // One button was tapped but all three must refuse, or a second sign-in could start beside the
    // first.
    for (const char* name : {Scenes::kAnonymousSignInButton, Scenes::kGamesPlatformSignInButton,
                             Scenes::kSocialSignInButton}) {
        EXPECT_FALSE(click(name)) << name << " still takes taps";
    }
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kTOSPanel); }));
    EXPECT_FALSE(shown(Scenes::kSignInLoadingIndicator));
}

class SocialSignInTest : public AuthManagerFixture {};

TEST_F(SocialSignInTest, TheAccessTokenSignsInAndNeverReachesTheLog) {
    startGame();
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kSocialSignInButton); }));
    ASSERT_TRUE(click(Scenes::kSocialSignInButton));
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kTOSPanel); }));
    EXPECT_TRUE(hub->auth().isSignedIn());
    // Reads the real token from the data directory, so the search below looks for the very text
    // that was used.
    std::ifstream file(dataDir->path() / "social_token");
    const std::string token((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // An empty token has to stop the test here: find() reports an empty text at position 0 of any
    // line, and the loop would then blame every log line.
    ASSERT_FALSE(token.empty());
    for (const auto& line : log->lines()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
}

class CancelledSocialSignInTest : public AuthManagerFixture {
protected:
    // Starts from the game's own service settings and changes one switch, so that a cancelled
    // log-in is the only difference it makes to them.
    Platform::ServiceHubSettings hubSettings() override {
        Platform::ServiceHubSettings settings = GameServiceSettings();
        settings.socialLoginCancels = true;
        return settings;
    }
};

TEST_F(CancelledSocialSignInTest, ACancelledLogInHidesTheBusyIndicatorAndKeepsTheButtons) {
    startGame();
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kSocialSignInButton); }));
    ASSERT_TRUE(click(Scenes::kSocialSignInButton));
    ASSERT_TRUE(stepUntil([&] { return log->containsError("User cancelled login"); }));
    // A cancelled log-in must end the busy state just as a failed one does, and it leaves nobody
    // signed in.
    EXPECT_FALSE(shown(Scenes::kSignInLoadingIndicator));
    EXPECT_TRUE(shown(Scenes::kAnonymousSignInButton));
    EXPECT_FALSE(hub->auth().isSignedIn());
}

TEST_F(AuthManagerTest, GamesPlatformSignIn) {
    startGame();
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kGamesPlatformSignInButton); }));
    // A platform error: the buttons come back and the indicator goes.
    hub->faults().failNext(Platform::CallKind::PlatformSignIn, 1, "platform down");
    // The single fault is spent on this tap, so the same button pressed again further down goes
    // through.
    ASSERT_TRUE(click(Scenes::kGamesPlatformSignInButton));
    ASSERT_TRUE(stepUntil([&] { return log->contains("User signed in failed"); }));
    EXPECT_TRUE(log->containsError("Login error: Internal Error."));
    EXPECT_FALSE(shown(Scenes::kSignInLoadingIndicator));
    EXPECT_TRUE(shown(Scenes::kGamesPlatformSignInButton));

    // A success names the platform's user and goes on with this device's player.
    ASSERT_TRUE(click(Scenes::kGamesPlatformSignInButton));
    ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kTOSPanel); }));
    // The text stops at the colon, so the name the platform reports may vary without failing the
    // test.
    EXPECT_TRUE(log->contains("User signed in successfully: "));
    EXPECT_TRUE(hub->auth().isSignedIn());
}

}  // namespace
}  // namespace Vellum::Testing
