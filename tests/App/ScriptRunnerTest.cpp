/*
 * Tests the script language that drives the game, in two stages. App::parseScript splits text into
 * numbered lines of words and refuses a malformed script with an error that names the line.
 * App::ScriptRunner then plays the steps on an engine showing the Demo scene, returning 0 on
 * success and 1 on failure, with the reason in failure(). Scripts within one test share the engine
 * and the scene, so a later script starts from the state an earlier one left.
 */
#include "App/ScriptRunner.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/Render/Texture.hpp"
#include "Scenes/DemoScene.hpp"
#include "Support/EngineFixture.hpp"

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace Vellum::Platform;

namespace Vellum::Testing {
namespace {

TEST(ScriptParse, MalformedLinesNameTheirLineNumber) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\n\njump 3\n", "line 3: unknown verb 'jump'"},
        {"# a comment\nwait soon\n", "line 2: SECONDS must be a number"},
        {"click\n", "line 1: expected: click NAME"},
        {"type Field \"unterminated\n", "line 1: unterminated quoted text"},
        {"touch 1 2 pressed\n", "line 1: PHASE must be began"},
        {"frames -2\n", "line 1: N must be a whole number"},
        {"quit now\n", "line 1: expected: quit"},
        {"grant COOKIES\n", "line 1: expected: grant CURRENCY AMOUNT"},
        {"grant BISCUITS 5\n", "line 1: CURRENCY must be COOKIES"},
        {"grant GEMS 0\n", "line 1: AMOUNT must be a whole number from 1 to 2139999999"},
        {"grant GEMS 2140000000\n", "line 1: AMOUNT must be a whole number from 1 to 2139999999"},
        {"own-cat cat30\n", "line 1: ID must be a whole number"},
        {"own-gift 100 -1\n", "line 1: COUNT must be a whole number"},
        {"pause now\n", "line 1: expected: pause"},
        {"service-delay Charge 2\n", "line 1: KIND must name a kind of service call"},
        {"service-delay ApplyOperation -1\n", "line 1: SECONDS must be a number from 0 to 600"},
        // Numbers past what a script can mean are refused, not wrapped or clamped.
        {"frames 4294967297\n", "line 1: N must be a whole number from 0 to 1000000"},
        {"wait 1e308\n", "line 1: SECONDS must be a number of seconds from 0 to 86400"},
        {"wait -1\n", "line 1: SECONDS must be a number of seconds from 0 to 86400"},
        {"wait-for X 1e300\n", "line 1: TIMEOUT must be a number of seconds from 0 to 86400"},
        {"swipe 1 2 3 4 -1\n", "line 1: SECONDS must be a number of seconds from 0 to 86400"},
        {"touch 1e9 2 began\n", "line 1: X must be a number from -100000 to 100000"},
        {"type-from Field state.json code\n", "line 1: POINTER must be a JSON pointer"},
    };
    for (const Case& c : cases) {
        App::ParsedScript parsed = App::parseScript(c.script);
        EXPECT_FALSE(parsed.ok) << c.script;
        // rfind with position 0 matches at the very start or not at all, so this is a prefix test:
        // the error may go on after the expected words.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error;
    }
}

TEST(ScriptParse, QuotesCommentsAndBlankLines) {
    App::ParsedScript parsed = App::parseScript("  # only a comment\n\ntype Name \"小 貓 \\\"咪\\\"\"  # set the name\ntouch -5 10.5 began\n");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ASSERT_EQ(parsed.lines.size(), 2u);
    // The comment and the blank line yield no entry but still count, so the first kept line is
    // number 3.
    EXPECT_EQ(parsed.lines[0].number, 3);
    // Quoted text is one word with its spaces, \" inside it becomes a plain quote, and the comment
    // after it is dropped.
    EXPECT_EQ(parsed.lines[0].words, (std::vector<std::string>{"type", "Name", "小 貓 \"咪\""}));
    // A leading minus belongs to the number. Words stay text in the parsed line, even where the
    // parser has checked them as numbers.
    EXPECT_EQ(parsed.lines[1].words[1], "-5");
}

class ScriptRunnerTest : public EngineFixture {
protected:
    // The order matters: the presentation is installed first, then the scene is registered and
    // loaded, and last the runner is made on an engine that is ready to take input.
    void SetUp() override {
        EngineFixture::SetUp();
        std::string error;
        PresentationOptions screen;  // headless, on a smaller screen than the default
        screen.width = 360;
        screen.height = 640;
        presentation = installPresentation(*engine, screen, error);
        ASSERT_NE(presentation.render, nullptr) << error;
        Scenes::registerDemoScene(*engine);
        ASSERT_TRUE(engine->scenes().loadScene("Demo"));
        runnerPtr = std::make_unique<App::ScriptRunner>(*engine);
    }
    // The runner was built on a reference to the engine, so it is released before the base class
    // tears its own state down.
    void TearDown() override {
        runnerPtr.reset();
        EngineFixture::TearDown();
    }
    int run(const std::string& script) { return runnerPtr->runText(script); }
    Presentation presentation;
    std::unique_ptr<App::ScriptRunner> runnerPtr;
};

TEST_F(ScriptRunnerTest, PlaysTheDemoScene) {
    // Nothing here creates the shots folder, so the screenshot step has to make it.
    auto shot = dataDir->path() / "shots" / "demo.png";
    auto dump = dataDir->path() / "state.json";
    // Each action is followed by a wait for the log line it causes, so a lost input fails at its
    // own step. "clicked 2" needs both clicks to arrive. The wait-for after quit names an object
    // that isn't there and would fail the script if it ran; a result of 0 therefore shows that
    // quit stops the rest.
    std::string script = "wait-for DemoButton 1\n"
                         "click DemoButton\nclick DemoButton\n"
                         "wait-log \"Demo button clicked 2\" 1\n"
                         "type DemoNameField \"小貓\"\n"
                         "wait-log \"Demo name: 小貓\" 1\n"
                         "drag DemoCard DemoBasket 0.3\n"
                         "wait-log \"Demo card dropped\" 1\n"
                         "swipe 10 10 200 300 0.2\nhold DemoTitle 0.1\ntap DemoCard\ntouch 5 5 began\n"
                         "screenshot " + shot.string() + "\n"
                         "dump " + dump.string() + "\n"
                         "quit\nwait-for Nothing\n";
    ASSERT_EQ(run(script), 0) << runnerPtr->failure();
    EXPECT_TRUE(runnerPtr->quitRequested());
    SDL_Surface* picture = IMG_Load(shot.string().c_str());
    ASSERT_NE(picture, nullptr);
    // The picture has the size set in SetUp, 360 by 640, not the default screen's.
    EXPECT_EQ(picture->w, 360);
    EXPECT_EQ(picture->h, 640);
    SDL_FreeSurface(picture);
    std::ifstream in(dump);
    auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["scenes"], nlohmann::json::array({"Demo"}));
    auto objects = state["objects"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(objects.begin(), objects.end(), "DemoButton"), objects.end());
    // What the engine holds: every object (inactive ones too), and the screenshot's pictures.
    const auto& held = state["engine"];
    // The dump is the last step before quit, so the engine's live counts can still be compared
    // with the numbers in the file.
    EXPECT_EQ(held["objects"], engine->liveObjects().size());
    EXPECT_GT(held["components"].get<std::size_t>(), held["objects"].get<std::size_t>());
    EXPECT_EQ(held["listeners"], 0);
    EXPECT_EQ(held["routines"], engine->routines().liveCount());
    // Checked first because the equality below would also hold if both sides were 0.
    EXPECT_GT(held["textures"].get<std::size_t>(), 0u);
    EXPECT_EQ(held["textures"], Texture::liveCount());
    EXPECT_EQ(held["textureBytes"], Texture::liveBytes());
}

// A text one run dumped (a transfer code, a file's path) is typed by a later step or run.
TEST_F(ScriptRunnerTest, TypeFromTypesATextOfAnEarlierDump) {
    const auto earlier = dataDir->path() / "earlier.json";
    std::ofstream(earlier) << R"({"saveTransfer": {"transferCode": "小貓", "count": 3}, "list": [1]})";
    // The path is quoted so that a space in the temporary directory's name doesn't split it into
    // two words.
    const std::string file = "\"" + earlier.string() + "\"";
    ASSERT_EQ(run("type-from DemoNameField " + file + " /saveTransfer/transferCode\nwait-log \"Demo name: 小貓\" 1\n"), 0)
        << runnerPtr->failure();
    // Three ways to fail: a pointer to a missing key, a pointer to a value that isn't text (a
    // list), and a file that can't be read.
    const struct {
        std::string script;
        const char* error;
    } cases[] = {
        {"type-from DemoNameField " + file + " /saveTransfer/missing\n", "has nothing at /saveTransfer/missing"},
        {"type-from DemoNameField " + file + " /list\n", "/list in "},
        {"type-from DemoNameField /nowhere/none.json /a\n", "cannot read /nowhere/none.json"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.script), 1) << c.script;
        // The same runner is used again and again, so failure() has to describe the latest run and
        // not an earlier one.
        EXPECT_NE(runnerPtr->failure().find(c.error), std::string::npos) << runnerPtr->failure();
    }
}

TEST_F(ScriptRunnerTest, FailuresNameTheLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"frames 1\nwait-for Nobody 0.5\n", "line 2: no active object named \"Nobody\" within 0.5 seconds"},
        {"wait-log \"never said\" 0.1\n", "line 1: no log line with \"never said\""},
        {"click Missing\n", "line 1: no active object named \"Missing\""},
        {"type DemoButton x\n", "line 1: \"DemoButton\" is not an input field"},
        {"click \"Main Camera\"\n", "line 1: \"Main Camera\" is not a UI element"},
        // A press a player could not make: the card dragged onto the basket covers it.
        {"drag DemoCard DemoBasket 0.3\nclick DemoBasket\n", "line 2: DemoBasket cannot take the press: covered by \"DemoCard\""},
        {"tap DemoBasket\n", "line 1: DemoBasket cannot take the press: covered by \"DemoCard\""},
        {"wait-ready DemoBasket 0.2\n", "line 1: DemoBasket cannot take a press within 0.2 seconds: covered by \"DemoCard\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.script), 1) << c.script;
        EXPECT_EQ(runnerPtr->failure().rfind(c.error, 0), 0u) << runnerPtr->failure();
    }
    // A folder given as the script runs nothing and fails.
    App::ScriptRunner folderRunner(*engine);
    // A runner of its own, so the message read next can't be left over from the cases above.
    EXPECT_EQ(folderRunner.runFile(dataDir->path()), 1);
    EXPECT_NE(folderRunner.failure().find("is not a file"), std::string::npos) << folderRunner.failure();
}

}  // namespace
}  // namespace Vellum::Testing
