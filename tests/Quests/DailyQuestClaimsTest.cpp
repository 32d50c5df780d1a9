#include "QuestsFixture.hpp"

#include "Platform/Services/ServiceFaults.hpp"

#include <nlohmann/json.hpp>

namespace Vellum::Testing {
namespace {

// A day's claim is one operation: the reward and the day's record in the cloud store.
class DailyQuestClaimsTest : public QuestsFixture {
protected:
    static constexpr const char* kCookies = "COOKIES";

    static Platform::PlayerOperation cookies(std::int64_t amount) {
        Platform::PlayerOperation reward("a daily quest's cookies");
        reward.increment(kCookies, amount);
        return reward;
    }
    void writeFile(const std::string& text) {
        std::string error;
        ASSERT_TRUE(engine->files().writeText(DailyQuestManager::PlayerDailyQuestData, text, error)) << error;
    }
    nlohmann::json claimsRecord() {
        const auto values = cloudValues({DailyQuestManager::kClaimsKey});
        auto it = values.find(DailyQuestManager::kClaimsKey);
        return it == values.end() ? nlohmann::json() : nlohmann::json::parse(it->second, nullptr, false);
    }
};

TEST_F(DailyQuestClaimsTest, AClaimPaysAndRecordsTogetherOrNeither) {
    setClock(dayAt(2026, 50, 12));
    startManagers();
    post(QuestKeys::CatTickled, 5);
    const auto before = serviceBalance(kCookies);

    // Refused: nothing paid, nothing recorded, still claimable.
    hub->faults().failNext(Platform::CallKind::ApplyOperation, 1, "the economy is closed");
    auto refused = claim(0, cookies(10000));
    EXPECT_TRUE(refused.sent);
    EXPECT_FALSE(refused.paid);
    EXPECT_EQ(serviceBalance(kCookies), before);
    EXPECT_TRUE(claimsRecord().is_null());
    EXPECT_FALSE(quest(0).isCompleted);
    EXPECT_TRUE(daily().IsClaimable(0));

    // A change the service refuses (more cookies than a balance holds) refuses the record too.
    auto tooMuch = claim(0, cookies(std::int64_t{1} << 40));
    EXPECT_FALSE(tooMuch.paid);
    EXPECT_TRUE(claimsRecord().is_null());

    // A double tap: the second claim is not sent while the first is on its way.
    bool answered = false;
    ASSERT_TRUE(daily().Claim(0, cookies(10000), [&](bool paid) { answered = paid; }));
    EXPECT_TRUE(daily().IsClaiming(0));
    EXPECT_FALSE(daily().Claim(0, cookies(10000)));
    ASSERT_TRUE(stepUntil([&] { return answered; }));
    EXPECT_FALSE(claim(0, cookies(10000)).sent) << "claimed already";
    EXPECT_EQ(serviceBalance(kCookies), before + 10000);
    EXPECT_TRUE(quest(0).isCompleted);
    const auto record = claimsRecord();
    EXPECT_EQ(record["day"], engine->preferences().GetString(TimeCheck::kLastDateKey));
    EXPECT_EQ(record["claimed"], nlohmann::json::array({130}));
}

TEST_F(DailyQuestClaimsTest, TheCloudRecordDecidesTheClaimsAndAnOlderSaveIsReadFromItsFile) {
    // A save from before the record: today's file says 131 is claimed.
    setClock(dayAt(2026, 50, 12));
    engine->preferences().SetString(TimeCheck::kLastDateKey, "2026-02-19");
    engine->preferences().SetInt(TimeCheck::kLastDayKey, 50);
    engine->preferences().Save();
    writeFile(R"([{"id":130,"progress":5,"isCompleted":false},{"id":131,"progress":1,"isCompleted":true}])");
    startManagers();
    ASSERT_EQ(log->count("A new game day"), 0u);
    EXPECT_TRUE(quest(1).isCompleted) << "read once from the file";
    EXPECT_FALSE(claim(1).sent);
    ASSERT_TRUE(claim(0, cookies(10)).paid);
    EXPECT_EQ(claimsRecord()["claimed"], nlohmann::json::array({130, 131})) << "the next claim writes both";

    // The file says nothing is claimed (a file written before the claim, say): the record holds.
    writeFile(R"([{"id":130,"progress":5,"isCompleted":false},{"id":131,"progress":1,"isCompleted":false}])");
    restartGame();
    setClock(dayAt(2026, 50, 13));
    startManagers();
    EXPECT_TRUE(quest(0).isCompleted);
    EXPECT_TRUE(quest(1).isCompleted);
    EXPECT_FALSE(claim(0).sent);

    // The next game day, yesterday's record claims nothing.
    restartGame();
    setClock(dayAt(2026, 51, 5));
    startManagers();
    EXPECT_FALSE(quest(0).isCompleted);
    EXPECT_FALSE(quest(1).isCompleted);
    post(QuestKeys::CatTickled, 5);
    ASSERT_TRUE(claim(0).paid);
    EXPECT_EQ(claimsRecord()["day"], "2026-02-20");
    EXPECT_EQ(claimsRecord()["claimed"], nlohmann::json::array({130}));
}

}  // namespace
}  // namespace Vellum::Testing
