/*
 * These tests drive the cat collection book through its real scene: cards, tier tabs, the page of
 * one cat, its letters, summoning and the star upgrade. A test usually readies cat models first,
 * then calls openBook to build the scene, openPage to show one cat, and finally reads the widgets
 * back. The models are shared by pointer with the game, so a test changes a field directly and
 * opens the page again to have it shown. Upgrades also depend on the cookie balance, which settles
 * only after some frames, so the helpers step the engine before anything is checked.
 */
#include "Account/AuthManager.hpp"
#include "Account/PlayerDataManager.hpp"
#include "Cats/CatsFixture.hpp"
#include "Collection/CardController.hpp"
#include "Collection/CatCollectionsPageManager.hpp"
#include "Collection/CatInfoController.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/Scenes.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Slider.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/CollectionScreen.hpp"
#include "Summon/RewardController.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vellum::Testing {
namespace {

using namespace Platform;

class CollectionTest : public CatsFixture {
protected:
    // The base fixture has to run first, because the presentation is installed on its engine.
    void SetUp() override {
        CatsFixture::SetUp();
        readyCatalogues();
        std::string error;
        installPresentation(*engine, PresentationOptions{}, error);
    }
    // Anything that decides how the cards look, such as held cats or the first-play flag, is set
    // before this call. It returns void because the ASSERT macros require that.
    void openBook() {
        engine->scenes().registerScene(Scenes::kCollectionsScene, Scenes::buildCollectionScreen);
        ASSERT_TRUE(engine->scenes().loadScene(Scenes::kCollectionsScene));
        book = engine->findObjectOfType<CatCollectionsPageManager>();
        ASSERT_NE(book, nullptr);
        // The introductions arrive some frames after the scene does, and a page opened before then
        // would have no texts to show.
        ASSERT_TRUE(stepUntil([&] { return !book->CatIntroductions().empty(); })) << "the introductions did not load";
        frames(2);
    }
    std::vector<CardController*> cards() {
        std::vector<CardController*> shown;
        for (auto* object : engine->findObjectsWithTag(CatCollectionsPageManager::kCardTag)) {
            if (auto* card = object->getComponent<CardController>()) shown.push_back(card);
        }
        return shown;
    }
    // Looks the card up by its object name, so cat 30 is "CollectionCard30". Gives null when no
    // such object exists.
    CardController* cardOf(int id) {
        auto* object = engine->find("CollectionCard" + std::to_string(id));
        return object ? object->getComponent<CardController>() : nullptr;
    }
    // Goes through book, so openBook must have succeeded before this or rewards() is used.
    CatInfoController& page() { return *book->catInfoPanel->getComponent<CatInfoController>(); }
    ::RewardController& rewards() { return *page().rewardControl->getComponent<::RewardController>(); }
    // Puts the catalogue's own model into the inventory and returns it, so later edits by a test
    // reach the object that the page shows.
    CatModel* own(int id) {
        CatModel* cat = cats().getCatDatabaseByID(id);
        cats().saveToInventory(cat);
        return cat;
    }
    void openPage(CatModel* cat) {
        book->OpenCatInfoPanel(cat);
        frames(2);
    }
    void giveCookies(int amount) {
        auto& player = PlayerDataManager::Instance();
        // Frames run first so that the target is worked out from a settled balance. Waiting for
        // the changes in flight to reach 0 as well keeps a late refresh from altering the balance
        // under the next step.
        frames(2);
        const auto target = player.Cookies() + amount;
        player.IncrementBalance(BalanceType::cookie, amount);
        ASSERT_TRUE(stepUntil([&] { return player.Cookies() == target && player.ChangesInFlight() == 0; }));
    }
    // Presses the upgrade and lets the charge and the balance refresh settle.
    void upgrade() {
        page().upgradeCatStarLevel();
        frames(10);
    }

    CatCollectionsPageManager* book = nullptr;
};

TEST_F(CollectionTest, TheBookHasACardPerCatAndOnlyHeldOnesOpenAPage) {
    CatModel* held = own(30);
    held->starFragments = 5;  // of 10
    CatModel* noRequirement = own(36);
    noRequirement->starFragments = 5;
    // With no requirement the progress would be 5 divided by 0; the text still reads "5/0" and the
    // slider has to stay at 0.
    noRequirement->starUpgradeRequiredAmount = 0;
    openBook();
    EXPECT_EQ(cards().size(), cats().CatDatabase().size());
    EXPECT_EQ(book->collectionProgressText->text, "喵喵收集進度：2/42");

    CardController* heldCard = cardOf(30);
    ASSERT_NE(heldCard, nullptr);
    EXPECT_TRUE(heldCard->button->interactable);
    EXPECT_EQ(heldCard->catLv->text, "Lv1");
    EXPECT_EQ(heldCard->starProgressText->text, "5/10");
    EXPECT_FLOAT_EQ(heldCard->starProgress->value(), 0.5f);
    EXPECT_EQ(cardOf(36)->starProgressText->text, "5/0");
    EXPECT_FLOAT_EQ(cardOf(36)->starProgress->value(), 0.0f);
    CardController* unknown = cardOf(1);
    EXPECT_FALSE(unknown->button->interactable);
    EXPECT_EQ(unknown->catLv->text, "未知");
    EXPECT_FALSE(unknown->catName->sceneObject().activeSelf());

    // Invoking the click event, not OpenCatInfoPanel, also proves that the card is wired to its
    // own cat.
    heldCard->button->onClick.Invoke();
    frames(2);
    EXPECT_TRUE(book->catInfoPanel->activeSelf());
    EXPECT_FALSE(book->catCollectionPanel->activeSelf());
    EXPECT_EQ(page().currentCat(), held);
    book->CloseCatInfoPanel();
    EXPECT_TRUE(book->catCollectionPanel->activeSelf());
}

TEST_F(CollectionTest, ATierTabShowsThatTiersCatsInCatalogueOrder) {
    openBook();
    book->SelectListFilter(3);
    frames(1);
    std::vector<int> expected;
    for (const auto& cat : cats().CatDatabase()) {
        if (cat->tier == "B") expected.push_back(cat->id);
    }
    std::vector<int> shown;
    for (auto* card : cards()) shown.push_back(card->cat()->id);
    EXPECT_EQ(shown, expected);
    book->SelectListFilter(0);
    frames(1);
    // Going from the B tab back to tab 0 must give exactly one card per cat; any B card left
    // behind would make the count too high.
    EXPECT_EQ(cards().size(), cats().CatDatabase().size()) << "the old cards are gone";
}

TEST_F(CollectionTest, AFirstTimePlayerSeesOnlyCat30OnEveryTab) {
    AuthManager::Instance().isFirstTimePlay = true;
    openBook();
    for (int filter : {0, 1, 3, 5}) {
        book->SelectListFilter(filter);
        frames(1);
        ASSERT_EQ(cards().size(), 1u) << "tab " << filter;
        EXPECT_EQ(cards()[0]->cat()->id, 30);
    }
}

TEST_F(CollectionTest, LettersUnlockAtFriendship1And50And100) {
    CatModel* cat = own(30);
    openBook();
    struct Case {
        int friendship;
        bool first, second, third;
    };
    // The values sit on the thresholds themselves, so a comparison that wrongly excludes 1, 50 or
    // 100 fails here.
    for (const Case& c : {Case{0, false, false, false}, Case{1, true, false, false}, Case{50, true, true, false},
                          Case{100, true, true, true}}) {
        cat->friendshipLevel = c.friendship;
        openPage(cat);
        EXPECT_EQ(page().level1Mail->interactable, c.first) << "friendship " << c.friendship;
        EXPECT_EQ(page().level50Mail->interactable, c.second) << "friendship " << c.friendship;
        EXPECT_EQ(page().level100Mail->interactable, c.third) << "friendship " << c.friendship;
        EXPECT_EQ(page().level1MailLockIcon->activeSelf(), !c.first);
        EXPECT_EQ(page().level100MailLockIcon->activeSelf(), !c.third);
    }
    const auto& texts = book->CatIntroductions().at(cat->name);
    page().ShowCatFriendshipLetter(100);
    // The letter unlocked at friendship 100 is stored under the key "level150Letter".
    EXPECT_EQ(page().friendshipLetterText->text, texts.at("level150Letter"));
    EXPECT_EQ(page().catNameLevelText->text, "Lv100 伊拉的信");
    page().ShowCatFriendshipLetter(7);  // not a letter: the panel keeps its text
    EXPECT_EQ(page().friendshipLetterText->text, texts.at("level150Letter"));
    // The title shows the cat's own level, still 1, although its friendship is 100 by now.
    EXPECT_EQ(page().levelAndNameText->text, "Lv1 伊拉");
    EXPECT_EQ(page().backStoryText->text, texts.at("introduction"));
}

TEST_F(CollectionTest, ACatWithoutAnIntroductionGetsAnEmptyPage) {
    CatModel* cat = own(30);
    openBook();
    page().ReloadCatInfo(cat, {});
    page().ShowCatFriendshipLetter(1);
    EXPECT_EQ(page().backStoryText->text, "");
    EXPECT_EQ(page().friendshipLetterText->text, "");
}

TEST_F(CollectionTest, SummoningMakesTheCatTheHomeCatOnce) {
    CatModel* home = own(30);
    CatModel* other = own(36);
    cats().updateSelectedCat(home);
    openBook();
    openPage(home);
    EXPECT_FALSE(page().summonCatButton->interactable) << "the home cat is home already";

    openPage(other);
    ASSERT_TRUE(page().summonCatButton->interactable);
    // Recording starts just before the change, so the earlier updateSelectedCat is not counted.
    EventRecorder summoned(Events::CatSummoned);
    page().changeCat();
    EXPECT_EQ(cats().CurrentCat, other);
    EXPECT_FALSE(page().summonCatButton->interactable);
    EXPECT_EQ(summoned.count(), 1u);
}

TEST_F(CollectionTest, TheUpgradeChargesWholeCookiesAndIsOfferedPastTheRequirement) {
    CatModel* king = own(1);  // tier "S", level 1: 1000 cookies
    king->starFragments = king->starUpgradeRequiredAmount - 1;
    openBook();
    openPage(king);
    EXPECT_FALSE(page().starLevelUpgradeButton->sceneObject().activeSelf()) << "not enough fragments";

    king->starFragments = king->starUpgradeRequiredAmount + 15;  // a third duplicate went past it
    // The page is opened again because the button's visibility is worked out from the fragments
    // when the page loads.
    openPage(king);
    ASSERT_TRUE(page().starLevelUpgradeButton->sceneObject().activeSelf());
    EXPECT_TRUE(page().upgradableIcon->activeSelf());

    giveCookies(999);
    upgrade();
    EXPECT_EQ(king->starLevel, 1) << "999 cookies are not enough";
    EXPECT_TRUE(rewards().cookieInsufficientPanel->activeSelf());
    rewards().cookieInsufficientPanel->SetActive(false);

    // The refused attempt took nothing, so 999 + 1 makes exactly the 1000 needed and leaves 0.
    giveCookies(1);
    upgrade();
    EXPECT_EQ(king->starLevel, 2);
    EXPECT_EQ(king->starFragments, 15) << "the surplus is kept";
    EXPECT_EQ(PlayerDataManager::Instance().Cookies(), 0);
    EXPECT_EQ(page().starLevelText->text, "星階2");
    EXPECT_FALSE(rewards().isOpen()) << "no picture before rank 15";
}

TEST_F(CollectionTest, ACostOf504PassesWith504Cookies) {
    CatModel* cat = own(8);  // tier "D"
    // 0.168 has no exact binary form, so the product may land slightly off 504. With exactly 504
    // cookies held, a cost even a fraction higher would refuse the upgrade.
    cat->level = 2;          // 0.168 x 3000
    cat->starFragments = cat->starUpgradeRequiredAmount;
    openBook();
    openPage(cat);
    giveCookies(504);
    upgrade();
    EXPECT_EQ(cat->starLevel, 2);
    EXPECT_EQ(PlayerDataManager::Instance().Cookies(), 0);
}

TEST_F(CollectionTest, RanksFifteenAndTwentyBringThePictures) {
    CatModel* cat = own(8);
    // Enough for two upgrades: each takes one requirement of fragments and 168 cookies, hence the
    // 336 given below.
    cat->starFragments = cat->starUpgradeRequiredAmount * 2;
    cat->starLevel = 14;
    openBook();
    openPage(cat);
    giveCookies(168 * 2);
    upgrade();
    ASSERT_EQ(cat->starLevel, 15);
    EXPECT_TRUE(cat->isWeaponEquipped);
    EXPECT_TRUE(rewards().specialRewardCatImageControl->activeSelf());
    EXPECT_FALSE(rewards().specialRewardProfilePicControl->activeSelf());
    rewards().ConfirmRewards();

    // Skips ranks 16 to 18, so that the second upgrade is the one that reaches 20.
    cat->starLevel = 19;
    openPage(cat);
    upgrade();
    ASSERT_EQ(cat->starLevel, 20);
    EXPECT_TRUE(rewards().specialRewardProfilePicControl->activeSelf());
}

}  // namespace
}  // namespace Vellum::Testing
