#include "Cats/GiftBoxFixture.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Tutorial/MarketLessonBox.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

namespace Vellum::Testing {
namespace {

class MarketLessonBoxTest : public GiftBoxFixture {
protected:
    std::string givenRecord() {
        auto values = cloudValues({GameFlowSystem::MarketLessonBox::kGivenKey});
        auto it = values.find(GameFlowSystem::MarketLessonBox::kGivenKey);
        return it == values.end() ? std::string("(none)") : it->second;
    }
    void topUpFor(GameFlowSystem::MarketLessonBox& box, int frameCount) {
        for (int frame = 0; frame < frameCount; ++frame) {
            box.topUp(*display, 5);
            frames();
        }
    }
};

// A player who follows the market lesson is never short: what the five X1 bonus puddings
// (150 each) would lack is given once, and every purchase then goes into the box.
TEST_F(MarketLessonBoxTest, GivesWhatTheBonusPurchasesWouldBeShortOfOnce) {
    GameFlowSystem::MarketLessonBox box;
    box.topUp(*display, 5);
    frames(5);
    EXPECT_FALSE(log->contains("Tutorial: gives")) << "5000 cookies are enough";

    await(hub->balances().decrementBalance("COOKIES", 4900));
    ASSERT_TRUE(stepUntil([] { return PlayerDataManager::Instance().Available(BalanceType::cookie) == 100; }));
    topUpFor(box, 60);
    EXPECT_TRUE(log->contains("Tutorial: gives 650 cookies for the 5 gifts the lesson asks for"));
    EXPECT_EQ(PlayerDataManager::Instance().Available(BalanceType::cookie), 750) << "given once";
    EXPECT_EQ(givenRecord(), "650") << "with the record that it was given";

    for (int i = 0; i < 5; ++i) {
        display->PurchaseGiftItem();
        frames();
    }
    EXPECT_EQ(display->packedGifts.size(), 5u);
    seconds(2);
    EXPECT_TRUE(display->GiftsPaidFor());
    EXPECT_EQ(serviceBalance("COOKIES"), 0) << "all five paid";
}

// The cookies and the record go together: a refused grant gives neither, and the one asked
// again adds to the total the record already holds.
TEST_F(MarketLessonBoxTest, ARefusedGrantGivesNeitherTheCookiesNorTheRecord) {
    saveCloud(GameFlowSystem::MarketLessonBox::kGivenKey, "100");
    await(hub->balances().decrementBalance("COOKIES", 5000));
    ASSERT_TRUE(stepUntil([] { return PlayerDataManager::Instance().Available(BalanceType::cookie) == 0; }));

    GameFlowSystem::MarketLessonBox box;
    hub->faults().failNext(CallKind::ApplyOperation, 1, "the economy is closed");
    topUpFor(box, 10);
    EXPECT_TRUE(log->containsError("the market lesson's cookies were not given"));
    EXPECT_EQ(serviceBalance("COOKIES"), 750) << "asked again on a later call, once";
    EXPECT_EQ(givenRecord(), "850");
    EXPECT_EQ(box.given(), 850);
}

}  // namespace
}  // namespace Vellum::Testing
