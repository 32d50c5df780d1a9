/*
 * Opens the privacy notice and the terms of service from a script and checks that each appears as
 * a panel with its own text, and that both are gone after closing. The dumps show what was on
 * screen, while the captured log shows that no web address was involved.
 */
#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vellum::Testing {
namespace {

bool listed(const nlohmann::json& objects, const char* name) {
    return std::find(objects.begin(), objects.end(), name) != objects.end();
}

// The first text with this name wins. With no match the result is empty, so the searches for a
// phrase in it fail as they should.
std::string textOf(const nlohmann::json& dump, const char* name) {
    for (const auto& text : dump["texts"]) {
        if (text["name"] == name) return text["text"];
    }
    return {};
}

// tests/Scenes/scripts/legal-texts.txt: both texts open in the game, nothing goes to a browser.
TEST(RunnerLegalTexts, ThePrivacyNoticeAndTheTermsAreShownInTheGame) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    std::string failure;
    Platform::LogCapture log;
    ASSERT_EQ(playSceneScript(dir.path() / "data", "legal-texts.txt", dir.path(),
                              {"legal-privacy.json", "legal-terms.json", "legal-closed.json", "legal-privacy.png",
                               "legal-terms.png"},
                              failure),
              0)
        << failure;
    const auto privacy = readJsonFile(dir.path() / "legal-privacy.json");
    const auto terms = readJsonFile(dir.path() / "legal-terms.json");
    EXPECT_TRUE(listed(privacy["objects"], "PrivacyPolicyPanel"));
    EXPECT_NE(textOf(privacy, "Body").find("廣告識別碼"), std::string::npos) << "it says no advertising identifiers";
    EXPECT_TRUE(listed(terms["objects"], "TermsOfServicePanel"));
    EXPECT_NE(textOf(terms, "Body").find("服務條款"), std::string::npos);
    const auto closed = readJsonFile(dir.path() / "legal-closed.json");
    // One dump after closing is enough to show that neither panel stayed open.
    EXPECT_FALSE(listed(closed["objects"], "PrivacyPolicyPanel"));
    EXPECT_FALSE(listed(closed["objects"], "TermsOfServicePanel"));
    // The whole run is covered, since the capture began before the script was played.
    EXPECT_EQ(log.count("vellum.example"), 0u);
    resetGlobalState();
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Testing
