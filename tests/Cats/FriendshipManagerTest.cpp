/*
 * Drives the friendship quests through the managers and an embedded service backend, and compares
 * the three places a quest list lives in: memory, the local preferences and the cloud save. The
 * fixture initialises the services, signs in, waits for the cat catalogue and then lets the
 * managers run a frame, because selecting cats and counting events depend on all of that.
 * Selecting a cat gives it a list at once, and a later cloud answer may replace or merge it, so
 * tests about the cloud step frames before they look. A test that restarts the engine has to call
 * start() again before it uses the services.
 */
#include "Account/PlayerDataManager.hpp"
#include "Account/GameEconomy.hpp"
#include "Account/AccountDump.hpp"
#include "Framework/ConnectionPrompt.hpp"
#include "Cats/CatDataManager.hpp"
#include "Cats/FriendshipManager.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/Services/ServicesCore.hpp"
#include "Platform/UI/Button.hpp"
#include "Support/EngineFixture.hpp"

#include <nlohmann/json.hpp>

#include <regex>
#include <set>

namespace Vellum::Testing {
namespace {

// Counts "Friendship Update" posts.
struct UpdateCounter {
    // Runs on through the whole test and is never reset, so a test that needs an exact number
    // reads it first and compares the difference.
    int posts = 0;
    void onUpdate(EventArgs&) { ++posts; }
};

// The cat managers on the embedded backend, with a signed-in player who owns two cats.
class FriendshipManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        start();
    }
    void TearDown() override {
        // The callback holds a pointer to the updates member, so it has to be gone from the centre
        // before the fixture is destroyed.
        NotificationCenter::DetachListener(Events::FriendshipUpdate, listener());
        EngineFixture::TearDown();
    }

    // Also called in the middle of tests after restartEngine(), so it must work a second time: it
    // sets hub again and may not leave the counter attached twice.
    void start() {
        hub = &engine->provide(std::make_shared<Platform::ServiceHub>(dataDir->path(), engine->mainThread(), GameServiceSettings()));
        // Ties frames to the backend's work, which lets tests wait for a number of frames instead
        // of a time. The lambda copies the pointer's present value, so it does not follow the
        // member when a later start() changes it.
        engine->setFrameBarrier([h = hub] { h->waitForBackend(); });
        // Initialisation and sign-in are awaited one after the other because each step builds on
        // the one before it, and the cloud calls of the tests need the signed-in player.
        ASSERT_TRUE(await(hub->core().initialize({"testers"})));
        ASSERT_TRUE(await(hub->auth().signInAnonymously()));
        // The catalogue arrives some frames later. Without this wait own() could look up a cat in
        // an empty database.
        ASSERT_TRUE(stepUntil([] { return !CatDataManager::Instance().CatDatabase().empty(); }));
        PlayerDataManager::Instance();  // claims are paid through its ledger
        auto& friendship = FriendshipManager::Instance();
        (void)friendship;
        frames(1);  // its first frame: it listens from here on
        // Detaching first keeps a second start() from attaching the counter twice, which would
        // count each post double.
        NotificationCenter::DetachListener(Events::FriendshipUpdate, listener());
        NotificationCenter::AttachListener(Events::FriendshipUpdate, listener());
    }

    // Builds the callback anew from the same method and object each time, and detaching relies on
    // that to match the one attached earlier.
    EventCallback listener() { return EventCallback::Bind<&UpdateCounter::onUpdate>(&updates); }

    template <class T>
    bool await(const Platform::ServiceTask<T>& task) {
        // The limit keeps a lost answer from hanging the test. False means either that the task
        // did not finish in time or that it failed; succeeded() is read only once the task is
        // complete.
        return stepUntil([&] { return task.IsCompleted(); }, 120) && task.succeeded();
    }

    CatModel* own(int id) {
        auto& cats = CatDataManager::Instance();
        CatModel* cat = cats.getCatDatabaseByID(id);
        EXPECT_NE(cat, nullptr) << "cat " << id;
        // The check keeps a cat that is selected several times in one test from being added to the
        // inventory again.
        if (cat && !cats.isCatAvailable(id)) cats.saveToInventory(cat);
        return cat;
    }
    CatModel* select(int id) {
        CatModel* cat = own(id);
        // The selection makes FriendshipManager restore or draw the cat's list and post an update,
        // so local saves, cloud records and faults that should play a part must be in place before
        // this call.
        CatDataManager::Instance().updateSelectedCat(cat);
        return cat;
    }
    // Gives the live list of the selected cat, not a copy. It needs a selected cat, since the
    // pointer is dereferenced unchecked, and it must be called again after another selection.
    std::vector<QuestModel>& quests() { return *FriendshipManager::Instance().CurrentCatFriendshipQuest(); }
    // Gives the selected cat the first three templates (tickle, loot, purchase).
    void useFirstTemplates() {
        auto& f = FriendshipManager::Instance();
        const auto& templates = f.QuestDatabase();
        // Copies the templates straight into the live list, past the manager: this assignment
        // itself saves and posts nothing. The local save shows these quests only after the next
        // counted event or claim.
        quests() = {templates[0], templates[1], templates[2]};
    }
    void post(const std::string& key, int times = 1) {
        for (int i = 0; i < times; ++i) NotificationCenter::NotifyEvent(EventArgs(Events::QuestEvent, key));
    }
    std::string saved(int id) { return engine->preferences().GetString(FriendshipManager::SaveKey(id)); }
    std::string cloudText(const std::string& key) {
        auto task = hub->cloudSave().load({key});
        // An empty text stands for a failed load as well as for a key the cloud does not hold.
        if (!await(task)) return {};
        auto it = task.result().find(key);
        return it == task.result().end() ? std::string() : it->second;
    }

    Platform::ServiceHub* hub = nullptr;
    UpdateCounter updates;
};

// The save key of this cat is friendQuests30, as the log line in the cloud copy test shows.
int catA() { return 30; }

TEST_F(FriendshipManagerTest, AFirstSelectionGetsThreeDistinctQuestsSavedAtOnce) {
    select(catA());
    auto* list = FriendshipManager::Instance().CurrentCatFriendshipQuest();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_GE(updates.posts, 1);
    // The saved form is strict: ids, progress and flags are all texts, in this key order and
    // without spaces. The id part admits 100, 101, 110, 111, 120 and 121.
    const std::regex form(R"(^\[(\{"id":"1[012][01]","currentProgress":"0","isCompleted":"false"\},?){3}\]$)");
    EXPECT_TRUE(std::regex_match(saved(catA()), form)) << saved(catA());
    EXPECT_EQ(saved(catA()), FriendshipManager::Instance().questSerialization(*list));

    // Many draws: always three different quests, never the wake-up quest.
    std::set<int> everDrawn;
    // A round uses three of the five ids, so with an even draw a given id misses one round with
    // chance 2/5 and all sixty with 0.4^60, which is below 1e-20. A missing id therefore points to
    // the draw and not to bad luck.
    for (int round = 0; round < 60; ++round) {
        // The argument true has to force a new draw although the cat already has a list; otherwise
        // all rounds would see the same three quests.
        auto* fresh = FriendshipManager::Instance().getCurrentCatProgress(true);
        std::set<int> ids;
        for (const auto& quest : *fresh) {
            ids.insert(quest.id);
            EXPECT_EQ(quest.CurrentProgress, 0);
            EXPECT_FALSE(quest.isCompleted);
            EXPECT_EQ(quest.Type, QuestTypeEnum::Friendship);
        }
        EXPECT_EQ(ids.size(), 3u);
        everDrawn.insert(ids.begin(), ids.end());
    }
    // Id 121 must stay out of the draw, yet it remains valid in a saved list: the cloud copy test
    // restores it.
    EXPECT_EQ(everDrawn, (std::set<int>{100, 101, 110, 111, 120}));
}

TEST_F(FriendshipManagerTest, ProgressStopsAtTheTargetWithoutPostsOrSaves) {
    select(catA());
    useFirstTemplates();
    post("Cat Tickled", 20);
    EXPECT_EQ(quests()[0].CurrentProgress, 20);
    // The three baselines are taken once the quest stands at 20 of 20. The unchanged progress
    // alone would not show a needless post or a needless save, so posts, serialisations and saved
    // text are each compared.
    const int posts = updates.posts;
    const auto saves = log->count("Serializing all quests");
    const std::string before = saved(catA());
    post("Cat Tickled", 5);
    EXPECT_EQ(quests()[0].CurrentProgress, 20);
    EXPECT_EQ(updates.posts, posts);
    EXPECT_EQ(log->count("Serializing all quests"), saves);
    EXPECT_EQ(saved(catA()), before);
    // Reaching the target does not complete a quest: it stays "false" at 20 of 20 until it is
    // claimed.
    EXPECT_NE(before.find(R"({"id":"100","currentProgress":"20","isCompleted":"false"})"), std::string::npos);

    // Payloads no quest of the cat tracks, and payloads that are not text, change nothing.
    post("Gacha");
    post("Start Adventure");
    // The payload is a number here, so the listener has to check its type before it reads it as a
    // quest key.
    NotificationCenter::NotifyEvent(EventArgs(Events::QuestEvent, std::int32_t{5}));
    EXPECT_EQ(updates.posts, posts);
    EXPECT_EQ(saved(catA()), before);
}

TEST_F(FriendshipManagerTest, TheRunnerDumpListsTheSelectedCatsQuests) {
    registerAccountDump(*engine);
    // Runs the provider anew at each call, so the result shows the state of that moment and not
    // the one at registration.
    auto dumped = [&] {
        for (const auto& [key, provider] : Platform::stateDump(*engine).providers()) {
            if (key == "friendshipQuests") return nlohmann::json::parse(provider());
        }
        return nlohmann::json();
    };
    EXPECT_TRUE(dumped().is_null());  // no cat selected yet
    select(catA());
    useFirstTemplates();
    post("Cat Tickled", 3);
    // The manager takes a claim for a quest at progress 0, as the expected dump shows. Whether the
    // target was reached is checked by the view, so callers that go past the view must check it
    // themselves.
    FriendshipManager::Instance().MarkQuestCompleted(catA(), 2);
    frames(2);
    EXPECT_EQ(dumped(), nlohmann::json::parse(R"([{"id":100,"progress":3,"completed":false},
        {"id":101,"progress":0,"completed":false},{"id":110,"progress":0,"completed":true}])"));
}

TEST_F(FriendshipManagerTest, EachCatKeepsItsOwnProgress) {
    select(catA());
    useFirstTemplates();
    post("Picked Loot", 7);
    CatModel* other = nullptr;
    // Takes the first cat of the catalogue that is not cat 30, so the test depends on no second
    // id.
    for (const auto& cat : CatDataManager::Instance().CatDatabase()) {
        if (cat->id != catA()) {
            other = cat.get();
            break;
        }
    }
    ASSERT_NE(other, nullptr);
    select(other->id);
    useFirstTemplates();
    // Both cats hold the same quest ids on purpose. If progress were kept by quest instead of by
    // cat, the counts would run together to 9 instead of staying 7 and 2.
    post("Picked Loot", 2);
    const int posts = updates.posts;
    select(catA());
    EXPECT_EQ(updates.posts, posts + 1);  // an already tracked cat is announced again
    EXPECT_EQ(quests()[1].CurrentProgress, 7);
    select(other->id);
    EXPECT_EQ(quests()[1].CurrentProgress, 2);
}

TEST_F(FriendshipManagerTest, ClaimingAddsExactlyOneHundredFriendshipPoints) {
    CatModel* cat = select(catA());
    const int points = cat->friendshipPoints;
    // Quest indexes count from 0, so 1 is the middle quest, and its neighbour is checked below to
    // have stayed open. The claim takes effect when the services answer, hence the frames before
    // the checks.
    FriendshipManager::Instance().MarkQuestCompleted(catA(), 1);
    frames(2);
    EXPECT_TRUE(quests()[1].isCompleted);
    EXPECT_EQ(cat->friendshipPoints, points + 100);
    auto list = FriendshipManager::Instance().parseQuestList(saved(catA()));
    ASSERT_TRUE(list);
    EXPECT_TRUE((*list)[1].isCompleted);
    EXPECT_FALSE((*list)[0].isCompleted);
    EXPECT_NE(saved(catA()).find("\"isCompleted\":\"true\""), std::string::npos);
    // A quest index that does not exist is refused with an error line.
    FriendshipManager::Instance().MarkQuestCompleted(catA(), 3);
    EXPECT_EQ(cat->friendshipPoints, points + 100);
    EXPECT_TRUE(log->containsError("has no quest 3"));
}

TEST_F(FriendshipManagerTest, QuestsSurviveARestartThroughTheLocalSave) {
    select(catA());
    useFirstTemplates();
    post("Cat Tickled", 4);
    FriendshipManager::Instance().MarkQuestCompleted(catA(), 2);
    frames(2);
    restartEngine();
    start();
    // Clears the lines of the first run, so the restore message below can only come from the
    // selection after the restart.
    log->clear();
    select(catA());
    EXPECT_TRUE(log->contains("Friendship Quests restored from Local save!"));
    ASSERT_EQ(quests().size(), 3u);
    EXPECT_EQ(quests()[0].id, 100);
    EXPECT_EQ(quests()[0].CurrentProgress, 4);
    // The save holds only id, progress and flag. A correct title shows that the restored quest was
    // completed from its template by id.
    EXPECT_EQ(quests()[0].Title, "戳戳喵喵");
    EXPECT_TRUE(quests()[2].isCompleted);
}

TEST_F(FriendshipManagerTest, TheCloudRecordDecidesTheClaimsWhenThisDeviceIsBehind) {
    select(catA());
    useFirstTemplates();
    post("Cat Tickled", 4);
    // Keeps the list as text before the claim: quest 100 at progress 4 and the third quest still
    // open. The test later puts it back as the stale local save.
    const std::string unclaimed = FriendshipManager::Instance().questSerialization(quests());
    ASSERT_TRUE(FriendshipManager::Instance().MarkQuestCompleted(catA(), 2));
    frames(2);
    // Killed between the claim's answer and the local write: the local list is the one before.
    engine->preferences().SetString(FriendshipManager::SaveKey(catA()), unclaimed);
    engine->preferences().Save();
    restartEngine();
    start();
    select(catA());
    // The stale local list is there at once and the cloud record arrives within these frames. The
    // merge takes the claimed flag from the record and the progress of 4 from the device.
    frames(3);
    EXPECT_TRUE(quests()[2].isCompleted) << "the claim is not made twice";
    EXPECT_EQ(quests()[0].CurrentProgress, 4) << "the progress counted on this device stays";
    EXPECT_FALSE(FriendshipManager::Instance().MarkQuestCompleted(catA(), 2));

    // A newer list in the record (a level raised on its way when the game was killed) replaces it.
    const auto templates = FriendshipManager::Instance().QuestDatabase();  // a copy: the manager goes with the restart
    // The last entry, templates[0], is also in the old list, where it stands at 4. If progress
    // were carried over by id, the new quest would begin at 4 instead of 0.
    std::vector<QuestModel> newer = {templates[3], templates[4], templates[0]};
    ASSERT_TRUE(await(hub->cloudSave().save(
        {{FriendshipManager::SaveKey(catA()), Platform::CloudValue(FriendshipManager::Instance().questSerialization(newer))}})));
    restartEngine();
    start();
    select(catA());
    frames(3);
    ASSERT_EQ(quests().size(), 3u);
    EXPECT_EQ(quests()[0].id, templates[3].id);
    EXPECT_EQ(quests()[2].CurrentProgress, 0) << "a new quest of a kind done before starts at 0";
    EXPECT_NE(saved(catA()).find("\"id\":\"" + std::to_string(templates[3].id) + "\""), std::string::npos);

    // A save from before the record: the local list is written to the cloud once.
    engine->preferences().SetString(FriendshipManager::SaveKey(2), unclaimed);
    // Cat 2 is selected for the first time here and has a local list but no cloud record, so the
    // local text must reach the cloud unchanged.
    select(2);
    frames(3);
    EXPECT_EQ(cloudText(FriendshipManager::SaveKey(2)), unclaimed);
}

TEST_F(FriendshipManagerTest, DamagedLocalSavesAreReportedAndKept) {
    struct Case {
        const char* text;
        const char* error;
        std::size_t kept;  // restored quests
    };
    const Case cases[] = {
        {"not json at all", "not a JSON array", 0},
        {R"({"id":"100"})", "not a JSON array", 0},
        {R"([{"id":"999","currentProgress":"1","isCompleted":"false"},{"id":"101","currentProgress":"3","isCompleted":"false"}])",
         "not one of ours", 1},
        {R"([{"id":"100","currentProgress":"many","isCompleted":"false"}])", "not one of ours", 0},
    };
    // Despite its name this is the index of the next case, not the id of a cat. Each case gets a
    // cat that was not selected before, because a list already tracked in memory would keep the
    // damaged save from being read.
    int catId = 0;
    for (const auto& cat : CatDataManager::Instance().CatDatabase()) {
        if (catId >= static_cast<int>(std::size(cases))) break;
        const Case& c = cases[catId++];
        SCOPED_TRACE(c.text);
        log->clear();
        engine->preferences().SetString(FriendshipManager::SaveKey(cat->id), c.text);
        select(cat->id);
        EXPECT_TRUE(log->containsError(c.error));
        ASSERT_NE(FriendshipManager::Instance().CurrentCatFriendshipQuest(), nullptr);
        EXPECT_EQ(quests().size(), 3u);  // topped up or made anew
        // In the case with ids 999 and 101 the unknown first entry is dropped, so 101 moves up to
        // index 0 with its progress of 3 and two quests are added behind it.
        if (c.kept == 1) {
            EXPECT_EQ(quests()[0].id, 101);
            EXPECT_EQ(quests()[0].CurrentProgress, 3);
        }
        // When the whole text is unreadable, it is kept under a second key, since the newly drawn
        // list takes over the normal one.
        if (c.kept == 0 && std::string(c.error) == "not a JSON array") {
            EXPECT_EQ(engine->preferences().GetString(FriendshipManager::SaveKey(cat->id) + "_damaged"), c.text);
        }
    }
}

TEST_F(FriendshipManagerTest, ANewDeviceReadsTheCloudCopy) {
    const std::string cloudList =
        R"([{"id":"121","currentProgress":"1","isCompleted":"true"},{"id":"111","currentProgress":"2","isCompleted":"false"},{"id":"100","currentProgress":"9","isCompleted":"false"}])";
    ASSERT_TRUE(await(hub->cloudSave().save({{FriendshipManager::SaveKey(catA()), cloudList}})));
    select(catA());
    ASSERT_EQ(quests().size(), 3u);  // made at once, before the cloud answers
    ASSERT_TRUE(stepUntil([&] { return log->contains("Friendship Quests restored from Cloud save!"); }));
    EXPECT_EQ(quests()[0].id, 121);
    EXPECT_EQ(quests()[2].CurrentProgress, 9);
    // Compares the text itself, so reading the cloud list and writing it locally must keep the
    // order, the key order and the numbers written as texts.
    EXPECT_EQ(saved(catA()), cloudList);
    EXPECT_TRUE(log->contains("All Available keys: friendQuests30"));

    // Writing the selected cat's list back to the cloud uses the same form.
    post("Cat Tickled");
    FriendshipManager::Instance().WriteProgressToCloud();
    frames(2);
    auto task = hub->cloudSave().load({FriendshipManager::SaveKey(catA())});
    ASSERT_TRUE(await(task));
    EXPECT_EQ(task.result().at(FriendshipManager::SaveKey(catA())), saved(catA()));
}

TEST_F(FriendshipManagerTest, ACloudListWithFewerThanThreeValidQuestsIsToppedUpToThree) {
    const std::string cloudList =
        R"([{"id":"111","currentProgress":"2","isCompleted":"false"},{"id":"999","currentProgress":"1","isCompleted":"false"}])";
    ASSERT_TRUE(await(hub->cloudSave().save({{FriendshipManager::SaveKey(catA()), cloudList}})));
    select(catA());
    ASSERT_TRUE(stepUntil([&] { return log->contains("Friendship Quests restored from Cloud save!"); }));
    ASSERT_EQ(quests().size(), 3u);
    EXPECT_EQ(quests()[0].id, 111);
    EXPECT_EQ(quests()[0].CurrentProgress, 2);
    std::set<int> ids;
    for (const auto& quest : quests()) ids.insert(quest.id);
    // Three distinct ids show that the quests added for the dropped 999 do not repeat the 111 that
    // was kept.
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(saved(catA()), FriendshipManager::Instance().questSerialization(quests()));
}

TEST_F(FriendshipManagerTest, AFetchWithNoCloudCopyMakesTheQuestsOfTheCatFetchedNotOfTheOneSelectedSince) {
    const int catB = 2;
    select(catB);
    const std::string catBQuests = saved(catB);
    // Delays the key listing so that the answer for cat A arrives after cat B has been selected
    // again.
    hub->faults().setLatency(Platform::CallKind::CloudListKeys, 10);
    select(catA());  // its fetch is on its way
    auto& friendship = FriendshipManager::Instance();
    // Both the tracked list and the local save have to go, so that the late answer must make new
    // quests. That step has to use the cat the fetch was started for, not the one selected by
    // then.
    friendship.trackedProgress.erase(catA());  // as if cat A had no list when the answer comes
    engine->preferences().DeleteKey(FriendshipManager::SaveKey(catA()));
    select(catB);
    ASSERT_TRUE(stepUntil([&] { return log->contains("All Available keys: ") || friendship.trackedProgress.contains(catA()); }));
    frames(3);
    ASSERT_TRUE(friendship.trackedProgress.contains(catA()));
    EXPECT_EQ(friendship.trackedProgress[catA()].size(), 3u);
    EXPECT_FALSE(saved(catA()).empty());
    // If the late answer had worked on the selected cat, cat B would have new quests here and cat
    // A none.
    EXPECT_EQ(saved(catB), catBQuests);
}

TEST_F(FriendshipManagerTest, AdvancedProgressIsOnDiskASecondLaterWithoutAShutdown) {
    select(catA());
    useFirstTemplates();
    post("Cat Tickled", 3);
    // The write to disk may lag behind the progress, so the frames give it time; the engine is
    // deliberately not shut down, since that could write the file as well.
    frames(70);
    // What a killed game leaves: the file as it is now, read without shutting down.
    Platform::Preferences onDisk(engine->preferences().file());
    auto restored = FriendshipManager::Instance().parseQuestList(onDisk.GetString(FriendshipManager::SaveKey(catA())));
    ASSERT_TRUE(restored.has_value());
    ASSERT_FALSE(restored->empty());
    EXPECT_EQ((*restored)[0].id, 100);
    EXPECT_EQ((*restored)[0].CurrentProgress, 3);
}

TEST_F(FriendshipManagerTest, AFailingCloudFetchAsksWhileTheCatKeepsItsQuests) {
    // Only the first key listing fails, so the request sent by the retry button gets through.
    hub->faults().failNext(Platform::CallKind::CloudListKeys, 1, "offline");
    select(catA());
    ASSERT_EQ(quests().size(), 3u);
    ASSERT_TRUE(stepUntil([&] { return engine->find(ConnectionPrompt::kPanelName) != nullptr; }, 1200));
    EXPECT_TRUE(log->containsError("Fetching the friendship quests' keys failed: offline"));
    post("Cat Tickled");  // play goes on meanwhile
    auto* retry = engine->find(ConnectionPrompt::kRetryButtonName)->getComponent<Platform::Button>();
    retry->onClick.Invoke();
    frames(120);  // the tap's request succeeds: no cloud copy, the cat keeps its quests
    EXPECT_EQ(engine->find(ConnectionPrompt::kPanelName), nullptr);
    // This line shows that the second request was answered. With no key listed, the quests drawn
    // at selection have to stay, in memory as well as in the local save.
    EXPECT_TRUE(log->contains("All Available keys: "));
    EXPECT_FALSE(log->contains("restored from Cloud save"));
    EXPECT_EQ(quests().size(), 3u);
    EXPECT_EQ(saved(catA()), FriendshipManager::Instance().questSerialization(quests()));
}

}  // namespace
}  // namespace Vellum::Testing
