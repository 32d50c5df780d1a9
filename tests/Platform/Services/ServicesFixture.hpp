#pragma once

#include "Platform/Log.hpp"
#include "Platform/MainThreadQueue.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/Services/ServicesCore.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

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

// One hub over a data directory that can be reopened, as a restart of the game would.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setStderrEnabled(false); }
    void TearDown() override {
        hub.reset();
        queue.drain();
        Log::setStderrEnabled(true);
    }

    ServiceHub& open(ServiceHubSettings settings = {}) {
        hub.reset();
        queue.drain();
        settings.syncEveryCommit = false;
        if (settings.economy.currencyIds.empty()) settings.economy = testEconomy();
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
    MainThreadQueue queue;
    std::unique_ptr<ServiceHub> hub;
};

}  // namespace Vellum::Platform::Testing
