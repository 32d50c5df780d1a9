#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <filesystem>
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

// A long mail the tour's remote configuration adds to the shipped ones (a data directory's
// remote_config.json replaces the keys it names).
const char* const kLongMailTitle = "春季慶典開跑！喵喵世界的櫻花季限定活動與好禮大放送";
const char* const kLongMailText =
    "親愛的喵友：春天來了，櫻花村的櫻花全都開了！從今天起到月底，每天登入都可以領取限定禮物，"
    "陪喵喵玩耍、撿掉落物、送禮物都會累積慶典點數，點數可以在市集兌換櫻花圍巾、櫻花蝴蝶結和稀有的喵布丁。"
    "探險地圖也會出現只在春天現身的喵喵，記得每天帶著探索券出門看看。祝你和喵喵們有個美好的春天！";

void writeLongMail(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    const auto shipped = readJsonFile(assetDir() / "RemoteConfig" / "remote_config.json");
    nlohmann::json config;
    auto list = shipped["MAIL_ALL"]["mailList"];
    list.push_back(90);
    config["MAIL_ALL"] = {{"mailList", list}};
    config["MAIL_90"] = {{"title", kLongMailTitle},
                         {"content", kLongMailText},
                         {"createdAt", "2026-12-01T00:00:00"},
                         {"endAt", "2099-12-31T23:59:59"}};
    std::ofstream(dataDir / "remote_config.json") << config.dump();
}

// What is data and may stay Chinese in English: the player's own words (typed by the tour),
// the mail as the remote configuration carries it, and the Chinese language's own name.
std::vector<std::string> dataWords() {
    std::vector<std::string> words = {"貓奴阿明貓奴阿明貓奴阿明", "小貓咪",
                                      "每天都要摸摸貓咪，餵牠們吃小魚乾，陪牠們曬太陽，晚上一起睡覺。", "繁體中文",
                                      kLongMailTitle, kLongMailText};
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

// Every text of a dump fits, and in English holds no Han character but `words` (data).
void checkTexts(const std::filesystem::path& file, const std::string& locale, bool english,
                const std::vector<std::string>& words) {
    const auto dump = readJsonFile(file);
    const std::string name = file.filename().string();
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
        writeLongMail(dataDir.path());
        std::string failure;
        const int status = playSceneScriptText(dataDir.path(), script, outDir.path(), dumps, failure,
                                               "2026-12-23T12:00:00", 7, {}, locale);
        Platform::Log::setStderrEnabled(true);
        ASSERT_EQ(status, 0) << failure;

        for (const auto& name : dumps) checkTexts(outDir.path() / name, locale, english, words);
    }
}

// The first session's lessons, the teacher's dialogs among them, in both languages: each of
// its four scripts (one data directory, each phase resuming the last) is dumped wherever it
// takes a picture, and every text there fits; in English none is Chinese but the player's name.
TEST(RunnerTour, TheFirstSessionsLessonsFitAndSpeakEnglish) {
    const std::regex shotLine(R"(^screenshot (\S+)\.png$)");
    const auto words = dataWords();
    for (const char* locale : {"zh_TW.UTF-8", "en_US.UTF-8"}) {
        SCOPED_TRACE(locale);
        const bool english = std::string(locale).rfind("en", 0) == 0;
        TempDirectory dataDir;
        for (const char* phase : {"first-session-1.txt", "first-session-2.txt", "first-session-3.txt", "first-session-4.txt"}) {
            SCOPED_TRACE(phase);
            const std::string lesson = sceneScriptText(phase);
            ASSERT_FALSE(lesson.empty());
            std::string script;
            std::vector<std::string> dumps;
            std::istringstream lines(lesson);
            for (std::string line; std::getline(lines, line);) {
                std::smatch match;
                if (std::regex_match(line, match, shotLine)) {
                    dumps.push_back(match[1].str() + "-texts.json");
                    line = "dump " + dumps.back();
                } else if (line.rfind("dump ", 0) == 0) {
                    continue;  // the lesson's own state dumps are its own test's
                }
                script += line + "\n";
            }
            ASSERT_FALSE(dumps.empty());
            resetGlobalState();
            Platform::Log::setStderrEnabled(false);
            TempDirectory outDir;
            std::string failure;
            const int status = playSceneScriptText(dataDir.path(), script, outDir.path(), dumps, failure, {}, 7, {}, locale);
            Platform::Log::setStderrEnabled(true);
            ASSERT_EQ(status, 0) << failure;
            for (const auto& name : dumps) checkTexts(outDir.path() / name, locale, english, words);
        }
        resetGlobalState();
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
