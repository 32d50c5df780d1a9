#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

namespace Vellum::Testing {
namespace {

// tests/Scenes/scripts/claim-dots.txt: the quest dots come with a finished daily quest and go
// with its claim; the mailbox's dot shows for the listed mail until the mailbox is opened and,
// for a mail that gives something, until it is claimed.
TEST(RunnerClaimDots, EachDotShowsWhileItsClaimIsPossibleAndGoesOnceClaimed) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    std::string failure;
    ASSERT_EQ(playSceneScript(dir.path() / "data", "claim-dots.txt", dir.path(),
                              {"dots-start.json", "dots-earned.json", "dots-claimed.json", "dots-mail-read.json", "dots-mail-claimed.json",
                               "dots-start.png", "dots-earned.png", "dots-quest-window.png", "dots-mail-read.png"},
                              failure, "2026-12-22T12:00:00"),
              0)
        << failure;
    const auto dots = [&](const char* file) { return readJsonFile(dir.path() / file)["dots"]; };
    const auto start = readJsonFile(dir.path() / "dots-start.json");
    ASSERT_FALSE(start["mail"].empty()) << "the shipped mailbox lists a mail";
    EXPECT_EQ(start["dots"], nlohmann::json::array({"MailboxButtonDot"}));
    EXPECT_EQ(dots("dots-earned.json"), nlohmann::json::array({"QuestButtonDot", "DailyQuestTabDot", "MailboxButtonDot"}));
    EXPECT_EQ(dots("dots-claimed.json"), nlohmann::json::array({"MailboxButtonDot"}));
    EXPECT_EQ(dots("dots-mail-read.json"), nlohmann::json::array({"MailboxButtonDot"})) << "its tickets wait";
    EXPECT_EQ(dots("dots-mail-claimed.json"), nlohmann::json::array());
    resetGlobalState();
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Testing
