/*
 * Plays a rewarded ad from the button press to the gem payout, on house ads whose length and clock
 * the fixture chooses. SetUp wires the reward, its button, the reward panel and the ad screen by
 * hand. A test then starts the service, presses the button, and either lets the ad run out or
 * presses skip. What came of it is read in several places that must agree: the player's own gem
 * count, the service's balance, the cards shown and the log. Faults queued on the hub stand in for
 * a refusing economy or a failing ad service.
 */
#include "Account/PlayerDataManager.hpp"
#include "Cats/EconomyFixture.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Platform/Services/Local/HouseVideoAds.hpp"
#include "Platform/UI/Button.hpp"
#include "Scenes/RewardPanel.hpp"
#include "Shop/ADs.hpp"
#include "Shop/AdsReward.hpp"
#include "Shop/HouseAdScreen.hpp"
#include "Summon/RewardController.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

constexpr double kAdSeconds = 1.0;

// The rewarded ad on the house ads of the embedded backend, timed by the engine's clock.
class AdsRewardTest : public Testing::EconomyFixture {
protected:
    // Ad time is read from the engine's clock, so stepping the engine by a second also plays a
    // second of the ad and no test really waits. The lambda looks the engine up at each call
    // instead of keeping a time.
    void adjustServiceSettings(ServiceHubSettings& settings) override {
        settings.houseAdSeconds = kAdSeconds;
        settings.realTimeSeconds = [this] { return engine->time().realtimeSinceStartup(); };
    }

    void SetUp() override {
        EconomyFixture::SetUp();
        PlayerDataManager::Instance();
        frames(3);
        rewards = &Scenes::buildRewardPanel(*engine);
        // Wired while inactive, as a scene builder does before the components wake.
        auto& object = engine->createObject("Ads");
        object.SetActive(false);
        auto& buttonObject = engine->createObject("WatchAdButton");
        button = &buttonObject.addComponent<Button>();
        reward = &object.addComponent<AdsReward>();
        reward->_showAdButton = button;
        reward->rewardControl = &rewards->sceneObject();
        auto& screenObject = engine->createObject("HouseAds");
        // The screen follows the same order as the reward above: its object is off while the child
        // objects and buttons are attached, and goes on only once each field is set.
        screenObject.SetActive(false);
        screen = &screenObject.addComponent<HouseAdScreen>();
        adScreen = &engine->createObject("AdScreen", &screenObject);
        screen->adScreen = adScreen;
        screen->skipButton = &engine->createObject("AdSkipButton", adScreen).addComponent<Button>();
        screen->closeButton = &engine->createObject("AdCloseButton", adScreen).addComponent<Button>();
        object.SetActive(true);
        screenObject.SetActive(true);
    }

    // Adding ADs to the reward's own object sets off initialization and the first load. The ASSERT
    // inside this helper ends only the helper when it fails; the calling test goes on and reports
    // further failures.
    void startAds() {
        reward->sceneObject().addComponent<ADs>();
        ASSERT_TRUE(stepUntil([&] { return reward->isAdLoaded; }));
    }
    void press() { button->onClick.Invoke(); }
    // A press does not show the ad in the same step, so this first waits for isShowingAD. It then
    // runs 1.0 + 0.2 seconds, just past the end of the ad, and three more frames for the payout
    // and the next load.
    void watchToTheEnd() {
        ASSERT_TRUE(stepUntil([&] { return reward->isShowingAD; }));
        seconds(kAdSeconds + 0.2);
        frames(3);
    }
    // The player's count on the client; tests compare it with serviceBalance, which is what the
    // services hold.
    std::int64_t gems() { return PlayerDataManager::Instance().Gems(); }

    RewardController* rewards = nullptr;
    AdsReward* reward = nullptr;
    Button* button = nullptr;
    HouseAdScreen* screen = nullptr;
    SceneObject* adScreen = nullptr;
};

TEST_F(AdsRewardTest, TheServiceStartsWithThePrivacySettingsAndTheButtonWaitsForALoadedAd) {
    EXPECT_FALSE(button->interactable);
    startAds();
    EXPECT_TRUE(hub->ads().isInitialized());
    // The cast holds because the fixture's hub runs the embedded backend, whose ads are the house
    // ads.
    auto& ads = static_cast<Local::HouseVideoAds&>(hub->ads());
    EXPECT_EQ(ads.metaData("privacy"), (std::map<std::string, std::string>{{"mode", "mixed"}}));
    EXPECT_EQ(reward->_adUnitId, "Rewarded_Android");
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(log->contains("Loading Ad: Rewarded_Android"));
    EXPECT_TRUE(log->contains("Ad Loaded: Rewarded_Android"));
}

TEST_F(AdsRewardTest, AViewingWatchedToTheEndPaysOneHundredGemsOnceAndLoadsTheNextAd) {
    startAds();
    press();
    EXPECT_FALSE(button->interactable);
    press();  // a second tap before the ad starts shows nothing more
    watchToTheEnd();
    EXPECT_EQ(gems(), 100);
    EXPECT_EQ(serviceBalance("GEMS"), 100);
    const auto cards = rewards->shownCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].name, "水晶");
    EXPECT_EQ(cards[0].count, 100);
    EXPECT_EQ(cards[0].rewardType, RewardType::balance);
    // One line for two presses: the second tap did not queue another ad.
    EXPECT_EQ(log->count("showing the house advertisement"), 1u);
    // The next ad is ready, and the screen offers to close.
    EXPECT_TRUE(reward->isAdLoaded);
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(adScreen->activeSelf());
    EXPECT_TRUE(screen->closeButton->sceneObject().activeSelf());
    screen->closeButton->onClick.Invoke();
    EXPECT_FALSE(adScreen->activeSelf());
}

TEST_F(AdsRewardTest, GemsTheServicesRefuseAreNeitherPaidNorShown) {
    startAds();
    // The fault hits one ApplyOperation call, which here is the payout. It is then used up, so the
    // second viewing pays without any reset.
    hub->faults().failNext(CallKind::ApplyOperation, 1, "the economy is closed");
    press();
    watchToTheEnd();
    EXPECT_EQ(gems(), 0);
    EXPECT_EQ(serviceBalance("GEMS"), 0);
    EXPECT_TRUE(rewards->shownCards().empty());
    EXPECT_TRUE(log->contains("Rewarded ad: the gems were refused"));
    // The next viewing pays.
    press();
    watchToTheEnd();
    // 100 and not 200: the refused payout is lost, not made up by the next one.
    EXPECT_EQ(serviceBalance("GEMS"), 100);
}

TEST_F(AdsRewardTest, SkippingWarnsFirstPaysNothingAndTheNextAdLoadsAtOnce) {
    startAds();
    press();
    ASSERT_TRUE(stepUntil([&] { return reward->isShowingAD; }));
    EXPECT_TRUE(adScreen->activeSelf());
    // The first press only warns that skipping forfeits the reward.
    screen->skipButton->onClick.Invoke();
    frames(2);
    EXPECT_TRUE(adScreen->activeSelf());
    EXPECT_TRUE(reward->isShowingAD);
    screen->skipButton->onClick.Invoke();
    EXPECT_FALSE(adScreen->activeSelf());
    // Runs beyond the ad's full length, so a payout still tied to the skipped ad's end would have
    // arrived before the checks below.
    seconds(kAdSeconds + 0.5);
    EXPECT_EQ(gems(), 0);
    EXPECT_EQ(serviceBalance("GEMS"), 0);
    EXPECT_TRUE(rewards->shownCards().empty());
    EXPECT_FALSE(reward->isShowingAD);
    // The next ad is loaded at once: the button is back without leaving the store.
    ASSERT_TRUE(stepUntil([&] { return reward->isAdLoaded; }));
    EXPECT_TRUE(button->interactable);
    // One load came from startAds, the other from the skip.
    EXPECT_EQ(log->count("Loading Ad: Rewarded_Android"), 2u);
    EXPECT_EQ(log->count("Rewarded ad skipped"), 1u);
}

TEST_F(AdsRewardTest, AfterThreeViewingsAPressStillShowsOneAdAndPaysOnce) {
    startAds();
    // A listener added again with each loaded ad would make a later press show several ads. The
    // totals therefore have to grow by exactly one viewing per cycle: 100, 200, 300 gems and 1, 2,
    // 3 ads in the log.
    for (int cycle = 1; cycle <= 3; ++cycle) {
        press();
        watchToTheEnd();
        rewards->ConfirmRewards();
        EXPECT_EQ(gems(), 100 * cycle);
        EXPECT_EQ(log->count("showing the house advertisement"), static_cast<std::size_t>(cycle));
        EXPECT_EQ(reward->ViewingsCompleted(), cycle);
    }
    EXPECT_EQ(button->onClick.listenerCount(), 1u);
    EXPECT_EQ(serviceBalance("GEMS"), 300);
}

// The callback is called by hand with no ADs component present, so the reward's own check of the
// unit id is the one thing that can keep the button off and without a listener.
TEST_F(AdsRewardTest, ALoadForAnotherUnitChangesNothing) {
    reward->OnUnityAdsAdLoaded("Interstitial_Android");
    EXPECT_FALSE(reward->isAdLoaded);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
}

TEST_F(AdsRewardTest, FailuresAreLoggedAndTheButtonStaysOff) {
    hub->faults().failNext(CallKind::AdsInitialize, 1, "no network");
    reward->sceneObject().addComponent<ADs>();
    frames(5);
    EXPECT_TRUE(log->containsError("Ads initialization failed: "));
    EXPECT_FALSE(log->contains("Loading Ad:"));
    EXPECT_FALSE(button->interactable);

    // The second half gets past initialization by calling the service directly, then fails the
    // load itself. The fault is queued before LoadAd is called, and the button must stay off for
    // this reason too.
    hub->faults().failNext(CallKind::AdLoad, 1, "no fill");
    hub->ads().initialize("house", true, {});
    frames(2);
    reward->LoadAd();
    frames(2);
    EXPECT_TRUE(log->containsError("Error loading Ad Unit Rewarded_Android: "));
    EXPECT_FALSE(button->interactable);
}

}  // namespace
