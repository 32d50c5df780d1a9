#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Vellum::Testing {
namespace {

// Whether `text` holds a Han character (the CJK ideograph blocks).
bool holdsHan(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::uint32_t code = byte;
        std::size_t length = 1;
        if (byte >= 0xF0 && i + 3 < text.size()) {
            code = ((byte & 0x07u) << 18) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 12) |
                   ((static_cast<unsigned char>(text[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(text[i + 3]) & 0x3Fu);
            length = 4;
        } else if (byte >= 0xE0 && i + 2 < text.size()) {
            code = ((byte & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                   (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            length = 3;
        } else if (byte >= 0xC0 && i + 1 < text.size()) {
            length = 2;
        }
        if ((code >= 0x4E00 && code <= 0x9FFF) || (code >= 0x3400 && code <= 0x4DBF) || (code >= 0xF900 && code <= 0xFAFF) ||
            (code >= 0x20000 && code <= 0x2FFFF)) {
            return true;
        }
        i += length;
    }
    return false;
}

// `text` with every occurrence of each of `words` taken out.
std::string without(std::string text, const std::vector<std::string>& words) {
    for (const auto& word : words) {
        for (std::size_t at; !word.empty() && (at = text.find(word)) != std::string::npos;) text.erase(at, word.size());
    }
    return text;
}

// What is data and may stay Chinese in English: the player's own words (typed by the tour),
// the mail as the remote configuration carries it, and the Chinese language's own name.
std::vector<std::string> dataWords() {
    std::vector<std::string> words = {"貓奴阿明貓奴阿明貓奴阿明", "小貓咪",
                                      "每天都要摸摸貓咪，餵牠們吃小魚乾，陪牠們曬太陽，晚上一起睡覺。", "繁體中文"};
    const auto config = readJsonFile(assetDir() / "RemoteConfig" / "remote_config.json");
    for (const auto& [key, value] : config.items()) {
        if (key.rfind("MAIL_", 0) != 0 || !value.is_object()) continue;
        for (const char* field : {"title", "content"}) {
            if (value.contains(field) && value[field].is_string()) words.push_back(value[field].get<std::string>());
        }
    }
    return words;
}

// Texts that are still known to break the rule, by stop and object name: each one is a fault
// left to mend (the closing note lists them); a new one fails the test.
const std::set<std::string> kKnownInEnglish = {};
const std::set<std::string> kKnownNotFitting = {};

// The tour of every screen and panel (tests/Scenes/scripts/language-tour.txt), played in Chinese and in
// English from a fresh start with the system's locale set: every visible text fits its box, and
// in English no text holds a Han character but the player's own words and the mail.
TEST(RunnerTour, EveryScreenFitsInBothLanguagesAndEnglishShowsNoChineseButData) {
    const std::string tour = sceneScriptText("language-tour.txt");
    ASSERT_FALSE(tour.empty());
    // The test reads the dumps; the screenshots are for a person looking (the note's pictures).
    std::string script;
    std::vector<std::string> dumps;
    std::istringstream lines(tour);
    const std::regex dumpLine(R"(^dump (\S+)$)");
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("screenshot ", 0) == 0) continue;
        std::smatch match;
        if (std::regex_match(line, match, dumpLine)) dumps.push_back(match[1]);
        script += line + "\n";
    }
    ASSERT_GT(dumps.size(), 20u);
    const auto words = dataWords();

    for (const char* locale : {"zh_TW.UTF-8", "en_US.UTF-8"}) {
        SCOPED_TRACE(locale);
        const bool english = std::string(locale).rfind("en", 0) == 0;
        resetGlobalState();
        Platform::Log::setStderrEnabled(false);
        TempDirectory dataDir;
        TempDirectory outDir;
        std::string failure;
        const int status = playSceneScriptText(dataDir.path(), script, outDir.path(), dumps, failure,
                                               "2026-12-23T12:00:00", 7, {}, locale);
        Platform::Log::setStderrEnabled(true);
        ASSERT_EQ(status, 0) << failure;

        for (const auto& name : dumps) {
            const auto dump = readJsonFile(outDir.path() / name);
            ASSERT_TRUE(dump.contains("texts")) << name;
            const std::string stop = name.substr(0, name.find('.'));
            EXPECT_FALSE(dump["texts"].empty()) << stop << " shows no text";
            for (const auto& shown : dump["texts"]) {
                const std::string object = shown.value("name", "");
                const std::string text = shown.value("text", "");
                const std::string where = stop + "|" + object;
                if (!shown.value("fits", true) && !kKnownNotFitting.count(where)) {
                    ADD_FAILURE() << locale << " " << where << ": \"" << text << "\" does not fit";
                }
                if (english && holdsHan(without(text, words)) && !kKnownInEnglish.count(where)) {
                    ADD_FAILURE() << where << ": \"" << text << "\" is Chinese in English";
                }
            }
        }
    }
}

}  // namespace
}  // namespace Vellum::Testing

namespace Vellum::Testing {
namespace {

bool shows(const nlohmann::json& dump, const std::string& wording) {
    for (const auto& shown : dump["texts"]) {
        if (shown.value("text", "") == wording) return true;
    }
    return false;
}

// A first start follows the system's locale; the sign-in screen's button switches the language
// at once, and the next start keeps the choice whatever the locale says.
TEST(RunnerTour, TheSignInScreenFollowsTheLocaleAndItsLanguageButtonsChoiceIsKept) {
    struct Case {
        const char* locale;
        const char* firstWording;
    };
    for (const Case c : {Case{"en_US.UTF-8", "Play as guest"}, Case{"zh_TW.UTF-8", "訪客登入"}, Case{"fr_FR.UTF-8", "訪客登入"}}) {
        SCOPED_TRACE(c.locale);
        resetGlobalState();
        Platform::Log::setStderrEnabled(false);
        TempDirectory dataDir;
        TempDirectory outDir;
        std::string failure;
        ASSERT_EQ(playSceneScript(dataDir.path(), "language.txt", outDir.path(), {"language-first.json", "language-chosen.json"},
                                  failure, {}, 7, {}, c.locale),
                  0)
            << failure;
        EXPECT_TRUE(shows(readJsonFile(outDir.path() / "language-first.json"), c.firstWording));
        const auto chosen = readJsonFile(outDir.path() / "language-chosen.json");
        EXPECT_TRUE(shows(chosen, "Play as guest"));
        EXPECT_FALSE(shows(chosen, "訪客登入"));

        // The next start, with a Chinese locale, keeps the English chosen.
        resetGlobalState();
        TempDirectory againDir;
        ASSERT_EQ(playSceneScript(dataDir.path(), "language.txt", againDir.path(), {"language-first.json", "language-chosen.json"},
                                  failure, {}, 7, {}, "zh_TW.UTF-8"),
                  0)
            << failure;
        Platform::Log::setStderrEnabled(true);
        EXPECT_TRUE(shows(readJsonFile(againDir.path() / "language-first.json"), "Play as guest"));
    }
}

}  // namespace
}  // namespace Vellum::Testing
