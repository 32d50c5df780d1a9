/*
 * Plays the daily and story quest windows through their buttons and compares what the player sees
 * with what the services hold. A daily test posts quest events, rebuilds the list with reopen(),
 * presses rows by id and then reads balances, quest flags and the reward panel. Progress lives
 * with the quest manager while rows are only a drawing of it, so the rebuild between posting and
 * pressing matters. The story test needs no daily setup: it feeds its own quests to the manager
 * and reads the rows by name and child position.
 */
#include "Account/PlayerDataManager.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Cats/GiftModel.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Text.hpp"
#include "Quests/DailyQuestViewController.hpp"
#include "Quests/QuestManager.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Layout.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Quests/QuestsFixture.hpp"
#include "Scenes/GameScenes.hpp"
#include "Scenes/QuestScreens.hpp"
#include "Scenes/RewardPanel.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Summon/RewardController.hpp"

namespace Vellum::Testing {
namespace {

// The quest window on a signed-in player's home, with the balances and gifts managers.
class DailyQuestViewTest : public QuestsFixture {
protected:
    void SetUp() override {
        QuestsFixture::SetUp();
        // The clock is pinned before the managers start, so the quest day is known and a later
        // test can step into the next one.
        setClock(dayAt(2026, 300, 12));
        auto& managers = engine->createObject("Managers");
        managers.addComponent<PlayerDataManager>();
        managers.addComponent<GiftDataManager>();
        startManagers();
        // Managers load over several steps. Waiting for the gift database keeps yarnBalls() from
        // looking for a gift that has not arrived yet.
        ASSERT_TRUE(stepUntil([] { return !GiftDataManager::Instance().GiftDatabase().empty(); }));
        Scenes::installGame(*engine);  // the flow-graph behaviours the icon's graph uses
        auto& canvas = engine->createObject("Canvas");
        canvas.addComponent<Platform::Canvas>();
        // The reward panel comes before the quest window because the window is built with a
        // reference to it, which is where claims show their cards.
        rewards = &Scenes::buildRewardPanel(*engine);
        window = &Scenes::buildQuestWindow(*engine, canvas, *rewards);
        window->SetActive(true);
        frames(1);
        view = Scenes::questWindowPart(*window, "DailyQuestPanel")->getComponent<DailyQuestViewController>();
        view->DailyQuestBuilder();
        frames(1);
    }

    // The row's button, "DailyQuestClaim{id}" at its target, "DailyQuestGo{id}" before it.
    Platform::SceneObject* claimButton(int id) {
        // Null means that neither button was found, which the tests read as a row already claimed.
        auto* button = engine->find("DailyQuestClaim" + std::to_string(id));
        return button ? button : engine->find("DailyQuestGo" + std::to_string(id));
    }
    std::string caption(int id) {
        auto* button = claimButton(id);
        return button ? button->findChild("Label")->getComponent<Platform::Text>()->text : "(hidden)";
    }
    void press(int id) {
        auto* button = claimButton(id);
        // A failed assertion here leaves only press(), not the calling test, so a missing button
        // is reported with its id and the test carries on.
        ASSERT_NE(button, nullptr) << id;
        button->getComponent<Platform::Button>()->onClick.Invoke();
        frames(1);
    }
    // Rows pick their button and caption when they are built, so posted progress needs a rebuild
    // to be pressed reliably. The frame in between lets the old rows go before new ones with the
    // same names appear.
    void reopen() {
        view->DestroyDailyQuestList();
        frames(1);
        view->DailyQuestBuilder();
        frames(1);
    }
    std::int32_t yarnBalls() {
        auto* gift = GiftDataManager::Instance().getGiftDatabaseByID(100);
        // The value -1 tells an unknown gift from a known one with a count of zero.
        return gift ? gift->count : -1;
    }

    // These point to objects living in the engine's scene. The fixture sets them in SetUp and does
    // not delete them.
    RewardController* rewards = nullptr;
    Platform::SceneObject* window = nullptr;
    DailyQuestViewController* view = nullptr;
};

TEST_F(DailyQuestViewTest, AFinishedQuestPaysOnceAndAnUnfinishedOneOnlyGuides) {
    // Five tickles finish quest 130, while three pick-ups leave quest 133 at 3/10, giving one row
    // of each kind.
    post(QuestKeys::CatTickled, 5);
    post(QuestKeys::PickedLoot, 3);
    reopen();
    EXPECT_EQ(caption(130), "完成");
    EXPECT_EQ(caption(133), "前往");
    EXPECT_NE(engine->find("DailyQuestGo133"), nullptr);
    EXPECT_NE(engine->find("DailyQuestClaim130"), nullptr);
    const auto cookies = serviceBalance("COOKIES");

    press(130);
    EXPECT_EQ(serviceBalance("COOKIES"), cookies + 10000);
    EXPECT_TRUE(rewards->isOpen());
    ASSERT_EQ(rewards->shownCards().size(), 1u);
    EXPECT_EQ(rewards->shownCards()[0].name, "喵餅乾");
    // quest() and GiveRewardItem take an index, while names and press() use ids starting at 130.
    // Index 0 is quest 130, index 3 is quest 133, and index 7 is the all-quests reward, whose
    // progress counts claimed rows rather than finished ones.
    EXPECT_TRUE(quest(0).isCompleted);
    EXPECT_EQ(quest(7).CurrentProgress, 1);
    EXPECT_EQ(claimButton(130), nullptr) << "the button is hidden, the stamp shows";
    EXPECT_NE(engine->find("DailyQuest130")->findChild("Claimed"), nullptr);

    // A second call for the same row (a double tap) pays nothing more.
    view->GiveRewardItem(0);
    frames(1);
    EXPECT_EQ(serviceBalance("COOKIES"), cookies + 10000);
    EXPECT_EQ(quest(7).CurrentProgress, 1);
    // Nor does a call for a quest not done.
    view->GiveRewardItem(3);
    EXPECT_EQ(quest(7).CurrentProgress, 1);

    // 3/10: "前往" pays nothing; it closes the window for the home screen, where loot is picked up.
    rewards->ConfirmRewards();
    press(133);
    EXPECT_TRUE(log->contains("Picked Loot"));
    EXPECT_EQ(serviceBalance("COOKIES"), cookies + 10000);
    EXPECT_FALSE(quest(3).isCompleted);
    EXPECT_FALSE(window->activeSelf());
}

// Every row whole inside the list's view and the window, the last one too, without a
// scroll; a claimed row's stamp says so in words (not in its art).
TEST_F(DailyQuestViewTest, EveryRowShowsWholeInTheWindowAndTheStampIsAWord) {
    using Platform::RectF;
    post(QuestKeys::CatTickled, 5);
    reopen();
    press(130);
    Platform::layoutNow(*engine);
    // Half a unit of slack on each side absorbs rounding in the layout. With an outer edge at 100,
    // an inner edge at 99.6 passes and one at 99.4 fails.
    auto inside = [](const RectF& inner, const RectF& outer) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
               inner.y + inner.h <= outer.y + outer.h + 0.5f;
    };
    auto* listView = engine->find("DailyQuestViewport");
    ASSERT_NE(listView, nullptr);
    const RectF viewport = Platform::uiFrame(*listView).rect;
    const RectF frame = Platform::uiFrame(*window->findChild("Frame")).rect;
    EXPECT_TRUE(inside(viewport, frame));
    auto* list = engine->find("DailyQuestList");
    // There are eight daily quests but seven rows, because the all-quests reward is claimed
    // through its own icon.
    ASSERT_EQ(list->children().size(), 7u);
    for (auto* row : list->children()) {
        EXPECT_TRUE(inside(Platform::uiFrame(*row).rect, viewport)) << row->name();
        // A row squeezed to nothing would still count as inside, so its height is checked as well.
        EXPECT_GT(Platform::uiFrame(*row).rect.h, 40) << row->name();
    }
    // The stamp is taken by position, so adding a child before it in the row would make this test
    // read the wrong object.
    auto* stamp = engine->find("DailyQuest130")->child(4);
    ASSERT_TRUE(stamp->activeSelf());
    EXPECT_EQ(stamp->findChild("ClaimedText")->getComponent<Platform::Text>()->text, "已領取");
}

TEST_F(DailyQuestViewTest, TheAllQuestsRewardIsUsableOnlyAtSevenOfSevenAndPaysOnce) {
    // This pointer is kept across reopen(), which works because the icon is not among the rows
    // that get rebuilt.
    auto* icon = engine->find(Scenes::kAllDailyQuestsClaimButton)->getComponent<Platform::Button>();
    EXPECT_FALSE(icon->interactable);
    const auto cookies = serviceBalance("COOKIES");
    const auto gems = serviceBalance("GEMS");
    const auto fragments = serviceBalance("GENERALFRAGMENTS");

    // Before 7/7 the reward cannot be had, even by a direct call.
    view->GetDailyReward();
    frames(1);
    EXPECT_EQ(serviceBalance("GEMS"), gems);

    for (const char* key : {QuestKeys::CatTickled, QuestKeys::PurchasedGift, QuestKeys::SendGift, QuestKeys::PickedLoot,
                            QuestKeys::CatSleeping, QuestKeys::StartAdventure, QuestKeys::Gacha}) {
        // Ten of each is enough for every row, including the loot quest, whose target is ten.
        post(key, 10);
    }
    reopen();
    for (int id = 130; id <= 136; ++id) press(id);
    frames(1);
    EXPECT_EQ(quest(7).CurrentProgress, 7);
    EXPECT_TRUE(icon->interactable);
    EXPECT_TRUE(view->AllIconAnim()->GetBool("done"));
    // Read after the seven rows are claimed, so the two extra yarn balls below come from the
    // all-quests reward alone.
    const auto yarn = yarnBalls();

    icon->onClick.Invoke();
    frames(2);
    icon->onClick.Invoke();  // a second tap on the spent icon
    frames(2);
    // The starting balances were read before any claim, so rows and bonus both count: 3 × 10000 +
    // 20000 gives 50000 cookies, and 3 × 10 + 20 gives 50 gems.
    EXPECT_EQ(serviceBalance("COOKIES"), cookies + 4 * 10000 - 10000 + 20000);  // three cookie rows and the bonus
    EXPECT_EQ(serviceBalance("GEMS"), gems + 3 * 10 + 20);
    EXPECT_EQ(serviceBalance("GENERALFRAGMENTS"), fragments + 2);
    EXPECT_EQ(yarnBalls(), yarn + 2);
    EXPECT_TRUE(quest(7).isCompleted);
    EXPECT_FALSE(icon->interactable);
    EXPECT_FALSE(view->AllIconAnim()->GetBool("done"));
    EXPECT_FALSE(engine->find("PackagePanel"));
}

TEST_F(DailyQuestViewTest, ARefusedAllQuestsRewardPaysNoneOfItsRewardsAndCanBeClaimedAgain) {
    auto* icon = engine->find(Scenes::kAllDailyQuestsClaimButton)->getComponent<Platform::Button>();
    for (const char* key : {QuestKeys::CatTickled, QuestKeys::PurchasedGift, QuestKeys::SendGift, QuestKeys::PickedLoot,
                            QuestKeys::CatSleeping, QuestKeys::StartAdventure, QuestKeys::Gacha}) {
        post(key, 10);
    }
    reopen();
    for (int id = 130; id <= 136; ++id) press(id);
    frames(1);
    ASSERT_TRUE(icon->interactable);
    // Taken after the row claims, so later differences belong to the all-quests reward only.
    const auto cookies = serviceBalance("COOKIES");
    const auto fragments = serviceBalance("GENERALFRAGMENTS");
    const auto yarn = yarnBalls();

    // The single failure is armed after the rows are paid, otherwise one of their claims could use
    // it up. The second click then finds the service working again.
    hub->faults().failNext(Platform::CallKind::ApplyOperation, 1, "the economy is closed");
    icon->onClick.Invoke();
    frames(2);
    // The cookies, the yarn balls, the gems, the fragments and the claim's record: none.
    EXPECT_EQ(serviceBalance("COOKIES"), cookies);
    EXPECT_EQ(serviceBalance("GENERALFRAGMENTS"), fragments);
    EXPECT_EQ(yarnBalls(), yarn);
    EXPECT_FALSE(quest(7).isCompleted);
    EXPECT_TRUE(icon->interactable) << "it can be claimed again";

    icon->onClick.Invoke();
    frames(2);
    EXPECT_EQ(serviceBalance("COOKIES"), cookies + 20000);
    EXPECT_EQ(yarnBalls(), yarn + 2);
    EXPECT_TRUE(quest(7).isCompleted);
    // 137 is the id of the all-quests reward, following the rows 130 to 136. Finding it shows that
    // the claim was stored in the cloud and not just flagged in memory.
    EXPECT_NE(cloudValues({DailyQuestManager::kClaimsKey})[DailyQuestManager::kClaimsKey].find("137"), std::string::npos);
}

TEST_F(DailyQuestViewTest, ANewDayWhileTheListIsUpDrawsItAgainClaimable) {
    post(QuestKeys::CatTickled, 5);
    reopen();
    press(130);
    ASSERT_EQ(claimButton(130), nullptr);

    setClock(dayAt(2026, 301, 4, 1));
    // There is no reopen() here: the view has to notice the new day and redraw the row by itself
    // within these six seconds.
    seconds(6);
    ASSERT_NE(claimButton(130), nullptr);
    EXPECT_EQ(caption(130), "前往");
    // The new day has cleared the old progress, so the five tickles must be earned again before
    // the row pays.
    post(QuestKeys::CatTickled, 5);
    reopen();
    const auto cookies = serviceBalance("COOKIES");
    press(130);
    EXPECT_EQ(serviceBalance("COOKIES"), cookies + 10000);
}

using StoryQuestViewTest = EngineFixture;

TEST_F(StoryQuestViewTest, RowsNamedByIdShowTheGemsTheBarAndAClaimOnlyAtTheTarget) {
    auto& manager = QuestManager::Instance();
    frames(2);
    // The three targets cover three cases: 3 stays short, 0 is done from the start, and 1 is
    // reached by a single event. The adjacent raw strings join into one JSON document.
    ASSERT_TRUE(manager.parseStoryQuests(
        R"({"data":[{"id":11,"questName":"a","trackingData":"Gacha","targetProgress":3,"triggerCat":"小滴","storyContent":"s","gemCounts":50},)"
        R"({"id":12,"questName":"b","trackingData":"Gacha","targetProgress":0,"triggerCat":"小滴","storyContent":"s","gemCounts":5},)"
        R"({"id":13,"questName":"c","trackingData":"Gacha","targetProgress":1,"triggerCat":"小滴","storyContent":"s","gemCounts":7}]})"));
    Scenes::installGame(*engine);
    auto& canvas = engine->createObject("Canvas");
    canvas.addComponent<Platform::Canvas>();
    auto& window = Scenes::buildQuestWindow(*engine, canvas, Scenes::buildRewardPanel(*engine));
    window.SetActive(true);
    Scenes::questWindowPart(window, "StoryQuestPanel")->SetActive(true);
    frames(2);
    auto* list = engine->find("StoryQuestList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->children().size(), 3u);
    auto* row = list->findChild("11");
    ASSERT_NE(row, nullptr);
    // Rows are read by position: child 0 holds the gem count, child 2 the bar followed by its
    // text, and child 3 the button. Reordering a row's children breaks these checks.
    EXPECT_EQ(row->child(0)->child(0)->getComponent<Platform::Text>()->text, "50");
    EXPECT_EQ(row->child(2)->child(1)->getComponent<Platform::Text>()->text, "0/3");
    EXPECT_EQ(row->child(3)->name(), "StoryQuestGo11") << "short of its target: the way there";
    auto* zero = list->findChild("12");
    ASSERT_NE(zero, nullptr);
    // Progress divided by a target of zero would be 0/0, which is not a number and would fail this
    // comparison, so the bar needs a case of its own.
    const float fill = zero->child(2)->child(0)->getComponent<Platform::Image>()->fillAmount;
    EXPECT_EQ(fill, 0.0f) << "a quest without a target shows an empty bar";
    EXPECT_EQ(zero->child(3)->name(), "StoryQuestClaim12") << "and is done at once";

    // Progress redraws the list: quest 13 reaches its target.
    NotificationCenter::NotifyEvent(EventArgs(Events::QuestEvent, std::string("Gacha")));
    frames(2);
    // Both the list and the row are looked up again because the redraw replaces rows, and pointers
    // taken earlier may no longer be valid.
    row = engine->find("StoryQuestList")->findChild("13");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->child(3)->name(), "StoryQuestClaim13");
    EXPECT_EQ(row->child(2)->child(1)->getComponent<Platform::Text>()->text, "1/1");
    EXPECT_TRUE(log->contains("MainQuestCount:3"));
}

}  // namespace
}  // namespace Vellum::Testing
