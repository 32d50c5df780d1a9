#include "Cats/GiftBoxFixture.hpp"
#include "Tutorial/MarketLessonBox.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

namespace Vellum::Testing {
namespace {

using MarketLessonBoxTest = GiftBoxFixture;

// A player who follows the market lesson is never short: what the five X1 bonus puddings
// (150 each) would lack is given once, and every purchase then goes into the box.
TEST_F(MarketLessonBoxTest, GivesWhatTheBonusPurchasesWouldBeShortOfOnce) {
    GameFlowSystem::MarketLessonBox box;
    box.topUp(*display, 5);
    frames(5);
    EXPECT_FALSE(log->contains("Tutorial: gives")) << "5000 cookies are enough";

    await(hub->balances().decrementBalance("COOKIES", 4900));
    ASSERT_TRUE(stepUntil([] { return PlayerDataManager::Instance().Available(BalanceType::cookie) == 100; }));
    for (int frame = 0; frame < 60; ++frame) {
        box.topUp(*display, 5);
        frames();
    }
    EXPECT_TRUE(log->contains("Tutorial: gives 650 cookies for the 5 gifts the lesson asks for"));
    EXPECT_EQ(PlayerDataManager::Instance().Available(BalanceType::cookie), 750) << "given once";

    for (int i = 0; i < 5; ++i) {
        display->PurchaseGiftItem();
        frames();
    }
    EXPECT_EQ(display->packedGifts.size(), 5u);
    seconds(2);
    EXPECT_TRUE(display->GiftsPaidFor());
    EXPECT_EQ(serviceBalance("COOKIES"), 0) << "all five paid";
}

}  // namespace
}  // namespace Vellum::Testing
