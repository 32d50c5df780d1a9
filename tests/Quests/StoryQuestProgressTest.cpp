/*
 * Drives the story quests from event to saved record: posted events raise counts, counts and claim
 * marks go to the player's cloud record, and a claim pays gems. The fixture tests bring up a
 * QuestManager, wait for the shipped quests and then run loadProgress, because nothing is written
 * to the cloud before that read. Results are checked twice, in the manager's own quest list and in
 * the value stored under kProgressKey. The last test uses StoryQuestRecord alone, without an
 * engine.
 */
#include "Framework/NotificationCenter.hpp"
#include "Quests/QuestManager.hpp"
#include "Quests/StoryQuestRecord.hpp"
#include "Cats/EconomyFixture.hpp"

namespace Vellum::Testing {
namespace {

// A signed-in player with the story quests loaded from the shipped file and their saved
// progress read, as the sign-in leaves them.
class StoryQuestProgressTest : public EconomyFixture {
protected:
    // The two waits keep the order: the quests must be loaded before loadProgress can put saved
    // counts on them. It has to be called again after restartGame().
    QuestManager& start() {
        engine->createObject("Managers").addComponent<QuestManager>();
        auto& manager = QuestManager::Instance();
        EXPECT_TRUE(stepUntil([&] { return manager.Loaded(); }));
        auto handle = manager.StartRoutine(manager.loadProgress());
        EXPECT_TRUE(stepUntil([&] { return manager.ProgressLoaded(); }));
        return manager;
    }
    void post(const char* key, int times) {
        for (int i = 0; i < times; ++i) NotificationCenter::NotifyEvent(EventArgs(Events::QuestEvent, std::string(key)));
    }
    // The result refers into the manager's own list. An unknown id fails the test but still
    // returns a reference, so the fallback is static and outlives the call.
    const QuestModel& quest(std::int32_t id) {
        for (const auto& q : QuestManager::Instance().storyQuests) {
            if (q.id == id) return q;
        }
        ADD_FAILURE() << "no story quest " << id;
        static QuestModel none;
        return none;
    }
    // Empty both when no value is stored and when the stored text is not a record, so callers
    // assert it before reading.
    std::optional<StoryQuestRecord> savedRecord() {
        auto values = cloudValues({QuestManager::kProgressKey});
        auto it = values.find(QuestManager::kProgressKey);
        if (it == values.end()) return std::nullopt;
        return StoryQuestRecord::parse(it->second);
    }
};

TEST_F(StoryQuestProgressTest, TicklesAdvanceTheTickleQuestToItsTargetAndTheCountIsKeptAcrossARestart) {
    auto& manager = start();
    post("Cat Tickled", 4);
    EXPECT_EQ(quest(1).CurrentProgress, 4);
    EXPECT_EQ(quest(2).CurrentProgress, 0) << "a quest tracking another key does not move";
    // 4 + 10 would be 14; the count stops at the target of 10.
    post("Cat Tickled", 10);
    EXPECT_EQ(quest(1).CurrentProgress, 10) << "never past the target";
    EXPECT_TRUE(quest(1).isCompleted);
    EXPECT_TRUE(manager.IsClaimable(1));

    // Counts are saved after a delay, so the wait runs half a second past it.
    seconds(QuestManager::kSaveDelaySeconds + 0.5);
    auto saved = savedRecord();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->progress.at(1), 10);

    restartGame();
    start();
    EXPECT_EQ(quest(1).CurrentProgress, 10);
    EXPECT_TRUE(QuestManager::Instance().IsClaimable(1));
}

TEST_F(StoryQuestProgressTest, CountsMadeBeforeTheReadAreMergedWithTheSavedRecordNotWrittenOverIt) {
    StoryQuestRecord stored;
    stored.progress = {{1, 7}, {2, 3}};
    stored.claimed = {3};
    saveCloud(QuestManager::kProgressKey, stored.toJson());

    engine->createObject("Managers").addComponent<QuestManager>();
    auto& manager = QuestManager::Instance();
    ASSERT_TRUE(stepUntil([&] { return manager.Loaded(); }));
    post("Picked Loot", 5);  // counted on this device before the record was read
    // Long enough for a delayed save to have gone out, had one been allowed.
    seconds(QuestManager::kSaveDelaySeconds + 0.5);
    EXPECT_EQ(savedRecord(), stored) << "nothing written before the player's record is read";

    auto handle = manager.StartRoutine(manager.loadProgress());
    ASSERT_TRUE(stepUntil([&] { return manager.ProgressLoaded(); }));
    // Quest 1 was not counted here, so the saved 7 wins over 0. Quest 2 has 3 saved and 5 local
    // and becomes 5, not their sum of 8.
    EXPECT_EQ(quest(1).CurrentProgress, 7);
    EXPECT_EQ(quest(2).CurrentProgress, 5) << "the larger count of the two";
    EXPECT_TRUE(manager.IsClaimed(3));
    EXPECT_FALSE(manager.IsClaimable(3));
    post("Send Gift", 1);
    EXPECT_EQ(quest(3).CurrentProgress, 0) << "a claimed quest counts no more";
    // The save delay is not waited out here; the merged count is expected in the cloud within a
    // few frames of the read.
    frames(2);
    auto saved = savedRecord();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->progress.at(2), 5);
    EXPECT_EQ(saved->claimed, std::set<std::int32_t>{3});
}

TEST_F(StoryQuestProgressTest, AClaimPaysItsGemsWithItsMarkOnceAndARefusedOneNeither) {
    auto& manager = start();
    post("Cat Tickled", 10);
    const std::int64_t gemsBefore = serviceBalance("GEMS");

    // Refused: no gems, no mark, still claimable.
    hub->faults().failNext(Platform::CallKind::ApplyOperation, 1, "the services refused");
    int shown = 0;
    // True means only that the claim was sent. The callback reports payment, so it must stay
    // silent when the services refuse.
    EXPECT_TRUE(manager.ClaimStoryQuest(1, [&](const QuestModel&) { ++shown; }));
    // No frame has passed since the first call, so that claim is still unanswered.
    EXPECT_FALSE(manager.ClaimStoryQuest(1)) << "a claim on its way takes no second one";
    frames(2);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(serviceBalance("GEMS"), gemsBefore);
    EXPECT_FALSE(manager.IsClaimed(1));
    EXPECT_TRUE(manager.IsClaimable(1));

    EXPECT_TRUE(manager.ClaimStoryQuest(1, [&](const QuestModel& quest) {
        ++shown;
        EXPECT_EQ(quest.RewardList.at(0).rewardType, RewardType::special_story);
    }));
    frames(2);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(serviceBalance("GEMS"), gemsBefore + 20);
    EXPECT_TRUE(manager.IsClaimed(1));
    EXPECT_FALSE(manager.ClaimStoryQuest(1));
    auto saved = savedRecord();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->claimed.contains(1)) << "the mark went with the gems";

    // After the restart the mark can come only from the cloud record, and the unchanged balance
    // shows that nothing was paid twice.
    restartGame();
    auto& again = start();
    EXPECT_TRUE(again.IsClaimed(1));
    EXPECT_FALSE(again.ClaimStoryQuest(1));
    EXPECT_EQ(serviceBalance("GEMS"), gemsBefore + 20);
}

TEST(StoryQuestRecord, ReadsItsOwnFormAndRefusesWhatIsNotARecord) {
    StoryQuestRecord record;
    record.progress = {{1, 4}, {12, 30}};
    record.claimed = {12};
    EXPECT_EQ(StoryQuestRecord::parse(record.toJson()), record);

    // Bad entries are dropped one by one and the rest kept: "x" is no id, -1 is negative, and "6"
    // and "2" are text where a number is needed.
    auto lenient = StoryQuestRecord::parse(R"({"progress":{"1":2,"x":3,"4":-1,"5":"6"},"claimed":[1,"2"]})");
    ASSERT_TRUE(lenient);
    EXPECT_EQ(lenient->progress, (std::map<std::int32_t, std::int32_t>{{1, 2}}));
    EXPECT_EQ(lenient->claimed, std::set<std::int32_t>{1});

    // A wrong shape, unlike a bad entry, refuses the whole record: here progress is a list and
    // claimed is an object.
    for (const char* bad : {"", "[]", "not json", R"({"progress":[1]})", R"({"claimed":{}})"}) {
        EXPECT_FALSE(StoryQuestRecord::parse(bad)) << bad;
    }
}

}  // namespace
}  // namespace Vellum::Testing
