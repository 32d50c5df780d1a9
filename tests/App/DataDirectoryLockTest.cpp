/*
 * Checks that a data directory has one owner at a time, held through the file vellum.lock. The
 * lock is tried directly through DataDirectoryLock::acquire and then through App::runApplication,
 * which has to turn a refused lock into exit status 1 and a message on stderr. A refusal comes in
 * two kinds that must not be confused: another game holds the lock, or something other than a
 * regular file sits at its name.
 */
#include "App/Application.hpp"
#include "Platform/DataDirectoryLock.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Vellum::Testing {
namespace {

// directory_iterator gives entries in no specified order, so a comparison with more than one
// expected name would need sorting first.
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
    // Both owners live in this one process, so the lock has to refuse a second holder inside a
    // process too, not just between processes.
    auto second = Platform::DataDirectoryLock::acquire(dir.path(), error);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(error.find("is in use by another Vellum"), std::string::npos) << error;
    first.reset();  // the first game ended
    auto third = Platform::DataDirectoryLock::acquire(dir.path(), error);
    EXPECT_NE(third, nullptr) << error;
}

TEST(DataDirectoryLock, ASecondGameOnTheSameDirectoryExitsWithStatus1BeforeTouchingAFile) {
    TempDirectory dir;
    std::string error;
    auto running = Platform::DataDirectoryLock::acquire(dir.path(), error);
    ASSERT_NE(running, nullptr) << error;
    const std::string dataDir = dir.path().string();
    std::vector<std::string> words = {"vellum", "--headless", "--frames", "5", "--data-dir", dataDir};
    std::vector<char*> argv;
    // argv points into the strings of words, so words must stay alive and unchanged until
    // runApplication returns.
    for (auto& w : words) argv.push_back(w.data());
    testing::internal::CaptureStderr();
    const int status = App::runApplication(static_cast<int>(argv.size()), argv.data());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("Vellum is already running"), std::string::npos) << said;
    // The exact list matters: a log, a database or a preferences file written before the lock was
    // refused would appear here beside vellum.lock.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"vellum.lock"});
}

// Only a lock another game holds says "already running"; anything else at the lock's name is
// an error naming the file, and a dangling symbolic link creates nothing at its target.
TEST(DataDirectoryLock, SomethingElseAtTheLocksNameIsAnErrorNamingItNotAnotherGame) {
    struct Case {
        const char* what;
        // Puts the obstacle at the lock's path. The target is used by the symbolic link case
        // alone; the other two ignore it.
        std::function<void(const std::filesystem::path& lock, const std::filesystem::path& target)> plant;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"a directory", [](const auto& lock, const auto&) { std::filesystem::create_directory(lock); }, "is a directory"},
        {"a dangling symbolic link", [](const auto& lock, const auto& target) { std::filesystem::create_symlink(target, lock); },
         "is a symbolic link"},
        {"a pipe", [](const auto& lock, const auto&) { ::mkfifo(lock.c_str(), 0600); }, "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory dir;
        TempDirectory elsewhere;
        const auto lock = dir.path() / "vellum.lock";
        const auto target = elsewhere.path() / "created-through-the-link";
        c.plant(lock, target);
        std::string error;
        // Starts as true so that the check for false proves acquire wrote to it. False means the
        // failure isn't another game holding the lock.
        bool held = true;
        EXPECT_EQ(Platform::DataDirectoryLock::acquire(dir.path(), error, &held), nullptr);
        EXPECT_FALSE(held);
        EXPECT_NE(error.find(lock.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        // Opening the dangling link with permission to create would make a file at its target, in
        // a directory the game doesn't own.
        EXPECT_FALSE(std::filesystem::exists(target));

        // The same obstacle again, now met by the whole application: the message must give the
        // lock's path and must not blame a running game.
        const std::string dataDir = dir.path().string();
        std::vector<std::string> words = {"vellum", "--headless", "--frames", "5", "--data-dir", dataDir};
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        testing::internal::CaptureStderr();
        const int status = App::runApplication(static_cast<int>(argv.size()), argv.data());
        const std::string stderrText = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(stderrText.find("already running"), std::string::npos) << stderrText;
        EXPECT_NE(stderrText.find("Vellum cannot use its data directory: " + lock.string()), std::string::npos)
            << stderrText;
    }
}

}  // namespace
}  // namespace Vellum::Testing
