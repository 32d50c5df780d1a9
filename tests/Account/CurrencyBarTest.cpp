#include "Account/PlayerDataManager.hpp"
#include "Account/PlayerDataUIController.hpp"
#include "Cats/CatsFixture.hpp"
#include "Platform/Services/Subscription.hpp"
#include "Platform/UI/Image.hpp"

#include <vector>

using namespace Vellum;
using namespace Vellum::Platform;

namespace Vellum::Testing {
namespace {

// The currency bar with the balance manager, and every cookie change the service reports.
class CurrencyBarTest : public CatsFixture {
protected:
    void SetUp() override {
        CatsFixture::SetUp();
        // The catalogues come before the managers and the bar, and selectPricedCat looks its cat
        // up there.
        readyCatalogues();
        engine->createObject("PlayerManagers").addComponent<PlayerDataManager>();
        bar = &engine->createObject("CurrencyBar").addComponent<PlayerDataUIController>();
        cookieChanges = hub->balances().onBalanceUpdated([this](const std::string& id) {
            // Only cookies are recorded, so a change to another currency cannot look like an extra
            // credit.
            if (id == "COOKIES") changedAt.push_back(engine->time().frameCount());
        });
        frames(2);
    }
    // A tier "C" cat at level 50: 27 cookies a piece.
    void selectPricedCat() {
        CatModel* cat = cats().getCatDatabaseByID(5);
        ASSERT_NE(cat, nullptr);
        // The 27 cookies expected in these tests hold for this tier, so a changed catalogue stops
        // here and not at a puzzling balance.
        ASSERT_EQ(cat->tier, "C");
        cat->level = 50;
        cats().saveToInventory(cat);
        cats().CurrentCat = cat;
    }
    void collect(int pieces, int framesApart) {
        for (int i = 0; i < pieces; ++i) {
            NotificationCenter::NotifyEvent("Collected Loot");
            frames(framesApart);
        }
    }

    PlayerDataUIController* bar = nullptr;
    Subscription cookieChanges;
    std::vector<std::uint64_t> changedAt;
};

TEST_F(CurrencyBarTest, PiecesArePaidInOneCallAfterTheCollectingPauses) {
    selectPricedCat();
    for (int i = 0; i < 5; ++i) {
        NotificationCenter::NotifyEvent("Collected Loot");
        frames(3);  // 0.05 s apart
    }
    // The loop runs three frames after its last notification, so that piece arrived three frames
    // before the current count.
    const auto lastPiece = engine->time().frameCount() - 3;
    frames(30);
    ASSERT_EQ(changedAt.size(), 1u) << "one economy call for the five pieces";
    const double after = static_cast<double>(changedAt[0] - lastPiece) * kStep;
    EXPECT_GE(after, 0.12 - kStep);
    // With steps of 1/60 s the credit must land between about 0.10 s and 0.17 s after the last
    // piece.
    EXPECT_LE(after, 0.12 + 3 * kStep);
    EXPECT_EQ(serviceBalance("COOKIES"), 5 * 27);
}

// A credit still waiting is sent at once when the app pauses or the bar goes, and waits
// (unpaid, not lost) while no cat can price it.
TEST_F(CurrencyBarTest, APendingCreditIsNeverDropped) {
    selectPricedCat();
    NotificationCenter::NotifyEvent("Collected Loot");
    frames(1);
    engine->setApplicationPaused(true);
    // Checked before another frame runs: the pause itself has to send the credit.
    EXPECT_FALSE(bar->creditPending());
    engine->setApplicationPaused(false);
    frames(1);
    EXPECT_EQ(serviceBalance("COOKIES"), 27);

    NotificationCenter::NotifyEvent("Collected Loot");
    NotificationCenter::NotifyEvent("Collected Loot");
    engine->destroy(bar->sceneObject());
    frames(2);
    // 27 from the first half plus two pieces at 27 makes 81.
    EXPECT_EQ(serviceBalance("COOKIES"), 3 * 27);
}

// Quitting sends it at once, before the quit waits for the calls in flight; the cat that
// prices it is still there, whatever order the objects were made in.
TEST_F(CurrencyBarTest, AQuitSendsThePendingCreditAtOnce) {
    selectPricedCat();
    collect(2, 1);
    EXPECT_TRUE(bar->creditPending());
    engine->beginQuit();
    EXPECT_FALSE(bar->creditPending());
    // A quitting engine steps no more frames here: the call's answer is taken by hand.
    hub->waitForBackend();
    engine->mainThread().drain();
    EXPECT_EQ(changedAt.size(), 1u);
}

TEST_F(CurrencyBarTest, WithoutAPricedCatThePiecesWaitForOne) {
    cats().CurrentCat = nullptr;
    collect(2, 1);
    frames(30);
    EXPECT_TRUE(bar->creditPending());
    EXPECT_EQ(bar->pendingPieces(), 2);
    EXPECT_TRUE(changedAt.empty());

    CatModel* cat = cats().getCatDatabaseByID(5);
    cat->level = 101;  // off the table: still waiting
    cats().CurrentCat = cat;
    frames(10);
    EXPECT_EQ(bar->pendingPieces(), 2);

    // Only the level changes; no new piece arrives, so the bar has to price the waiting two by
    // itself, giving 54.
    cat->level = 50;
    frames(10);
    EXPECT_FALSE(bar->creditPending());
    EXPECT_EQ(serviceBalance("COOKIES"), 2 * 27);
}

// A new player's bar shows the catalogue's stand-in while no cat is owned, and the first cat
// they get as soon as they have it, with no screen to reopen.
TEST_F(CurrencyBarTest, ThePictureFollowsTheFirstCatOwned) {
    auto& picture = engine->createObject("Portrait").addComponent<Image>();
    bar->playerDataUIPFPImage = &picture;
    ASSERT_TRUE(cats().AvailableCats().empty());
    frames(20);
    EXPECT_EQ(bar->shownPictureCat(), 5);

    CatModel* first = cats().getCatDatabaseByID(30);
    ASSERT_NE(first, nullptr);
    cats().CatGranted(*first);
    frames(20);
    EXPECT_EQ(bar->shownPictureCat(), 30);
}

}  // namespace
}  // namespace Vellum::Testing
