#pragma once

#include "Platform/Log.hpp"
#include "Platform/MainThreadQueue.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/Services/ServicesCore.hpp"
#include "ServerProcess.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace Vellum::Platform::Testing {

using TempDir = Vellum::Testing::TempDirectory;

// The economy these tests configure (a game names its own; these are sample identifiers).
inline constexpr const char* kCatDefinitionId = "AVAILABLECAT";
inline constexpr const char* kGiftDefinitionId = "AVAILABLEGIFT";
inline EconomyDefinitions testEconomy() {
    return {{"COOKIES", "GEMS", "ADVENTURETICKETS", "SUMMONTICKETS", "GENERALFRAGMENTS"},
            {kCatDefinitionId, kGiftDefinitionId}};
}

// Drains the queue once per "frame" until the task completes (or half a minute has passed);
// returns the number of frames.
template <class Task>
int await(MainThreadQueue& queue, const Task& task) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int frames = 0;
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
        queue.drain();
        ++frames;
        if (!task.IsCompleted()) std::this_thread::yield();
    }
    EXPECT_TRUE(task.IsCompleted()) << "the task did not complete within 30 seconds";
    return frames;
}

// The backends the services tests run on: the embedded one in the data directory, and
// vellum-server on PostgreSQL (a server of its own per test, on a fresh schema).
enum class Backend { Embedded, Server };

inline void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::Embedded ? "Embedded" : "Server");
}

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Embedded ? "Embedded" : "Server";
}

// One hub over a data directory that can be reopened, as a restart of the game would.
// Embedded unless a test says otherwise (useServer).
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setStderrEnabled(false); }
    void TearDown() override {
        hub.reset();
        queue.drain();
        server.reset();
        Log::setStderrEnabled(true);
    }

    // Starts a vellum-server on a fresh schema; the hubs opened from now on talk to it.
    // Skips the test when no PostgreSQL cluster is given.
    void useServer(std::vector<std::string> serverArguments = {}) {
        if (!serverBinaryBuilt()) GTEST_SKIP() << "this build has no vellum-server";
        const auto store = testPostgresUrl();
        if (!store) {
            GTEST_SKIP() << "the vellum-server cases need VELLUM_TEST_POSTGRES (a PostgreSQL connection URL; "
                            "scripts/test starts a cluster and sets it)";
        }
        schema = freshSchemaName();
        serverArguments_ = std::move(serverArguments);
        restartServer();
    }

    // Starts the server again on the same schema and port (after a crash or a deploy).
    void restartServer() {
        const int port = server ? server->port() : 0;
        server.reset();
        server = std::make_unique<ServerProcess>(*testPostgresUrl(), schema, serverDir.path(), port, serverArguments_);
        ASSERT_TRUE(server->running()) << server->problem();
        servicesUrl = server->url();
    }

    bool remote() const { return !servicesUrl.empty(); }

    ServiceHub& open(ServiceHubSettings settings = {}) {
        hub.reset();
        queue.drain();
        settings.syncEveryCommit = false;
        if (settings.economy.currencyIds.empty()) settings.economy = testEconomy();
        if (settings.servicesUrl.empty()) settings.servicesUrl = servicesUrl;
        hub = std::make_unique<ServiceHub>(dir.path(), queue, std::move(settings));
        return *hub;
    }

    void initialize() {
        auto task = hub->core().initialize({"testers"});
        await(queue, task);
        ASSERT_TRUE(task.succeeded()) << task.errorMessage();
    }

    std::string signInAnonymously() {
        auto task = hub->auth().signInAnonymously();
        await(queue, task);
        EXPECT_TRUE(task.succeeded()) << task.errorMessage();
        return hub->auth().playerId();
    }

    // Opens, initialises and signs in (the cached player when there is one).
    std::string start(ServiceHubSettings settings = {}) {
        open(std::move(settings));
        initialize();
        return signInAnonymously();
    }

    template <class Task>
    void run(const Task& task) {
        await(queue, task);
    }

    TempDir dir;
    TempDir serverDir;
    MainThreadQueue queue;
    std::unique_ptr<ServiceHub> hub;
    std::unique_ptr<ServerProcess> server;
    std::string schema;
    std::string servicesUrl;  // empty: the embedded backend

private:
    std::vector<std::string> serverArguments_;
};

// A case that runs on both backends: TEST_P(Fixture, ...) with
// INSTANTIATE_TEST_SUITE_P(Backends, Fixture, bothBackends(), backendName).
template <class Base = ServicesTest>
class OnBothBackends : public Base, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        Base::SetUp();
        if (GetParam() == Backend::Server) this->useServer();
    }
};

inline auto bothBackends() { return ::testing::Values(Backend::Embedded, Backend::Server); }

}  // namespace Vellum::Platform::Testing
