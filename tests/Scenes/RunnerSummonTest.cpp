#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace Vellum::Testing {
namespace {

// Unlike a parse with exceptions turned off, this one throws on a missing or malformed asset, so
// the test fails at the point of reading.
nlohmann::json readAsset(const char* path) {
    std::ifstream in(assetDir() / path);
    return nlohmann::json::parse(in);
}

// Catalogue ids by name, from a catalogue asset's list of records.
std::map<std::string, int> idsByName(const nlohmann::json& records) {
    std::map<std::string, int> ids;
    // dump() turns a numeric id into text, so 30 becomes "30" and then the int 30. An id stored as
    // a string would keep its quotes and make stoi throw. If two records share a name, the later
    // one wins.
    for (const auto& record : records) ids[record["name"].get<std::string>()] = std::stoi(record["id"].dump());
    return ids;
}

bool listed(const nlohmann::json& objects, const char* name) {
    for (const auto& object : objects) {
        if (object == name) return true;
    }
    return false;
}

// tests/Scenes/scripts/summon.txt: a December ten-draw paid to the last ticket, then one short.
TEST(RunnerSummon, ATenDrawChargesExactlyItsPriceGrantsWhatItShowsAndOneShortChargesNothing) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    std::string failure;
    ASSERT_EQ(playSceneScript(dir.path() / "data", "summon.txt", dir.path(),
                              {"summon-before.json", "summon-revealing.json", "summon-revealed.json",
                               "summon-after.json", "summon-short.json", "summon-screen.png", "summon-odds.png",
                               "summon-reveal-stone.png", "summon-reveal-turning.png", "summon-reveal-all.png", "summon-rewards.png",
                               "summon-short.png"},
                              failure),
              0)
        << failure;

    // The script stands on 23 December: the table's December entry sets the price.
    const nlohmann::json table = readAsset("Resources_moved/召喚/gacha_database.json");
    nlohmann::json december;
    for (const auto& entry : table["data"]) {
        for (const auto& month : entry["availableMonths"]) {
            if (month == 12 && december.is_null()) december = entry;
        }
    }
    ASSERT_FALSE(december.is_null());
    const std::string currency = december["costType"] == "gem" ? "GEMS" : "SUMMONTICKETS";
    const int tenDraws = 10 * december["baseCost"].get<int>();

    auto before = readJsonFile(dir.path() / "summon-before.json");
    auto after = readJsonFile(dir.path() / "summon-after.json");
    auto shortOfOne = readJsonFile(dir.path() / "summon-short.json");
    EXPECT_EQ(before["screen"], "Gacha");
    EXPECT_EQ(before["serviceBalances"][currency], tenDraws);
    EXPECT_EQ(before["featured"]["chances"].size(), 3u);

    const auto& rewards = after["rewards"];
    EXPECT_TRUE(rewards.size() == 10 || rewards.size() == 11) << rewards.dump();

    // The reveal comes first, over the screen, with the panel still closed; the tap turns
    // every card at once, and the panel then shows the same rewards.
    const auto revealing = readJsonFile(dir.path() / "summon-revealing.json");
    const auto revealed = readJsonFile(dir.path() / "summon-revealed.json");
    EXPECT_TRUE(listed(revealing["objects"], "SummonReveal"));
    EXPECT_FALSE(listed(revealing["objects"], "RewardPanel"));
    EXPECT_NE(revealing["summonReveal"]["phase"], "idle");
    EXPECT_EQ(revealing["summonReveal"]["cards"].get<std::size_t>(), rewards.size());
    EXPECT_EQ(revealed["summonReveal"]["phase"], "shown");
    EXPECT_EQ(revealed["summonReveal"]["turned"].get<std::size_t>(), rewards.size());
    EXPECT_FALSE(listed(revealed["objects"], "RewardPanel"));
    // Its sounds: the stone first, then a flip for each ordinary card turned and the rare sound
    // for a rare one (the tap plays it once for the rare cards it turns).
    const auto& sounds = revealed["summonReveal"]["sounds"];
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), "StoneSummon");
    for (std::size_t i = 1; i < sounds.size(); ++i) {
        EXPECT_TRUE(sounds[i] == "CardFlip" || sounds[i] == "RareReveal") << sounds.dump();
    }
    ASSERT_GT(revealed["summonReveal"]["rare"].get<int>(), 0) << "the seeded ten-draw holds a rare card";
    EXPECT_TRUE(listed(sounds, "RareReveal")) << sounds.dump();
    EXPECT_EQ(after["serviceBalances"][currency], 0);
    EXPECT_EQ(after["gachaCount"], 10);

    const auto cats = idsByName(readAsset("Resources_moved/Rigging_Animations/Cats/cats_database.json")["collections"]);
    const auto gifts = idsByName(readAsset("Resources_moved/禮物/gift_database.json")["data"]);
    std::map<std::string, int> giftsWon;
    for (const auto& reward : rewards) {
        const std::string name = reward["name"];
        if (reward["type"] == "cat") {
            ASSERT_TRUE(cats.count(name)) << name;
            bool owned = false;
            for (const auto& id : after["ownedCats"]) owned = owned || id == cats.at(name);
            EXPECT_TRUE(owned) << name;
        } else if (reward["type"] == "item") {
            ASSERT_TRUE(gifts.count(name)) << name;
            giftsWon[std::to_string(gifts.at(name))] += reward["count"].get<int>();
        }
    }
    for (const auto& [id, count] : giftsWon) EXPECT_EQ(after["gifts"][id], count) << "gift " << id;

    // One short of the next ten-draw: the month's shortfall panel, and nothing charged.
    EXPECT_TRUE(listed(shortOfOne["objects"], currency == "GEMS" ? "GemInsufficientPanel" : "SummonTicketInsufficientPanel"));
    EXPECT_FALSE(listed(shortOfOne["objects"], "RewardPanel"));
    EXPECT_EQ(shortOfOne["serviceBalances"][currency], tenDraws - 1);
    EXPECT_EQ(shortOfOne["serviceBalances"]["GEMS"], after["serviceBalances"]["GEMS"]);
    EXPECT_EQ(shortOfOne["serviceBalances"]["SUMMONTICKETS"].get<int>(), currency == "GEMS" ? after["serviceBalances"]["SUMMONTICKETS"].get<int>() : tenDraws - 1);
    EXPECT_EQ(shortOfOne["gachaCount"], 10);
    resetGlobalState();
    Platform::Log::setStderrEnabled(true);
}

// tests/Scenes/scripts/summon-delayed.txt: the ten-draw's operation is answered 2 s late and the
// player leaves at once; the answer is taken all the same, and the panel waits for the screen.
TEST(RunnerSummon, ATenDrawAnsweredAfterThePlayerLeftIsGrantedAndShownOnReturn) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    std::string failure;
    Platform::LogCapture log;
    ASSERT_EQ(playSceneScript(dir.path() / "data", "summon-delayed.txt", dir.path(),
                              {"summon-delayed-before.json", "summon-delayed-leaving.json", "summon-delayed-home.json",
                               "summon-delayed-back.json", "summon-delayed-rewards.png"},
                              failure),
              0)
        << failure;
    const auto before = readJsonFile(dir.path() / "summon-delayed-before.json");
    const auto leaving = readJsonFile(dir.path() / "summon-delayed-leaving.json");
    const auto home = readJsonFile(dir.path() / "summon-delayed-home.json");
    const auto back = readJsonFile(dir.path() / "summon-delayed-back.json");
    const int tickets = before["serviceBalances"]["SUMMONTICKETS"].get<int>();
    ASSERT_GE(tickets, 10);
    EXPECT_EQ(leaving["screen"], "GamePlay");
    EXPECT_GE(leaving["pendingCalls"].get<int>(), 1) << "the operation is still on its way";
    EXPECT_EQ(leaving["balances"]["SUMMONTICKETS"], tickets - 10) << "the spend in flight shows at once";

    // On the home screen: the tickets spent and the rewards held, no panel there.
    EXPECT_EQ(home["serviceBalances"]["SUMMONTICKETS"], tickets - 10);
    int giftsBefore = 0, giftsHome = 0;
    for (const auto& [id, count] : before["gifts"].items()) giftsBefore += count.get<int>();
    for (const auto& [id, count] : home["gifts"].items()) giftsHome += count.get<int>();
    EXPECT_TRUE(giftsHome > giftsBefore || home["ownedCats"].size() > before["ownedCats"].size() ||
                home["serviceBalances"]["COOKIES"] != before["serviceBalances"]["COOKIES"] ||
                home["serviceBalances"]["GEMS"] != before["serviceBalances"]["GEMS"])
        << home.dump();
    EXPECT_TRUE(home["rewards"].empty() || home["rewards"].is_null()) << home["rewards"].dump();
    EXPECT_TRUE(log.contains("shown when it opens again"));

    // Back on the summon screen the reward panel shows what was granted.
    const auto& cards = back["rewards"];
    EXPECT_TRUE(cards.size() == 10 || cards.size() == 11) << cards.dump();
    EXPECT_EQ(back["serviceBalances"]["SUMMONTICKETS"], tickets - 10);
    EXPECT_FALSE(log.containsError("refused"));
    resetGlobalState();
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Testing
