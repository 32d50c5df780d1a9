/*
 * Drives the daily store page through its public methods and reads the result back from the texts,
 * panels and buttons it was wired to. The fixture builds the widgets under an inactive root and
 * activates it last, after which a frame is enough for the offers to be drawn. The tests then
 * cover the random draw, the purchase panels, the crystal offer and the page switching. A separate
 * pair of checks at the end follows ShopOperate's document read through the log, once succeeding
 * and once failing.
 */
#include "Cats/EconomyFixture.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Scrollbar.hpp"
#include "Platform/UI/Text.hpp"
#include "Shop/DailyStore.hpp"
#include "Shop/ShopOperate.hpp"

#include <set>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

// The store page wired as a screen would wire it (pictures stand in as named sprites).
class DailyStoreTest : public Testing::EngineFixture {
protected:
    DailyStore& buildStore() {
        auto& root = engine->createObject("Store");
        // The root stays inactive while the fields are filled in, so that the component does not
        // start working with half of its references unset.
        root.SetActive(false);
        auto& store = root.addComponent<DailyStore>();
        store.yback_text = &text(root, "Crystal");
        for (int i = 0; i < DailyStore::kSlots; ++i) {
            auto& slot = engine->createObject("Slot", &root);
            slot.addComponent<Image>();
            store.yback[i] = &slot;
            store.Price[i] = &text(root, "Price");
        }
        // Item sprites are numbered from 1 to match the item numbers SlotItem returns, where 0
        // stands for a cat item. Cat sprites are numbered from 0.
        for (int k = 0; k < DailyStore::kItems; ++k) store.Items[k] = named("item" + std::to_string(k + 1));
        for (int k = 0; k < DailyStore::kCatItems; ++k) store.CatItem[k] = named("cat" + std::to_string(k));
        for (auto& b : store.buttons) {
            b = &engine->createObject("Offer", &root).addComponent<Button>();
            // Starts switched off so that the first test can see the store turn the offers on.
            b->interactable = false;
        }
        for (int i = 0; i < 3; ++i) store.page[i] = &engine->createObject("Page", &root);
        for (int i = 0; i < 9; ++i) {
            // The texts hold the amounts the panels must show: index 3 reads "400" in PinkScore,
            // and index 8 reads "9" in PinkDaimond.
            store.PinkScore[i] = &text(root, "PinkS", std::to_string(100 * (i + 1)));
            store.PinkDaimond[i] = &text(root, "PinkD", std::to_string(i + 1));
        }
        for (int i = 0; i < 3; ++i) store.PurpleScore[i] = &text(root, "Purple", std::to_string(500 * (i + 1)));
        store.daimondpanel = &panel(root);
        store.DaimondText = &text(root, "DaimondText");
        store.daimondpanel2 = &panel(root);
        store.daimondtext2 = &text(root, "DaimondText2");
        store.cookiespanel = &panel(root);
        store.CookiesText = &text(root, "CookiesText");
        store.daimonderror = &panel(root);
        store.cookieserror = &panel(root);
        store.page1slider = &engine->createObject("Slider", &root).addComponent<Scrollbar>();
        store.Loading = &engine->createObject("Loading", &root);
        store.Loading->SetActive(false);
        // Activation has to come last. Loading is off just before it and the first test finds it
        // on as soon as this method returns, so start-up work has already run by then.
        root.SetActive(true);
        return store;
    }

    // Gives the name of the sprite in a slot, or an empty string while the slot has none, so a
    // comparison fails cleanly instead of reading through null.
    static std::string shownSprite(const DailyStore& store, int slot) {
        auto* image = store.yback[slot]->getComponent<Image>();
        return image->sprite ? image->sprite->name : "";
    }

private:
    Text& text(SceneObject& parent, const char* name, std::string value = "") {
        auto& t = engine->createObject(name, &parent).addComponent<Text>();
        t.text = std::move(value);
        return t;
    }
    SceneObject& panel(SceneObject& parent) {
        auto& p = engine->createObject("Panel", &parent);
        p.SetActive(false);
        return p;
    }
    static std::shared_ptr<Sprite> named(std::string name) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = std::move(name);
        return sprite;
    }
};

TEST_F(DailyStoreTest, TheOffersAreDrawnOnceWithAThreeDigitCrystalAndDistinctItems) {
    for (std::uint64_t seed : {1u, 5u, 99u, 1234u, 777u}) {
        // The seed is set before the store is built, so the draw of that pass can be repeated from
        // the seed number in a failure message.
        engine->random().setSeed(seed);
        auto& store = buildStore();
        EXPECT_TRUE(store.Loading->activeSelf());
        frames(1);
        EXPECT_FALSE(store.refresh);
        EXPECT_FALSE(store.Loading->activeSelf()) << "the page is ready once the offers are up";
        const std::string crystal = store.yback_text->text;
        EXPECT_TRUE(crystal == "010" || crystal == "050" || crystal == "100") << crystal;
        // The shown text is padded to three digits but is read as decimal, so "010" must equal a
        // RandomCrystal of 10.
        EXPECT_EQ(std::stoi(crystal), store.RandomCrystal);

        std::set<int> regular;
        std::size_t regularSlots = 0;
        for (int i = 0; i < DailyStore::kSlots; ++i) {
            const int item = store.SlotItem(i);
            // A slot holding a cat item has the fixed price 800 and a sprite whose name begins
            // with "cat"; rfind with position 0 tests just the start of the name.
            if (item == 0) {
                EXPECT_EQ(store.Price[i]->text, "800");
                EXPECT_EQ(shownSprite(store, i).rfind("cat", 0), 0u);
                EXPECT_NE(i, 0) << "a cat item is never accepted for the first slot";
                continue;
            }
            // These bounds are fatal because the next line uses item - 1 as an index: item 1 reads
            // the first price and item 11 the eleventh.
            ASSERT_GE(item, 1);
            ASSERT_LE(item, 11);
            EXPECT_EQ(store.Price[i]->text, DailyStore::kItemPrices[item - 1]);
            EXPECT_EQ(shownSprite(store, i), "item" + std::to_string(item));
            // Slots with regular items put their number in the set, which drops duplicates. Its
            // size equals the number of such slots exactly when no regular item was drawn twice.
            // Cat slots were skipped above and do not count.
            regular.insert(store.ybackNum[i]);
            ++regularSlots;
        }
        EXPECT_EQ(regular.size(), regularSlots) << "seed " << seed;
        for (const auto& b : store.buttons) EXPECT_TRUE(b->interactable);
        // Drawn once: later frames leave the offers alone.
        const std::string before = store.Price[4]->text;
        frames(3);
        EXPECT_EQ(store.Price[4]->text, before);
        // Removes this store before the next seed builds its own, and gives the engine frames to
        // finish the removal.
        engine->destroy(store.sceneObject());
        frames();
    }
}

TEST_F(DailyStoreTest, APriceOpensTheGemPanelAndAnUnknownPriceOnlyClicks) {
    auto& store = buildStore();
    frames(1);
    // The drawn price is random, so the test writes its own. The buy methods count from 1 and the
    // slots from 0: buy2 reads Price[1] and buy3 reads Price[2].
    store.Price[1]->text = "800";
    store.buy2();
    EXPECT_TRUE(store.daimondpanel->activeSelf());
    EXPECT_EQ(store.DaimondText->text, "800");
    store.CloseDaimondBuy();
    EXPECT_FALSE(store.daimondpanel->activeSelf());

    // The panel was closed just above, so finding it still closed after buy3 shows that a price of
    // 999 did not open it.
    store.Price[2]->text = "999";
    store.buy3();
    EXPECT_FALSE(store.daimondpanel->activeSelf());

    // The argument counts from 1, so 4 picks PinkScore[3], which the fixture filled with "400".
    store.PinkS(4);
    EXPECT_TRUE(store.cookiespanel->activeSelf());
    EXPECT_EQ(store.CookiesText->text, "400");
    store.PinkD(9);
    EXPECT_EQ(store.daimondtext2->text, "9");
    // Purple and PinkD write to the same text, so "9" gives way to "1500", the third purple amount
    // (500 × 3).
    store.Purple(3);
    EXPECT_TRUE(store.daimondpanel2->activeSelf());
    EXPECT_EQ(store.daimondtext2->text, "1500");
}

TEST_F(DailyStoreTest, TheCrystalOfferIsTakenOnceAndItsButtonStaysOff) {
    auto& store = buildStore();
    frames(1);
    store.buyCrystal();
    // A false flag means the offer is taken. Index 0 is the crystal in both buys and buttons.
    EXPECT_FALSE(store.buys[0]);
    frames(3);
    EXPECT_FALSE(store.buttons[0]->interactable);
    EXPECT_TRUE(store.buttons[1]->interactable);
    store.buttons[0]->interactable = true;  // whatever turns it back on, the next frame turns it off
    frames(1);
    EXPECT_FALSE(store.buttons[0]->interactable);
    // Saving copies the flags and the crystal amount into store.shop. Of the six flags just the
    // first is false, since nothing else was bought.
    store.SaveShopData();
    EXPECT_EQ(store.shop.buys, (std::vector<bool>{false, true, true, true, true, true}));
    EXPECT_EQ(store.shop.RandomCrystal, store.RandomCrystal);
}

TEST_F(DailyStoreTest, PagesAndTheShortfallPanelsSwitchAsAsked) {
    auto& store = buildStore();
    frames(1);
    store.page2();
    EXPECT_FALSE(store.page[0]->activeSelf());
    EXPECT_TRUE(store.page[1]->activeSelf());
    EXPECT_FALSE(store.page[2]->activeSelf());
    store.daimonderror->SetActive(true);
    // The scrollbar is moved away from 0 first, so that its return to 0 can be put down to
    // daimonderrorGo.
    store.page1slider->setValue(1);
    store.daimonderrorGo();
    EXPECT_FALSE(store.daimonderror->activeSelf());
    EXPECT_EQ(store.page1slider->value(), 0.0f);
}

using ShopOperateTest = Testing::EconomyFixture;

TEST_F(ShopOperateTest, TheTestDocumentIsLoggedAndAFailedReadIsReportedAsSuch) {
    // Adding the component is all it takes to start the read. The answer arrives some steps later,
    // which is why the test steps until the log line appears.
    auto& first = engine->createObject("Check").addComponent<ShopOperate>();
    (void)first;
    ASSERT_TRUE(stepUntil([&] { return log->contains("ShopOperate: test/testConnect"); }));
    EXPECT_TRUE(log->contains("vvv"));

    // The fault is armed before the second component exists and applies to one document read, so
    // it hits the read that component starts.
    hub->faults().failNext(CallKind::DocumentRead, 1, "the store is unreachable");
    engine->createObject("Check2").addComponent<ShopOperate>();
    ASSERT_TRUE(stepUntil([&] { return log->containsError("reading \"test/testConnect\" failed"); }));
    EXPECT_TRUE(log->containsError("the store is unreachable"));
}

}  // namespace
