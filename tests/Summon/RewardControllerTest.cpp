/*
 * Drives the reward panel on a headless engine the way a player would: open it with a list of
 * rewards, look at the scene objects that appear, press its buttons and count the "Reward
 * Confirmed" events. Ordinary rewards turn into cards cloned from an inactive template, while
 * special ones open areas of their own. Confirming clears the cards and posts the event, unless a
 * new cat was passed in, whose page then comes first and posts it instead. The shortfall panels
 * are separate and open with their own calls.
 */
#include "Cats/CatsFixture.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Layout.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/RewardPanel.hpp"
#include "Summon/RewardController.hpp"
#include "Summon/RewardDump.hpp"
#include "Summon/RewardItemController.hpp"

#include <nlohmann/json.hpp>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

RewardModel reward(RewardType type, std::string name, int count = 1) {
    RewardModel r;
    r.rewardType = type;
    r.name = std::move(name);
    r.count = count;
    return r;
}

// Each test gets its own engine and panel from SetUp, so cards left unconfirmed at the end of one
// test do not reach the next.
class RewardControllerTest : public Testing::CatsFixture {
protected:
    void SetUp() override {
        CatsFixture::SetUp();
        // The catalogues must be ready before a test looks up a cat by id, since the tests use the
        // returned pointer without checking it.
        readyCatalogues();
        panel = &Scenes::buildRewardPanel(*engine);
        frames(1);
    }

    // Active reward cards in the scene (the inactive template is not one).
    std::vector<SceneObject*> cards() const {
        // The order of the tag search is kept, and the tests rely on it matching the order of the
        // rewards: cards()[0] is the first ordinary reward.
        std::vector<SceneObject*> live;
        for (auto* object : engine->findObjectsWithTag(RewardController::kRewardItemTag)) {
            if (object->activeInHierarchy() && !object->isDestroyed()) live.push_back(object);
        }
        return live;
    }
    // Tests the object's own active flag, not the one that includes its parents, so a card hidden
    // only by a closed panel is not mistaken for the template.
    SceneObject* templateCard() const {
        for (auto* object : engine->liveObjects()) {
            if (object->tag() == RewardController::kRewardItemTag && !object->activeSelf()) return object;
        }
        return nullptr;
    }
    // The search passes over inactive objects, so a result means the object is showing. A name
    // that does not exist also reads as inactive, so a misspelt one would let an EXPECT_FALSE
    // pass.
    bool active(const char* name) const { return engine->find(name) != nullptr; }
    // Invokes the button's event directly, without pointer input or hit testing. The button has to
    // be active to be found; if it is not, the assertion ends only this helper and the test
    // carries on.
    void click(const char* name) {
        auto* object = engine->find(name);
        ASSERT_NE(object, nullptr) << name;
        object->getComponent<Button>()->onClick.Invoke();
    }
    // The text at `path` below the object named `root` ("" for the object itself).
    Text* text(const char* root, const char* path = "") const {
        // Closed panels are searched too, so their texts can be read or written while hidden. A
        // missing object or child gives null.
        auto* object = engine->findIncludingInactive(root);
        if (object && *path) object = object->findChild(path);
        return object ? object->getComponent<Text>() : nullptr;
    }
    // Makes the cat both owned and the current one. CurrentCat points at the catalogue's own
    // entry, which is also what is returned, so a friendship level set on the result is what the
    // panel shows.
    CatModel& ownHomeCat(int id) {
        CatModel* cat = cats().getCatDatabaseByID(id);
        cats().saveToInventory(cat);
        cats().CurrentCat = cat;
        return *cat;
    }

    RewardController* panel = nullptr;
};

TEST_F(RewardControllerTest, OrdinaryRewardsBecomeCardsAndSpecialOnesOpenTheSpecialArea) {
    ownHomeCat(5).friendshipLevel = 7;
    Testing::EventRecorder confirmed(Events::RewardConfirmed);
    panel->ShowRewards({reward(RewardType::special_friendship, ""), reward(RewardType::balance, "水晶", 3),
                        reward(RewardType::balance, "喵餅乾", 500)},
                       nullptr);
    frames(2);
    // Three rewards went in, but the friendship one opens the special area and makes no card.
    ASSERT_EQ(cards().size(), 2u);
    EXPECT_TRUE(active("RewardPanel"));
    EXPECT_TRUE(active("SpecialRewardPanel"));
    EXPECT_TRUE(active("SpecialFriendshipControl"));
    EXPECT_FALSE(active("SpecialCatImageControl"));
    EXPECT_EQ(text("FriendshipLevelText")->text, "7");
    EXPECT_EQ(text("FriendshipIndicateText")->text, "7");
    EXPECT_EQ(cards()[0]->findChild("CountText")->getComponent<Text>()->text, "X3");
    // The currency card's picture came from the reward-card resource named after the currency.
    EXPECT_NE(cards()[0]->findChild("Icon")->getComponent<Image>()->sprite, nullptr);

    Platform::StateDump& dump = Platform::stateDump(*engine);
    Summon::registerRewardDump(*engine);
    std::string shown;
    for (const auto& [key, provider] : dump.providers()) {
        if (key == "rewards") shown = provider();
    }
    // Both sides are parsed so that spacing and key order do not matter, while the order of the
    // rewards still does. The friendship reward is not in the dump either.
    EXPECT_EQ(nlohmann::json::parse(shown), nlohmann::json::parse(R"([{"name":"水晶","type":"balance","count":3},
        {"name":"喵餅乾","type":"balance","count":500}])"));

    click("RewardConfirmButton");
    frames(1);
    EXPECT_TRUE(cards().empty());
    EXPECT_FALSE(active("RewardPanel"));
    EXPECT_EQ(confirmed.count(), 1u);
    // The next opening starts without the last one's special area.
    panel->ShowRewards({reward(RewardType::item, "毛線球", 2)}, nullptr);
    // No frame is stepped first: the opening itself has to close the old special area.
    EXPECT_FALSE(active("SpecialRewardPanel"));
}

TEST_F(RewardControllerTest, EachKindOfCardLoadsItsIconFromItsOwnPlace) {
    const struct {
        RewardModel reward;
        const char* path;
    } cases[] = {
        {reward(RewardType::balance, "水晶"), "獎勵卡/水晶"},
        {reward(RewardType::cat, "小滴"), "Assets/Resources_moved/頭貼/小滴.png"},
        {reward(RewardType::item, "毛線球"), "Assets/Resources_moved/禮物/毛線球.png"},
        {reward(RewardType::special_story, "小滴"), ""},
    };
    // The path follows from the reward's type and name alone, so no panel has to be opened. A
    // story has an empty path, as it never becomes a card.
    for (const auto& c : cases) EXPECT_EQ(RewardItemController::iconPath(c.reward), c.path) << c.path;

}

TEST_F(RewardControllerTest, AStoryIsToldInTheSpecialAreaBesideItsCatNotAsACard) {
    RewardModel story = reward(RewardType::special_story, "小滴");
    // For a story the name says which cat it belongs to, and the text to show travels in
    // optionalData.
    story.optionalData = "小滴翻開筆記本的第一頁。";
    panel->ShowRewards({story, reward(RewardType::balance, "水晶", 20)}, nullptr);
    frames(2);
    ASSERT_EQ(cards().size(), 1u) << "only the gems are a card";
    EXPECT_TRUE(active("SpecialRewardPanel"));
    EXPECT_TRUE(active("SpecialStoryControl"));
    EXPECT_EQ(engine->find("StoryText")->getComponent<Text>()->text, story.optionalData);
    click("RewardConfirmButton");
    frames(1);
    panel->ShowRewards({reward(RewardType::item, "毛線球", 2)}, nullptr);
    EXPECT_FALSE(active("SpecialStoryControl"));
}

TEST_F(RewardControllerTest, TwoOpeningsKeepAllCardsAndOneConfirmRemovesThemButNotTheTemplate) {
    Testing::EventRecorder confirmed(Events::RewardConfirmed);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        panel->ShowRewards({reward(RewardType::balance, "水晶", 1), reward(RewardType::balance, "探索券", 2)}, nullptr);
        // A second opening before the confirm adds to the first, so 2 + 1 = 3 cards are expected.
        // The whole round runs twice to show that the panel can still make cards after a clean-up.
        panel->ShowRewards({reward(RewardType::item, "毛線球", 3)}, nullptr);
        frames(1);
        EXPECT_EQ(cards().size(), 3u);
        panel->ConfirmRewards();
        frames(1);
        EXPECT_TRUE(cards().empty());
        // The template carries the same tag as the cards, so a clean-up going by the tag alone
        // would remove it and leave later openings nothing to clone.
        ASSERT_NE(templateCard(), nullptr);
        // The event is counted per confirm, not per opening: two openings and one confirm add one.
        EXPECT_EQ(confirmed.count(), static_cast<std::size_t>(round + 1));
    }
    // An empty list still opens a panel that can be confirmed.
    panel->ShowRewards({}, nullptr);
    EXPECT_TRUE(panel->isOpen());
    click("RewardConfirmButton");
    EXPECT_EQ(confirmed.count(), 3u);
}

TEST_F(RewardControllerTest, ManyCardsShrinkToStayBetweenTheSpecialAreaAndTheConfirmButton) {
    ownHomeCat(5).friendshipLevel = 3;
    // Two ten-draws' worth before a confirm, and the friendship area open above them.
    std::vector<RewardModel> many{reward(RewardType::special_friendship, "")};
    // The counts run from 1 to 20, so the last card must read "X20". The friendship reward is the
    // list's 21st entry but not a card.
    for (int i = 0; i < 20; ++i) many.push_back(reward(RewardType::item, "毛線球", i + 1));
    panel->ShowRewards(many, nullptr);
    frames(1);
    // The layout is brought up to date before any rectangle is read, so that the positions below
    // are those of all twenty cards.
    Platform::layoutNow(*engine);
    ASSERT_EQ(cards().size(), 20u);
    const RectF special = uiFrame(*engine->find("SpecialRewardPanel")).rect;
    const RectF confirm = uiFrame(*engine->find("RewardConfirmButton")).rect;
    const RectF frame = uiFrame(*engine->find("RewardPanel")->findChild("Frame")).rect;
    for (std::size_t i = 0; i < cards().size(); ++i) {
        const RectF card = uiFrame(*cards()[i]).rect;
        // A rectangle's y is its lower edge and grows upwards, so y + h is the card's top. The
        // 0.01 here and below allows for float rounding.
        EXPECT_LE(card.y + card.h, special.y + 0.01f) << i;   // below the special area
        EXPECT_GE(card.y, confirm.y + confirm.h - 0.01f) << i;  // above the button
        EXPECT_GE(card.x, frame.x) << i;
        EXPECT_LE(card.x + card.w, frame.x + frame.w) << i;
        if (i > 0) {
            const RectF before = uiFrame(*cards()[i - 1]).rect;
            // Neighbouring cards must not overlap: each one starts to the right of the card before
            // it or lies wholly below it in a later row.
            EXPECT_TRUE(card.x >= before.x + before.w - 0.01f || card.y + card.h <= before.y + 0.01f) << i;
        }
    }
    EXPECT_LT(uiFrame(*cards()[0]).rect.w, 104);
    // Their texts shrank with them and still fit.
    EXPECT_EQ(cards()[19]->findChild("CountText")->getComponent<Text>()->text, "X20");
}

TEST_F(RewardControllerTest, ANewCatIsPresentedAfterTheListAndOnlyItsPageConfirms) {
    Testing::EventRecorder confirmed(Events::RewardConfirmed);
    const CatModel& cat = *cats().getCatDatabaseByID(30);
    // The second argument is the newly won cat. When it is not null, confirming the list opens
    // that cat's page and holds back the event until the page is confirmed.
    panel->ShowRewards({reward(RewardType::cat, cat.name)}, &cat);
    click("RewardConfirmButton");
    EXPECT_EQ(confirmed.count(), 0u);
    EXPECT_TRUE(active("UnlockCatPanel"));
    EXPECT_EQ(text("UnlockCatPanel", "Frame/Body/CatNameText")->text, cat.name);
    auto* page = engine->find("UnlockCatPanel");
    frames(2);
    auto* tier = page->findChild("Frame/Body/Stage/TierImage")->getComponent<Image>();
    EXPECT_EQ(tier->color.a, 1.0f);
    EXPECT_NE(tier->sprite, nullptr);

    click("UnlockCatConfirmButton");
    EXPECT_EQ(confirmed.count(), 1u);
    EXPECT_FALSE(active("UnlockCatPanel"));
    // The cat was presented once: the next confirm goes straight to "Reward Confirmed".
    panel->ShowRewards({}, nullptr);
    click("RewardConfirmButton");
    EXPECT_EQ(confirmed.count(), 2u);
    EXPECT_FALSE(active("UnlockCatPanel"));
}

TEST_F(RewardControllerTest, SpecialPicturesShowTheCatTheRewardNamesElseTheHomeCat) {
    ownHomeCat(5);
    const std::string named = cats().getCatDatabaseByID(30)->name;
    // Gives the name of the sprite on the control's first child, whether or not the control is
    // open. No sprite gives an empty string, so the check fails with a message instead of
    // following a null pointer.
    auto pictureOf = [&](const char* control) {
        auto* image = engine->findIncludingInactive(control)->children()[0]->getComponent<Image>();
        return image->sprite ? image->sprite->name : std::string();
    };
    panel->ShowRewards({reward(RewardType::special_catImage, named), reward(RewardType::special_profilePics, named)},
                       nullptr);
    frames(2);
    // The two pictures are told apart by their sprite names: the cat image has an "x" before the
    // cat's name, the profile picture a "★" after it.
    EXPECT_NE(pictureOf("SpecialCatImageControl").find("x" + named), std::string::npos) << pictureOf("SpecialCatImageControl");
    EXPECT_NE(pictureOf("SpecialProfilePicControl").find(named + "★"), std::string::npos);

    click("RewardConfirmButton");
    const std::string home = cats().CurrentCat->name;
    // An empty name falls back to the current cat. That is cat 5, while the last opening showed
    // cat 30, so a picture left over from before would not match.
    panel->ShowRewards({reward(RewardType::special_profilePics, "")}, nullptr);
    frames(2);
    EXPECT_NE(pictureOf("SpecialProfilePicControl").find(home + "★"), std::string::npos);
}

TEST_F(RewardControllerTest, ShortfallPanelsOpenWithTheCostAndCloseWithTheirButtons) {
    panel->ShowInsufficientGemPanel(300);
    EXPECT_TRUE(active("GemInsufficientPanel"));
    EXPECT_EQ(text("GemInsufficientPanel", "Frame/Body/CostRow/CostText")->text, "300");
    click("GemInsufficientCloseButton");
    EXPECT_FALSE(active("GemInsufficientPanel"));

    panel->ShowInsufficientSummonTicketPanel(10);
    EXPECT_EQ(text("SummonTicketInsufficientPanel", "Frame/Body/CostRow/CostText")->text, "10");
    panel->ShowInsufficientCookiePanel();
    EXPECT_TRUE(active("CookieInsufficientPanel"));

    // Without a cost text the panel opens and nothing is written.
    panel->gemInsufficientCostText = nullptr;
    // The first opening left "300" in this text. It is cleared so that a write by the next call
    // would show.
    text("GemInsufficientPanel", "Frame/Body/CostRow/CostText")->text = "";
    panel->ShowInsufficientGemPanel(300);
    EXPECT_TRUE(active("GemInsufficientPanel"));
    EXPECT_EQ(text("GemInsufficientPanel", "Frame/Body/CostRow/CostText")->text, "");
}

}  // namespace
