#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vellum::Testing {
namespace {

// A brand-new player's first session, played as a player plays it, one phase per script on
// the same data directory: each script ends (the game quits) at a phase's end and the next
// run resumes there.
class RunnerFirstSession : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobalState();
        Platform::Log::setStderrEnabled(false);
    }
    void TearDown() override {
        resetGlobalState();
        Platform::Log::setStderrEnabled(true);
    }
    void play(const char* script, const std::vector<std::string>& files) {
        std::string failure;
        ASSERT_EQ(playSceneScript(dir.path() / "data", script, dir.path(), files, failure), 0) << script << ": " << failure;
        resetGlobalState();
    }
    nlohmann::json read(const char* name) { return readJsonFile(dir.path() / name); }
    static bool ownsCat(const nlohmann::json& dump, int id) {
        for (const auto& cat : dump["ownedCats"]) {
            if (cat.is_object() ? cat.value("id", -1) == id : cat == id) return true;
        }
        return false;
    }
    TempDirectory dir;
};

TEST_F(RunnerFirstSession, ThePhasesPayOnceAndResumeWhereTheyEnded) {
    play("first-session-1.txt", {"fs-backstory.png", "fs-greeting.png", "fs-stone.png", "fs-tickle.png",
                                 "fs-fetch.png", "fs-reward1.png", "fs-phase1.json", "fs-phase1-end.json"});
    auto rewarded = read("fs-phase1.json");
    EXPECT_EQ(rewarded["tutorial"]["state"], "FetchCatThings");
    EXPECT_EQ(rewarded["currentCat"], "小滴");
    // Paid as the panel opens, and saved in the same moment.
    EXPECT_EQ(rewarded["tutorial"]["progress"], "Phase 1_2");
    auto phase1 = read("fs-phase1-end.json");
    EXPECT_EQ(phase1["tutorial"]["state"], "gotoMarket");
    const int cookiesAfterPhase1 = phase1["serviceBalances"]["COOKIES"].get<int>();
    EXPECT_GE(cookiesAfterPhase1, 1000);

    // The game starts again on the same directory: the market lesson, five puddings of 150
    // cookies into the box, the box to the cat, one adventure ticket.
    play("first-session-2.txt", {"fs-market-call.png", "fs-giftbox.png", "fs-reward2.png", "fs-phase2.json",
                                 "fs-phase2-end.json"});
    auto phase2 = read("fs-phase2-end.json");
    EXPECT_EQ(phase2["tutorial"]["state"], "gotoAdventure");
    EXPECT_EQ(phase2["tutorial"]["progress"], "Phase 2_3");
    EXPECT_EQ(phase2["serviceBalances"]["COOKIES"].get<int>(), cookiesAfterPhase1 - 5 * 150);
    EXPECT_EQ(phase2["serviceBalances"]["ADVENTURETICKETS"].get<int>(),
              phase1["serviceBalances"]["ADVENTURETICKETS"].get<int>() + 1);
    // The box reached the cat: five puddings of 16 experience each.
    EXPECT_EQ(phase2["packedGifts"], nlohmann::json::array());
    EXPECT_EQ(phase2["catExperience"].get<int>() - phase1["catExperience"].get<int>(), 5 * 16);

    // Again: the first adventure spends a ticket and finds 伊拉 (cat 30), with a yarn ball.
    play("first-session-3.txt", {"fs-adventure-call.png", "fs-run.png", "fs-reward3.png", "fs-unlocked.png",
                                 "fs-phase3-end.json"});
    auto phase3 = read("fs-phase3-end.json");
    EXPECT_EQ(phase3["tutorial"]["state"], "gotoCollection");
    EXPECT_EQ(phase3["tutorial"]["progress"], "Phase 3_4");
    EXPECT_TRUE(ownsCat(phase3, 30));
    EXPECT_EQ(phase3["serviceBalances"]["ADVENTURETICKETS"].get<int>(),
              phase2["serviceBalances"]["ADVENTURETICKETS"].get<int>() - 1);
    EXPECT_EQ(phase3["gifts"].value("100", 0), phase2["gifts"].value("100", 0) + 1);

    // And the last: 伊拉 summoned home from the collection, the final 10000 cookies and the gems.
    play("first-session-4.txt", {"fs-collection.png", "fs-catpage.png", "fs-end-speech.png", "fs-reward4.png",
                                 "fs-home-open.png", "fs-phase4.json", "fs-phase4-end.json"});
    auto done = read("fs-phase4-end.json");
    EXPECT_EQ(done["isFirstTimePlay"], false);
    EXPECT_EQ(done["tutorial"]["progress"], "Phase End");
    EXPECT_EQ(done["tutorial"]["isCompleted"], true);
    EXPECT_EQ(done["tutorial"]["isInTutorial"], false);
    EXPECT_EQ(done["currentCat"], "伊拉");
    EXPECT_TRUE(ownsCat(done, 30));
    EXPECT_EQ(done["serviceBalances"]["COOKIES"].get<int>(), phase3["serviceBalances"]["COOKIES"].get<int>() + 10000);
    // 500 gems, raised to a ten-draw's 600 in a month paid in gems; in a month paid in tickets,
    // the ten tickets of a ten-draw beside the 500 (RunnerSummonMonths plays both).
    const int gems = done["serviceBalances"]["GEMS"].get<int>() - phase3["serviceBalances"]["GEMS"].get<int>();
    const int tickets =
        done["serviceBalances"]["SUMMONTICKETS"].get<int>() - phase3["serviceBalances"]["SUMMONTICKETS"].get<int>();
    EXPECT_TRUE((gems == 600 && tickets == 0) || (gems == 500 && tickets == 10)) << gems << " gems, " << tickets << " tickets";
    const auto objects = done["objects"].get<std::vector<std::string>>();
    EXPECT_EQ(std::find(objects.begin(), objects.end(), "TeacherDialog"), objects.end());
}

// A tickle's tap that lands on an earlier tickle's drop catches it before the sweep lesson has
// begun: that pick-up still counts, so the two drops left finish the lesson (it used to wait
// for a third that was not there, and a player got out only by tickling again).
TEST_F(RunnerFirstSession, ADropCaughtWhileTicklingCountsForTheSweepLesson) {
    std::string script = sceneScriptText("first-session-1.txt");
    const std::string firstTickle = "tap \"Cat Renderer\"\nwait 0.5\n";
    const auto at = script.find(firstTickle);
    ASSERT_NE(at, std::string::npos);
    script.replace(at, firstTickle.size(), firstTickle + "wait 1\ntap LittleThing\nwait 0.5\ndump early-pickup.json\n");
    std::string failure;
    ASSERT_EQ(playSceneScriptText(dir.path() / "data", script, dir.path(),
                                  {"fs-backstory.png", "fs-greeting.png", "fs-stone.png", "fs-tickle.png", "early-pickup.json",
                                   "fs-fetch.png", "fs-reward1.png", "fs-phase1.json", "fs-phase1-end.json"},
                                  failure),
              0)
        << failure;
    auto early = read("early-pickup.json");
    EXPECT_EQ(early["tutorial"]["state"], "TickleCat");
    EXPECT_EQ(early["loot"].size(), 0u) << "the tap caught the first drop";
    EXPECT_EQ(read("fs-phase1.json")["tutorial"]["progress"], "Phase 1_2");
    EXPECT_EQ(read("fs-phase1-end.json")["tutorial"]["state"], "gotoMarket");
}

// The market lesson quit with three gifts in the box: resumed, it counts them (3/5) and a
// player who buys the last two finishes it. The gift list's paying entries refuse a press
// meanwhile.
TEST_F(RunnerFirstSession, TheMarketLessonResumesCountingWhatTheBoxHolds) {
    play("first-session-1.txt", {"fs-backstory.png", "fs-greeting.png", "fs-stone.png", "fs-tickle.png",
                                 "fs-fetch.png", "fs-reward1.png", "fs-phase1.json", "fs-phase1-end.json"});
    play("market-lesson-quit.txt", {"market-intro.png", "market-count0.png", "market-count3.png", "market-three.json"});
    auto three = read("market-three.json");
    EXPECT_EQ(three["tutorial"]["bubble"], "禮物箱內的禮物：(3/5)");
    EXPECT_EQ(three["packedGifts"].size(), 3u);

    play("market-lesson-resume.txt", {"market-resumed.png", "market-resumed.json", "market-count5.png", "market-full.json",
                                      "market-given.json", "market-back.png", "market-end.json"});
    auto resumed = read("market-resumed.json");
    EXPECT_EQ(resumed["tutorial"]["state"], "BuyTheGift");
    EXPECT_EQ(resumed["tutorial"]["bubble"], "禮物箱內的禮物：(3/5)");
    EXPECT_EQ(read("market-full.json")["tutorial"]["bubble"], "禮物箱內的禮物：(5/5)");
    auto given = read("market-given.json");
    EXPECT_EQ(given["tutorial"]["progress"], "Phase 2_3");
    EXPECT_EQ(given["packedGifts"].size(), 0u);
    EXPECT_EQ(read("market-end.json")["tutorial"]["state"], "gotoAdventure");
}

// Under the lesson only the bonus purchase fills the box: an entry that would be bought is
// locked, and a click on it fails as a player's press would.
TEST_F(RunnerFirstSession, TheMarketLessonLocksTheListsPayingEntries) {
    play("first-session-1.txt", {"fs-backstory.png", "fs-greeting.png", "fs-stone.png", "fs-tickle.png",
                                 "fs-fetch.png", "fs-reward1.png", "fs-phase1.json", "fs-phase1-end.json"});
    std::string script = sceneScriptText("market-lesson-quit.txt");
    const auto quit = script.rfind("quit");
    ASSERT_NE(quit, std::string::npos);
    script.replace(quit, 4, "click GiftEntry101\nquit");
    std::string failure;
    EXPECT_EQ(playSceneScriptText(dir.path() / "data", script, dir.path(),
                                  {"market-intro.png", "market-count0.png", "market-count3.png", "market-three.json"}, failure),
              1);
    EXPECT_NE(failure.find("GiftEntry101 cannot take the press: disabled"), std::string::npos) << failure;
    EXPECT_EQ(read("market-three.json")["packedGifts"].size(), 3u);
}

}  // namespace
}  // namespace Vellum::Testing
