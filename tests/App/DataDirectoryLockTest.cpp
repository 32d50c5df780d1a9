/*
 * Tests the lock that keeps two games from using one data directory. The first test takes, refuses
 * and frees the lock directly, and the second starts the application on a directory that is
 * already held and checks its exit status, its message and the files left behind. The lock lasts
 * as long as the object returned by acquire() is kept.
 */
#include "App/Application.hpp"
#include "Platform/DataDirectoryLock.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Vellum::Testing {
namespace {

std::vector<std::string> filesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
}

TEST(DataDirectoryLock, ADirectoryIsHeldByOneOwnerAtATime) {
    TempDirectory dir;
    std::string error;
    auto first = Platform::DataDirectoryLock::acquire(dir.path(), error);
    ASSERT_NE(first, nullptr) << error;
    auto second = Platform::DataDirectoryLock::acquire(dir.path(), error);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(error.find("is in use by another Vellum"), std::string::npos) << error;
    // Destroying the owner frees the directory, so the next acquire() succeeds although the lock
    // was refused a moment ago.
    first.reset();  // the first game ended
    auto third = Platform::DataDirectoryLock::acquire(dir.path(), error);
    EXPECT_NE(third, nullptr) << error;
}

TEST(DataDirectoryLock, ASecondGameOnTheSameDirectoryExitsWithStatus1BeforeTouchingAFile) {
    TempDirectory dir;
    std::string error;
    // Kept until the end of the test, because letting it go would allow the application below to
    // start.
    auto running = Platform::DataDirectoryLock::acquire(dir.path(), error);
    ASSERT_NE(running, nullptr) << error;
    const std::string dataDir = dir.path().string();
    std::vector<std::string> words = {"vellum", "--headless", "--frames", "5", "--data-dir", dataDir};
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so words must stay alive and unchanged while
    // argv is in use.
    for (auto& w : words) argv.push_back(w.data());
    testing::internal::CaptureStderr();
    const int status = App::runApplication(static_cast<int>(argv.size()), argv.data());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("Vellum is already running"), std::string::npos) << said;
    // The lock file comes from the acquire() above. Any other name would mean that the second game
    // had written something before it gave up.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"vellum.lock"});
}

}  // namespace
}  // namespace Vellum::Testing
