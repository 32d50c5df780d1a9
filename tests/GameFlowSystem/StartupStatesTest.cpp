/*
 * Runs the start-up states of the flow graph against a service hub and checks their order, their
 * timing and what the player sees when the services fail. The graph goes from ServicesInit through
 * DatabaseInit and LoadPackages to SignIn, moving on at each Finish trigger. The hub has to be
 * provided before makeGlobal starts the graph, because the entry state already initializes it.
 * Tests bring in faults, unreadable files or a dead server first, then step the engine until the
 * expected state or the connection panel appears.
 */
#include "FlowFixture.hpp"
#include "Framework/ConnectionPrompt.hpp"
#include "Platform/UI/Button.hpp"
#include "GameFlowSystem/StartupStates.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/Services/ServicesCore.hpp"
#include "Platform/Services/SocialSdk.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Vellum;

namespace {

// SignIn has neither behaviours nor transitions here, so a successful start-up comes to rest there
// and frameReaching can wait for it.
const char* kStartupGraph = R"({"parameters": {"Finish": "trigger"}, "entry": "ServicesInit", "states": [
  {"name": "ServicesInit", "behaviours": [{"class": "ServicesInit"}], "transitions": [{"to": "DatabaseInit", "when": {"Finish": true}}]},
  {"name": "DatabaseInit", "behaviours": [{"class": "DatabaseInit"}], "transitions": [{"to": "LoadPackages", "when": {"Finish": true}}]},
  {"name": "LoadPackages", "behaviours": [{"class": "LoadPackages"}], "transitions": [{"to": "SignIn", "when": {"Finish": true}}]},
  {"name": "SignIn"}]})";

class StartupStatesTest : public Testing::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        hub = &engine->provide(std::make_shared<Platform::ServiceHub>(dataDir->path(), engine->mainThread()));
        // Each frame waits for the hub's backend, so that the frame in which an answer arrives
        // does not depend on the speed of the machine. The lambda reads the hub member when it is
        // called, so a test that replaces the hub is followed without setting the barrier again.
        engine->setFrameBarrier([this] { hub->waitForBackend(); });
    }
    void TearDown() override {
        // The frame barrier goes through this pointer, so no frame may be stepped once it is
        // cleared.
        hub = nullptr;
        FlowFixture::TearDown();
    }
    // Steps until the graph is in `state`; returns the frame it got there.
    std::uint64_t frameReaching(const std::string& state) {
        // This is an EXPECT because the method returns a value, which ASSERT does not allow. After
        // a timeout the test therefore goes on, with the frame number reached by then.
        EXPECT_TRUE(stepUntil([&] { return graph().CurrentStateName() == state; }, 600)) << state;
        return engine->time().frameCount();
    }
    Platform::ServiceHub* hub = nullptr;
};

TEST_F(StartupStatesTest, TheThreeStatesRunInOrderWithTheirLogLines) {
    makeGlobal(kStartupGraph);
    frameReaching("SignIn");
    EXPECT_EQ(hub->core().state(), Platform::ServicesState::Initialized);
    EXPECT_EQ(hub->core().environmentName(), "testers");
    const auto lines = log->lines();
    auto indexOf = [&](const std::string& text) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    };
    const int services = indexOf("Initializing hosted services...");
    const int social = indexOf("Initializing social-network SDK...");
    const int database = indexOf("Initializing document database...");
    const int packages = indexOf("Checking for new packages...");
    // indexOf gives -1 for a missing line, which would pass as earlier than the rest, so the first
    // line is checked by itself. The others need no such check: each must lie after the one before
    // it.
    ASSERT_GE(services, 0);
    EXPECT_LT(services, social);
    EXPECT_LT(social, database);
    EXPECT_LT(database, packages);
    EXPECT_FALSE(log->containsError(""));
}

TEST_F(StartupStatesTest, ServicesInitFinishesTheFrameAfterTheSlowInitializationCompletes) {
    hub->faults().setLatency(Platform::CallKind::Initialize, 180);  // 3 seconds at 60 fps
    makeGlobal(kStartupGraph);
    frames();
    ASSERT_EQ(graph().CurrentStateName(), "ServicesInit");
    std::uint64_t completedAt = 0;
    // The limit of 400 frames ends the loop if the services never initialize. completedAt is the
    // frame count after the step in which completion was first seen.
    while (hub->core().state() != Platform::ServicesState::Initialized && engine->time().frameCount() < 400) {
        frames();
        completedAt = engine->time().frameCount();
    }
    EXPECT_GE(completedAt, 180u);
    // If completion was seen at frame 181, for example, DatabaseInit must be reached at frame 182
    // or 183.
    const auto left = frameReaching("DatabaseInit");
    // One frame's wait after completion, then the graph's next evaluation.
    EXPECT_GE(left, completedAt + 1);
    EXPECT_LE(left, completedAt + 2);
}

// The services try as often as is useful (the database waits out a lock, the remote backend
// sends again what got no answer): a start-up that failed asks the player at once.
TEST_F(StartupStatesTest, AFailingStartUpWaitsOnTheConnectionPanelAndIsNeverReportedAsDone) {
    // Just one call is made to fail. The panel must appear after that single failure, and the
    // player's retry then finds no fault left and succeeds.
    hub->faults().failNext(Platform::CallKind::Initialize, 1, "database is locked", Platform::ServiceErrorCode::Unavailable);
    makeGlobal(kStartupGraph);
    ASSERT_TRUE(stepUntil([&] { return engine->find(ConnectionPrompt::kPanelName) != nullptr; }, 900));
    EXPECT_EQ(log->count("Hosted services failed to initialize: database is locked"), 1u);
    EXPECT_FALSE(log->contains("Hosted services initialized."));
    // Two more seconds without a tap show that the state waits for the player and does not start
    // again by itself.
    frames(120);
    EXPECT_EQ(graph().CurrentStateName(), "ServicesInit");
    EXPECT_NE(hub->core().state(), Platform::ServicesState::Initialized);

    engine->find(ConnectionPrompt::kRetryButtonName)->getComponent<Platform::Button>()->onClick.Invoke();
    frameReaching("SignIn");
    EXPECT_EQ(hub->core().state(), Platform::ServicesState::Initialized);
    EXPECT_TRUE(log->contains("Hosted services initialized."));
}

TEST_F(StartupStatesTest, AnAlreadyInitializedSocialSdkOnlyRecordsAnActivation) {
    auto& social = hub->socialSdk();
    social.init([] {}, [](bool) {});
    frames(3);
    ASSERT_TRUE(social.isInitialized());
    // The first initialization may have counted an activation of its own, so the check is on the
    // difference.
    const int before = social.appActivations();
    makeGlobal(kStartupGraph);
    frameReaching("DatabaseInit");
    EXPECT_EQ(social.appActivations(), before + 1);
}

TEST_F(StartupStatesTest, LoadPackagesWaitsOneSecondOfGameTimeAndStopsWithTheClock) {
    makeGlobal(kStartupGraph);
    const auto entered = frameReaching("LoadPackages");
    // The clock stops right on entry, so almost the whole second is still to run when it starts
    // again.
    engine->time().setTimeScale(0);
    frames(120);
    EXPECT_EQ(graph().CurrentStateName(), "LoadPackages");
    engine->time().setTimeScale(1);
    const auto left = frameReaching("SignIn");
    // The 120 frames with the clock stopped do not count towards the wait, and one second is 60
    // frames. A state entered at frame 10 must be left between frames 190 and 193, the last three
    // being slack for the routine and the graph.
    EXPECT_GE(left - entered, 120u + 60u);
    EXPECT_LE(left - entered, 120u + 63u);
}

TEST_F(StartupStatesTest, HidingTheAppStopsGameTime) {
    // The argument says whether the app is visible: false sets the time scale to 0 and true brings
    // it back to 1.
    GameFlowSystem::ServicesInit::OnHideApp(false);
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
    GameFlowSystem::ServicesInit::OnHideApp(true);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
}

// A database the services cannot open keeps the player on a message that their save cannot
// be read, with the file untouched; once it can be opened, a tap goes on to the sign-in.
TEST_F(StartupStatesTest, ASaveThatCannotBeOpenedIsSaidOnScreenAndLeftAsItIs) {
    struct Case {
        const char* what;
        std::string content;
    };
    // The second content opens with the 16-byte header of an SQLite file, whose final null has to
    // be added by hand because a literal passed as a C string ends there. It looks like a database
    // at first and is unreadable only after the header.
    const Case cases[] = {
        {"not a database", "these are not the cats you are looking for\n"},
        {"a damaged database", std::string("SQLite format 3") + '\0' + std::string(4096, '\x7f')},
    };
    const auto db = dataDir->path() / "services.db";
    auto contentOf = [&] {
        std::ifstream in(db, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto panel = [&]() -> ConnectionPrompt* {
        auto* object = engine->findIncludingInactive(ConnectionPrompt::kPanelName);
        // A panel that exists but is switched off counts as no panel.
        return object && object->activeSelf() ? object->getComponent<ConnectionPrompt>() : nullptr;
    };
    // The file has to be there before makeGlobal starts the graph. The temporary stream closes at
    // the end of the statement, so the content is on disk by then.
    std::ofstream(db, std::ios::binary) << cases[0].content;
    makeGlobal(kStartupGraph);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases[0]) {
            // Each tap tries again, on whatever the file holds by then.
            std::ofstream(db, std::ios::binary | std::ios::trunc) << c.content;
            panel()->Retry();
        }
        ASSERT_TRUE(stepUntil([&] { return panel() != nullptr; }, 900));
        EXPECT_EQ(panel()->message(), ConnectionPrompt::kSaveUnreadableMessage);
        EXPECT_TRUE(log->containsError("Hosted services failed to initialize"));
        frames(120);
        EXPECT_EQ(graph().CurrentStateName(), "ServicesInit");
        EXPECT_EQ(hub->core().state(), Platform::ServicesState::Failed);
        // The comparison covers the whole file in binary, so a repair, a truncation or a new
        // header written by the services would fail it.
        EXPECT_EQ(contentOf(), c.content);
    }
    std::filesystem::remove(db);
    panel()->Retry();
    frameReaching("SignIn");
}

// A hosted server that does not answer is a connection problem, not a damaged save.
TEST_F(StartupStatesTest, AServerThatDoesNotAnswerAsksToCheckTheConnection) {
    Platform::ServiceHubSettings settings;
    settings.servicesUrl = "http://127.0.0.1:1";  // nothing listens on port 1
    // This replaces the hub from SetUp and so has to come before makeGlobal, while no state has
    // used the old one.
    hub = &engine->provide(std::make_shared<Platform::ServiceHub>(dataDir->path(), engine->mainThread(), settings));
    makeGlobal(kStartupGraph);
    ConnectionPrompt* prompt = nullptr;
    ASSERT_TRUE(stepUntil(
        [&] {
            auto* object = engine->findIncludingInactive(ConnectionPrompt::kPanelName);
            prompt = object && object->activeSelf() ? object->getComponent<ConnectionPrompt>() : nullptr;
            return prompt != nullptr;
        },
        900));
    EXPECT_EQ(prompt->message(), ConnectionPrompt::kMessage);
    EXPECT_EQ(hub->core().state(), Platform::ServicesState::Failed);
    EXPECT_EQ(graph().CurrentStateName(), "ServicesInit");
    // With a server address set, a failed start must not fall back to creating a local database.
    EXPECT_FALSE(std::filesystem::exists(dataDir->path() / "services.db"));
}

}  // namespace
