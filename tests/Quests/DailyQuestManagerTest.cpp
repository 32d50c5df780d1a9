/*
 * Checks when a game day begins and what the daily quests do with it. Two table tests call
 * TimeCheck::IsNewGameDay directly; the others start the managers on a set clock, let frames or
 * seconds pass and then read the stored day, the ticket balance, the log and the saved quest file.
 * The clock, any stored day and any prepared file have to be in place before the managers start,
 * because starting may refresh or load at once. The last test checks that each built-in quest has
 * a title row.
 */
#include "QuestsFixture.hpp"

#include "Cats/FriendshipManager.hpp"
#include "Framework/Localization.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Quests/QuestTitles.hpp"

#include <nlohmann/json.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Vellum::Testing {
namespace {

using Platform::LocalDateTime;

// With only a day of the year stored, the distance over a year's end depends on the length of the
// old year. From 365 to 1 January 2027 is one day, so 02:00 is too early; to 1 January 2025 it is
// two, because 2024 had 366 days.
TEST(GameDayRule, ANewDayBeginsAtFourOrAfterTwoDays) {
    struct Case {
        // Day of the year of the last refresh, counted from 1, or -1 when there has been none.
        int last;
        LocalDateTime now;
        bool refresh;
        const char* why;
    };
    auto at = [](int year, int month, int day, int hour, int minute = 0) {
        return LocalDateTime{year, month, day, hour, minute, 0};
    };
    // In 2026 day 100 is 10 April, so 11 April is one day on and needs 04:00, while 12 April is
    // two days on and refreshes at any hour. The last row is false because the year is not stored:
    // 100 against 100 looks like the same day.
    const Case cases[] = {
        {-1, at(2026, 4, 11, 2), true, "never refreshed: at any hour"},
        {101, at(2026, 4, 11, 23), false, "same day"},
        {100, at(2026, 4, 11, 3, 59), false, "the next day before 04:00"},
        {100, at(2026, 4, 11, 4), true, "the next day at 04:00"},
        {100, at(2026, 4, 12, 1), true, "two days later, at night"},
        {365, at(2027, 1, 1, 2), false, "new year's night after a 365-day year"},
        {365, at(2027, 1, 1, 5), true, "new year's morning after a 365-day year"},
        {366, at(2025, 1, 1, 5), true, "new year's morning after a leap year"},
        {365, at(2025, 1, 1, 5), true, "365 of a leap year is two days before 1 January"},
        {100, at(2027, 4, 10, 12), false, "the same day of the year, a year on"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeCheck::IsNewGameDay(c.last, c.now), c.refresh) << c.why;
}

// With a whole date the year counts too, so the same day a year on refreshes here though it does
// not in the table above. 25 December 2025 is day 359 and the stored 23 December 2026 is day 357;
// comparing days of the year alone would take that step back for two days forward.
TEST(GameDayRule, WholeDatesDecideAndAClockSetBackNeverRefreshes) {
    struct Case {
        LocalDateTime last;
        LocalDateTime now;
        bool refresh;
        const char* why;
    };
    auto at = [](int year, int month, int day, int hour) { return LocalDateTime{year, month, day, hour, 0, 0}; };
    const Case cases[] = {
        {at(2026, 12, 23, 5), at(2026, 12, 23, 23), false, "same day"},
        {at(2026, 12, 23, 5), at(2026, 12, 24, 3), false, "the next night"},
        {at(2026, 12, 23, 5), at(2026, 12, 24, 4), true, "the next day at 04:00"},
        {at(2026, 12, 31, 5), at(2027, 1, 1, 4), true, "over the new year"},
        {at(2026, 12, 23, 5), at(2026, 12, 22, 10), false, "the clock set back a day"},
        {at(2026, 12, 23, 5), at(2025, 12, 25, 10), false, "the clock set back a year, to a later day of the year"},
        {at(2026, 4, 10, 12), at(2027, 4, 10, 12), true, "the same day of the year, a year on"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeCheck::IsNewGameDay(c.last, c.now), c.refresh) << c.why;
}

class DailyQuestManagerTest : public QuestsFixture {};

TEST_F(DailyQuestManagerTest, AClockMovedBackADayAndForwardAgainGivesNoSecondRefresh) {
    setClock(dayAt(2026, 101, 10));
    const auto before = serviceBalance(kTickets);
    startManagers();
    frames(2);
    EXPECT_EQ(engine->preferences().GetString(TimeCheck::kLastDateKey), "2026-04-11");
    EXPECT_EQ(serviceBalance(kTickets), before + 1);

    // The stored day must stay 101 while the clock shows 100. Were it moved back, the return to
    // 101 at 11:00 would be one day on and past 04:00, and would pay a second ticket.
    setClock(dayAt(2026, 100, 10));
    seconds(6);
    setClock(dayAt(2026, 101, 11));
    seconds(6);
    EXPECT_EQ(lastDay(), 101);
    EXPECT_EQ(serviceBalance(kTickets), before + 1);
    // Counts refreshes apart from tickets, so a second refresh that paid nothing would also show.
    EXPECT_EQ(log->count("A new game day"), 1u);

    // An older save kept only the day of the year: it is read once, then the date is kept too.
    engine->preferences().DeleteKey(TimeCheck::kLastDateKey);
    // The stored day of the year is still 101, so 102 at 09:00 is one day on and past 04:00.
    setClock(dayAt(2026, 102, 9));
    seconds(6);
    EXPECT_EQ(engine->preferences().GetString(TimeCheck::kLastDateKey), "2026-04-12");
    EXPECT_EQ(serviceBalance(kTickets), before + 2);
}

TEST_F(DailyQuestManagerTest, EveryNewDayRefreshesOnceWithOneTicketWhoeverNoticesIt) {
    // No stored day: the first start refreshes at once, whatever the hour.
    setClock(dayAt(2026, 100, 1, 30));
    // Read before the managers start, because the start itself pays the first ticket.
    const auto before = serviceBalance(kTickets);
    startManagers();
    frames(2);
    EXPECT_EQ(lastDay(), 100);
    EXPECT_EQ(serviceBalance(kTickets), before + 1);
    EXPECT_EQ(log->count("A new game day"), 1u);

    // The next day before 04:00: both checks run, neither refreshes.
    setClock(dayAt(2026, 101, 3, 59));
    // Day 101 is one day after the stored 100, so the hour decides, and 03:59 is a minute short.
    seconds(12);
    EXPECT_EQ(lastDay(), 100);
    EXPECT_EQ(serviceBalance(kTickets), before + 1);

    // 04:00: within one check interval exactly one refresh and one ticket.
    setClock(dayAt(2026, 101, 4, 0));
    seconds(6);
    EXPECT_EQ(lastDay(), 101);
    // The extra seconds give later checks the chance to refresh again; the balance and the log
    // must still show one more of each.
    seconds(12);
    EXPECT_EQ(serviceBalance(kTickets), before + 2);
    EXPECT_EQ(log->count("A new game day"), 2u);

    // Two days on, at 01:00: a refresh at once, and none more at 04:00 that day.
    setClock(dayAt(2026, 103, 1, 0));
    // 103 is two days after 101, so the hour does not matter. At 04:30 the stored day is already
    // 103, and the distance is zero.
    seconds(6);
    EXPECT_EQ(lastDay(), 103);
    setClock(dayAt(2026, 103, 4, 30));
    seconds(12);
    EXPECT_EQ(serviceBalance(kTickets), before + 3);

    // On resuming from a pause the check runs at once.
    setClock(dayAt(2026, 104, 9, 0));
    // Only single frames pass here, not the six seconds waited above, so the refresh has to come
    // from the resume.
    engine->setApplicationPaused(true);
    frames(1);
    engine->setApplicationPaused(false);
    frames(1);
    EXPECT_EQ(lastDay(), 104);
    // The stored day is checked first; two more frames let the ticket reach the balance.
    frames(2);
    EXPECT_EQ(serviceBalance(kTickets), before + 4);
}

TEST_F(DailyQuestManagerTest, NothingIsCheckedOrStoredWhileNobodyIsSignedIn) {
    // Read while a player is still signed in. The anonymous sign-in below has to lead back to the
    // same balance for before + 1 to hold.
    const auto before = serviceBalance(kTickets);
    hub->auth().signOut();
    setClock(dayAt(2026, 200, 10));
    startManagers();
    seconds(12);
    // With no day stored, a check would refresh at any hour, so -1 after twelve seconds shows that
    // the missing player held it back.
    EXPECT_EQ(lastDay(), -1);
    EXPECT_FALSE(log->contains("A new game day"));

    await(hub->auth().signInAnonymously());
    frames(3);  // the first frame with a player checks at once
    EXPECT_EQ(lastDay(), 200);
    EXPECT_EQ(serviceBalance(kTickets), before + 1);
}

TEST_F(DailyQuestManagerTest, ARefusedTicketIsLoggedAndTheDayStillStartsOver) {
    setClock(dayAt(2026, 60, 9));
    const auto before = serviceBalance(kTickets);
    // Set before the start, which is what asks for the ticket. Day 60 is stored despite the
    // refusal, so by the day rule a later check that day does not refresh again.
    hub->faults().failNext(Platform::CallKind::IncrementBalance, 1, "the economy is down");
    startManagers();
    frames(2);
    EXPECT_EQ(lastDay(), 60);
    EXPECT_TRUE(log->containsError("Daily adventure ticket was refused: the economy is down"));
    EXPECT_EQ(serviceBalance(kTickets), before);
    for (const auto& q : daily().DailyQuestList()) EXPECT_EQ(q.CurrentProgress, 0);
}

TEST_F(DailyQuestManagerTest, QuestEventsAdvanceUpToTheTargetAndSaveEachTime) {
    setClock(dayAt(2026, 50, 12));
    startManagers();
    // Created after the start, so it counts only the updates caused by the posts below.
    EventRecorder updates(Events::DailyQuestUpdate);

    // One post more than the target of 5: progress stops at 5, yet the sixth post still sends an
    // update and writes a log line.
    post(QuestKeys::CatTickled, 6);
    EXPECT_EQ(quest(0).CurrentProgress, 5);
    EXPECT_EQ(updates.count(), 6u);
    EXPECT_EQ(log->count("Update Quest! Quest Data: Cat Tickled"), 6u);
    EXPECT_EQ(savedFile(), R"([{"id":130,"progress":5,"isCompleted":false},{"id":131,"progress":0,"isCompleted":false},)"
                           R"({"id":132,"progress":0,"isCompleted":false},{"id":133,"progress":0,"isCompleted":false},)"
                           R"({"id":134,"progress":0,"isCompleted":false},{"id":135,"progress":0,"isCompleted":false},)"
                           R"({"id":136,"progress":0,"isCompleted":false},{"id":137,"progress":0,"isCompleted":false}])");

    // Keys no daily quest tracks, and payloads that are no text, change and write nothing.
    const std::string file = savedFile();
    // The last key differs from the tracked "Cat Tickled" only in its capitals, so matching is
    // exact.
    for (const char* key : {QuestKeys::CatWakeUp, QuestKeys::GiftSent, QuestKeys::BuyBounsGift, "cat tickled"}) post(key);
    NotificationCenter::NotifyEvent(EventArgs(Events::QuestEvent, std::int32_t{3}));
    NotificationCenter::NotifyEvent(Events::QuestEvent);
    EXPECT_EQ(updates.count(), 6u);
    EXPECT_EQ(savedFile(), file);
    for (const auto& q : daily().DailyQuestList()) {
        if (q.id != 130) {
            EXPECT_EQ(q.CurrentProgress, 0) << q.id;
        }
    }

    // Eight claims' worth of "DailyCompelat" stop at 7/7.
    post(QuestKeys::DailyCompelat, 8);
    EXPECT_EQ(quest(7).CurrentProgress, 7);
}

TEST_F(DailyQuestManagerTest, ARestartOnTheSameDayRestoresProgressAndClaims) {
    setClock(dayAt(2026, 50, 12));
    startManagers();
    post(QuestKeys::CatTickled, 5);
    post(QuestKeys::PickedLoot, 3);
    ASSERT_TRUE(claim(0).paid);

    restartGame();
    // Set again after the restart and before the managers start, so that day 50 is found stored
    // and the file is loaded instead of started over.
    setClock(dayAt(2026, 50, 13));
    startManagers();
    EXPECT_EQ(quest(0).CurrentProgress, 5);
    EXPECT_TRUE(quest(0).isCompleted);
    EXPECT_EQ(quest(3).CurrentProgress, 3);
    EXPECT_FALSE(claim(0).sent) << "claimed once already";
}

TEST_F(DailyQuestManagerTest, ARefreshInARunningGameStartsTheQuestsOverInMemoryAndOnDisk) {
    setClock(dayAt(2026, 50, 12));
    startManagers();
    post(QuestKeys::CatTickled, 5);
    ASSERT_TRUE(claim(0).paid);
    EXPECT_FALSE(claim(0).sent) << "a second tap pays nothing";
    EXPECT_FALSE(claim(3).sent) << "0/10 is not done";
    // The first start may have counted a reset of its own, so the test looks for a rise of one.
    const int resets = daily().ResetCount();

    setClock(dayAt(2026, 51, 4, 1));
    seconds(6);
    EXPECT_EQ(daily().ResetCount(), resets + 1);
    for (const auto& q : daily().DailyQuestList()) {
        EXPECT_EQ(q.CurrentProgress, 0) << q.id;
        EXPECT_FALSE(q.isCompleted) << q.id;
    }
    // The record form, read back as each quest's id and flag with progress 0.
    auto saved = nlohmann::json::parse(savedFile());
    ASSERT_EQ(saved.size(), 8u);
    // A refresh writes whole quest records, a quest event the short id, progress and isCompleted
    // entries, so loading has to accept both forms. The raw text is searched because parsing would
    // lose the order of the fields.
    EXPECT_NE(savedFile().find(R"({"id":130,"Type":1,"Title":"戳戳喵喵5次","TrackingData":"Cat Tickled",)"
                               R"("TargetProgress":5,"CurrentProgress":0,"isCompleted":false,"RewardList":null})"),
              std::string::npos)
        << savedFile();

    // Today's quest can be earned and claimed again.
    post(QuestKeys::CatTickled, 5);
    EXPECT_TRUE(claim(0).paid);
}

// The bytes of a daily file kept aside when it is damaged (the newest copy), or "".
std::string keptAside(const std::filesystem::path& dir) {
    std::filesystem::path newest;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const auto name = entry.path().filename().string();
        // A match at position 0 means the name starts with the prefix. The greatest path counts as
        // the newest, which relies on the endings after ".damaged-" sorting in the order the
        // copies were made.
        if (name.rfind(std::string(DailyQuestManager::PlayerDailyQuestData) + ".damaged-", 0) == 0 &&
            (newest.empty() || entry.path() > newest)) {
            newest = entry.path();
        }
    }
    if (newest.empty()) return {};
    // Binary, so that line ends are not converted and the bytes compare exactly.
    std::ifstream in(newest, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // Removed so that the next call can only find a copy made after this one; the loop over
    // several damaged files depends on it.
    std::filesystem::remove(newest);
    return bytes;
}

// That day's progress is not overwritten by the next save: the damaged file is kept aside.
TEST_F(DailyQuestManagerTest, ADamagedFileIsReportedAndKeptAsideFromTheNextSave) {
    setClock(dayAt(2026, 50, 12));
    // Makes today the stored day. Without it the start would count as never refreshed and start
    // the quests over.
    setLastDay(50);
    std::string error;
    ASSERT_TRUE(engine->files().writeText(DailyQuestManager::PlayerDailyQuestData, "[{\"id\":130,", error));
    startManagers();
    EXPECT_TRUE(log->containsError("PlayerDailyPrgressData"));
    for (const auto& q : daily().DailyQuestList()) EXPECT_EQ(q.CurrentProgress, 0);
    EXPECT_EQ(keptAside(engine->dataDirectory()), "[{\"id\":130,");

    // The quest starts from 0, so one post must leave a readable file with progress 1 in its first
    // entry.
    post(QuestKeys::CatTickled);
    EXPECT_EQ(nlohmann::json::parse(savedFile())[0]["progress"], 1);
}

TEST_F(DailyQuestManagerTest, ANumberThatIsNotA32BitWholeNumberMakesTheFileDamaged) {
    setClock(dayAt(2026, 50, 12));
    setLastDay(50);
    startManagers();
    // Each text opens with a valid entry for 133, so a loader that applied entries as it went
    // would leave progress 4 behind. The faults are a number far too large, as progress and as id,
    // 5000000000 above the 32-bit limit of 2147483647, a negative fraction, and an id given as
    // text.
    const char* files[] = {
        R"([{"id":133,"progress":4},{"id":130,"progress":1e300}])",
        R"([{"id":133,"progress":4},{"id":1e300}])",
        R"([{"id":133,"progress":4},{"id":130,"progress":5000000000}])",
        R"([{"id":133,"progress":4},{"id":130,"progress":-2.5}])",
        R"([{"id":133,"progress":4},{"id":"130"}])",
    };
    for (const char* text : files) {
        // Cleared each round, or the first file's error would satisfy the check for the later
        // ones.
        log->clear();
        std::string error;
        ASSERT_TRUE(engine->files().writeText(DailyQuestManager::PlayerDailyQuestData, text, error));
        daily().LoadFromJson();
        EXPECT_TRUE(log->containsError("PlayerDailyPrgressData is damaged")) << text;
        EXPECT_EQ(quest(3).CurrentProgress, 0) << "nothing of a damaged file is taken: " << text;
        EXPECT_EQ(keptAside(engine->dataDirectory()), text);
    }
}

TEST_F(DailyQuestManagerTest, SavedEntriesFindTheirQuestsById) {
    setClock(dayAt(2026, 50, 12));
    setLastDay(50);
    std::string error;
    // Out of order on purpose: by position, the entry for 999 would give quest 131 a progress of
    // 2. By id it matches no quest and is dropped, and 131 stays at 0.
    ASSERT_TRUE(engine->files().writeText(DailyQuestManager::PlayerDailyQuestData,
                                          R"([{"id":133,"progress":4},{"id":999,"progress":2},)"
                                          R"({"id":130,"progress":50,"isCompleted":true}])",
                                          error));
    startManagers();
    EXPECT_EQ(quest(3).CurrentProgress, 4);
    EXPECT_EQ(quest(0).CurrentProgress, 5) << "held to the target";
    EXPECT_TRUE(quest(0).isCompleted);
    EXPECT_EQ(quest(1).CurrentProgress, 0);
    EXPECT_EQ(quest(1).id, 131);
}

}  // namespace
}  // namespace Vellum::Testing

namespace Vellum::Testing {
namespace {

// The daily and friendship quests are built in the code and find their titles by a key made
// of their id ("QuestTitle.Daily130"); a quest without its row would show its Chinese title
// to an English player.
TEST_F(DailyQuestManagerTest, EveryBuiltInQuestFindsItsTitleInTheTable) {
    // Clears whatever an earlier test may have loaded, so that the wait below ends on this load.
    LocalizationDataSet::Reset();
    LoadLocalizationTable();
    ASSERT_TRUE(stepUntil([] { return LocalizationDataSet::IsLoaded(); }));
    auto& object = engine->createObject("QuestManagers");
    const auto& daily = object.addComponent<DailyQuestManager>().DailyQuestList();
    const auto& friendship = object.addComponent<FriendshipManager>().QuestDatabase();
    // An empty list would let the loop below pass without checking a single title.
    ASSERT_FALSE(daily.empty());
    ASSERT_FALSE(friendship.empty());
    for (const auto* quests : {&daily, &friendship}) {
        for (const QuestModel& quest : *quests) {
            const std::string key = QuestTitleKey(quest);
            EXPECT_NE(LocalizeUtility::FindByKey(key), nullptr) << quest.Title << ": no row " << key;
        }
    }
}

}  // namespace
}  // namespace Vellum::Testing
