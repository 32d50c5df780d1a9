#include "App/GameSession.hpp"
#include "App/ScriptRunner.hpp"
#include "GameFlowSystem/BottomNavigator.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/Services/ServerProcess.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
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

// What is data and may stay Chinese in English: the player's own words (typed by the tours;
// "小貓" is what the name field kept of a refused name, and comes after the names holding it),
// the mail as the remote configuration carries it, and the Chinese language's own name.
std::vector<std::string> dataWords() {
    std::vector<std::string> words = {"貓奴阿明貓奴阿明貓奴阿明", "小貓咪",
                                      "每天都要摸摸貓咪，餵牠們吃小魚乾，陪牠們曬太陽，晚上一起睡覺。", "繁體中文",
                                      kLongMailTitle, kLongMailText, "小貓"};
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

// The stops' dumps (and, when VELLUM_SHOTS names a folder, their screenshots) go to one folder
// per language.
std::filesystem::path stopsDirectory(const std::filesystem::path& scratch, const std::string& locale) {
    const bool keep = std::getenv("VELLUM_SHOTS") != nullptr;
    const auto dir = (keep ? shotsDirectory(scratch) : scratch) / locale.substr(0, 5);
    std::filesystem::create_directories(dir);
    return dir;
}

// A tour script with its dumps and screenshots written into `outDir` (`dumps` gets the dumps'
// file names). The test reads the dumps; the screenshots are for a person looking (the note's
// pictures), taken only when VELLUM_SHOTS asks for them.
std::string tourScript(const std::string& scriptName, const std::filesystem::path& outDir, std::vector<std::string>& dumps) {
    const bool shots = std::getenv("VELLUM_SHOTS") != nullptr;
    std::istringstream lines(sceneScriptText(scriptName));
    const std::regex fileLine(R"(^(dump|screenshot) (\S+)$)");
    std::string script;
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, fileLine)) {
            if (match[1] == "screenshot" && !shots) continue;
            if (match[1] == "dump") dumps.push_back(match[2]);
            line = match[1].str() + " \"" + (outDir / match[2].str()).string() + "\"";
        }
        script += line + "\n";
    }
    return script;
}

// The tour of every screen and panel (tests/Scenes/scripts/language-tour.txt), played in Chinese and in
// English from a fresh start with the system's locale set: every visible text fits its box, and
// in English no text holds a Han character but the player's own words and the mail.
TEST(RunnerTour, EveryScreenFitsInBothLanguagesAndEnglishShowsNoChineseButData) {
    const auto words = dataWords();
    for (const char* locale : {"zh_TW.UTF-8", "en_US.UTF-8"}) {
        SCOPED_TRACE(locale);
        const bool english = std::string(locale).rfind("en", 0) == 0;
        resetGlobalState();
        Platform::Log::setStderrEnabled(false);
        TempDirectory dataDir;
        TempDirectory scratch;
        const auto outDir = stopsDirectory(scratch.path(), locale);
        writeLongMail(dataDir.path());
        std::vector<std::string> dumps;
        const std::string script = tourScript("language-tour.txt", outDir, dumps);
        ASSERT_GT(dumps.size(), 20u);
        std::string failure;
        const int status = playSceneScriptText(dataDir.path(), script, outDir, {}, failure, "2026-12-23T12:00:00", 7, {}, locale);
        Platform::Log::setStderrEnabled(true);
        ASSERT_EQ(status, 0) << failure;

        for (const auto& name : dumps) checkTexts(outDir / name, locale, english, words);
    }
}

// One game of the tour's own, kept going between scripts so the test can show what no play
// opens yet.
class TourGame {
public:
    TourGame(const std::filesystem::path& dataDir, const std::string& locale) : session_(options(dataDir, locale), true) {
        std::string error;
        presentation_ = Platform::installPresentation(session_.engine(), Platform::PresentationOptions{}, error);
        started_ = presentation_.input && session_.start();
        if (started_) runner_ = std::make_unique<App::ScriptRunner>(session_.engine());
    }
    bool started() const { return started_; }
    Platform::Engine& engine() { return session_.engine(); }
    // Plays `script`; the runner's failure, empty when it ran to its end.
    std::string play(const std::string& script) {
        if (!runner_) return "the game did not start";
        return runner_->runText(script) == 0 ? std::string() : runner_->failure();
    }

private:
    static App::AppOptions options(const std::filesystem::path& dataDir, const std::string& locale) {
        App::AppOptions options;
        options.headless = true;
        options.dataDirectory = dataDir.string();
        options.seed = 7;
        options.seedGiven = true;
        options.clock = "2026-12-23T12:00:00";
        options.locale = locale;
        return options;
    }
    App::GameSession session_;
    Platform::Presentation presentation_;
    std::unique_ptr<App::ScriptRunner> runner_;
    bool started_ = false;
};

// A stop of the tour made from the test: a moment's wait, the dump (and the screenshot).
std::string stopScript(const std::filesystem::path& outDir, const std::string& stop, std::vector<std::string>& dumps) {
    dumps.push_back(stop + ".json");
    std::string script = "wait 0.3\ndump \"" + (outDir / dumps.back()).string() + "\"\n";
    if (std::getenv("VELLUM_SHOTS")) script += "screenshot \"" + (outDir / (stop + ".png")).string() + "\"\n";
    return script;
}

// A loopback port nothing listens on (taken, then let go): every connection to it is refused.
int refusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) ::close(fd);
    return port;
}

// The panels beside the main tour, in both languages with the same assertions: the settings'
// own texts, the save file exported and imported, the sign-out question, a mail's reward and
// the toasts, the adventure ticket shortfall, the house ad with its skip warning and banner,
// the gem store's price panels and shortfalls, the summon reveal (language-tour-panels.txt,
// language-tour-import.txt); the session-recovery panel (the session file damaged), the
// connection panel (a server refusing connections); and what no play opens yet but the game
// builds: the turn table's result and confirmation notices, and the arena's placeholder.
TEST(RunnerTour, ThePanelsBesideTheTourFitInBothLanguagesAndEnglishShowsNoChineseButData) {
    const auto words = dataWords();
    for (const char* locale : {"zh_TW.UTF-8", "en_US.UTF-8"}) {
        SCOPED_TRACE(locale);
        const bool english = std::string(locale).rfind("en", 0) == 0;
        resetGlobalState();
        Platform::Log::setStderrEnabled(false);
        TempDirectory root;
        const auto dataDir = root.path() / "player";
        const auto outDir = stopsDirectory(root.path() / "stops", locale);
        std::vector<std::string> dumps;
        {
            TourGame game(dataDir, locale);
            ASSERT_TRUE(game.started());
            ASSERT_EQ(game.play(tourScript("language-tour-panels.txt", outDir, dumps)), "");
            ASSERT_EQ(game.play("wait-ready RewardConfirmButton 10\nclick RewardConfirmButton\nwait 0.5\n"
                                "click TurnTableButton\nwait-for TurnTablePanel 5\n"),
                      "");
            // The wheel does not spin yet, so its notices are shown by hand, one at a time.
            const std::pair<const char*, const char*> notices[] = {{"TurnTableSettlement1", "panels-23-turn-table-result"},
                                                                   {"TurnTableSettlement10", "panels-24-turn-table-ten-results"},
                                                                   {"TurnTableCheck", "panels-25-turn-table-confirm"},
                                                                   {"TurnTableCheckTicket", "panels-26-turn-table-ticket"},
                                                                   {"TurnTableCheckFailed", "panels-27-turn-table-short"}};
            for (const auto& [name, stop] : notices) {
                Platform::SceneObject* notice = game.engine().findIncludingInactive(name);
                ASSERT_NE(notice, nullptr) << name;
                notice->SetActive(true);
                ASSERT_EQ(game.play(stopScript(outDir, stop, dumps)), "");
                notice->SetActive(false);
            }
            // The arena is locked on the home screen: its placeholder, as the button would open it.
            ASSERT_EQ(game.play("click TurnTableCloseButton\nclick BackButton\nwait-for ArenaButton 30\nwait 1\n"), "");
            Platform::SceneObject* playScene = game.engine().find("PlayScene");
            ASSERT_NE(playScene, nullptr);
            playScene->getComponent<GameFlowSystem::BottomNavigator>()->SceneBranchTo("Arena");
            ASSERT_EQ(game.play("wait-for BackButton 30\nwait 3\n" + stopScript(outDir, "panels-28-arena", dumps)), "");
        }
        resetGlobalState();

        // The save file it exported, brought to the same device: the import's question.
        std::filesystem::create_directories(dataDir / "imports");
        for (const auto& entry : std::filesystem::directory_iterator(dataDir / "exports")) {
            std::filesystem::copy_file(entry.path(), dataDir / "imports" / entry.path().filename());
        }
        std::string failure;
        ASSERT_EQ(playSceneScriptText(dataDir, tourScript("language-tour-import.txt", outDir, dumps), outDir, {}, failure,
                                      "2026-12-23T12:00:00", 7, {}, locale),
                  0)
            << failure;
        resetGlobalState();

        // The session file damaged: the recovery panel.
        std::ofstream(dataDir / "session_token", std::ios::trunc) << "\x7f garbage";
        ASSERT_EQ(playSceneScriptText(dataDir, tourScript("language-tour-recover.txt", outDir, dumps), outDir, {}, failure,
                                      "2026-12-23T12:00:00", 7, {}, locale),
                  0)
            << failure;
        resetGlobalState();

        // A hosted server that cannot be reached: the connection panel.
        const int port = refusedPort();
        ASSERT_NE(port, 0);
        ASSERT_EQ(playSceneScriptText(root.path() / "offline", tourScript("language-tour-offline.txt", outDir, dumps), outDir,
                                      {}, failure, "2026-12-23T12:00:00", 7, "http://127.0.0.1:" + std::to_string(port), locale),
                  0)
            << failure;
        Platform::Log::setStderrEnabled(true);
        resetGlobalState();

        EXPECT_GT(dumps.size(), 25u);
        for (const auto& name : dumps) checkTexts(outDir / name, locale, english, words);
    }
}

// The hosted server's own panels in both languages, against a vellum-server of the test's own
// (language-tour-transfer.txt): the transfer code's panel, hint and refusal on the sign-in
// screen, and the code made on the settings screen.
TEST(RunnerTour, TheHostedServersTransferPanelsFitInBothLanguagesAndEnglishShowsNoChineseButData) {
    if (!Platform::Testing::serverBinaryBuilt()) GTEST_SKIP() << "this build has no vellum-server";
    const auto words = dataWords();
    TempDirectory root;
    Platform::Testing::ServerProcess server("sqlite:" + (root.path() / "server.db").string(), "", root.path());
    ASSERT_TRUE(server.running()) << server.problem();
    for (const char* locale : {"zh_TW.UTF-8", "en_US.UTF-8"}) {
        SCOPED_TRACE(locale);
        const bool english = std::string(locale).rfind("en", 0) == 0;
        resetGlobalState();
        Platform::Log::setStderrEnabled(false);
        const auto outDir = stopsDirectory(root.path() / "stops", locale);
        std::vector<std::string> dumps;
        std::string failure;
        const int status = playSceneScriptText(root.path() / locale, tourScript("language-tour-transfer.txt", outDir, dumps),
                                               outDir, {}, failure, "2026-12-23T12:00:00", 7, server.url(), locale);
        Platform::Log::setStderrEnabled(true);
        resetGlobalState();
        ASSERT_EQ(status, 0) << failure;
        for (const auto& name : dumps) checkTexts(outDir / name, locale, english, words);
        if (!english) continue;
        // The sign-out question offers what these services move a save with: a transfer code
        // (the settings' own button and the panel's offer), not a save file.
        int offers = 0;
        const auto signOut = readJsonFile(outDir / "transfer-07-sign-out.json");
        for (const auto& shown : signOut["texts"]) {
            offers += shown.value("text", "") == "Get a transfer code";
            EXPECT_NE(shown.value("text", ""), "Export save");
        }
        EXPECT_EQ(offers, 2);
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
