/*
 * Runs the rewarded-ad cycle: load an ad, enable the watch button, show the ad on a press, pay
 * gems for a finished viewing, then load the next. The ad service reports back through listeners
 * built in LoadAd and ShowAd, which forward to the OnUnityAds methods while the component exists.
 * isAdLoaded and isShowingAD carry the state between those callbacks and gate ShowAd. Awake must
 * run before LoadAd, because it picks the unit id that requests use and callbacks are checked
 * against.
 */
#include "Shop/AdsReward.hpp"

#include "Account/PlayerDataManager.hpp"
#include "Framework/LocalizedText.hpp"
#include "Framework/Toast.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Text.hpp"
#include "Quests/RewardModel.hpp"
#include "Shop/AdPlatform.hpp"
#include "Summon/RewardController.hpp"

#include <nlohmann/json.hpp>

#include <vector>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {
constexpr const char* kAdsDump = "ads";
}

// Null when the engine has no ServiceHub, so callers test the pointer before use.
VideoAds* AdsReward::ads() const {
    auto* hub = engine().facility<ServiceHub>();
    return hub ? &hub->ads() : nullptr;
}

void AdsReward::Awake() {
    _adUnitId = Shop::platformUnit(_androidAdUnitId, _iOSAdUnitId);
    // Nothing is loaded yet; OnUnityAdsAdLoaded turns the button on.
    if (_showAdButton) _showAdButton->interactable = false;

    // The callback is stored outside this component, so it captures a Ref and tests it rather than
    // relying on a raw this.
    Ref<AdsReward> self(this);
    stateDump(engine()).add(kAdsDump, [self] {
        if (!self) return std::string("null");
        return nlohmann::json{{"rewardedLoaded", self->isAdLoaded},
                              {"showing", self->isShowingAD},
                              {"viewingsCompleted", self->viewingsCompleted_}}
            .dump();
    });
    dumpRegistered_ = true;
}

void AdsReward::OnDestroy() {
    if (_showAdButton) _showAdButton->onClick.RemoveAllListeners();
    // Set only by Awake, so a component that never registered does not remove the "ads" entry. The
    // lookup also copes with an engine that has no StateDump.
    if (dumpRegistered_) {
        if (auto* dump = engine().facility<StateDump>()) dump->remove(kAdsDump);
        dumpRegistered_ = false;
    }
}

namespace {
// The watch button's caption says whether an ad is ready or on its way.
void captionButton(const Ref<Button>& button, const char* key) {
    Text* caption = button ? button->sceneObject().getComponentInChildren<Text>(true) : nullptr;
    if (caption) Vellum::SetText(*caption, key);
}
}  // namespace

void AdsReward::LoadAd() {
    Log::info("Loading Ad: " + _adUnitId);
    captionButton(_showAdButton, "Ads.Loading");
    auto* service = ads();
    if (!service) {
        Log::error("Error loading Ad Unit " + _adUnitId + ": no advertisement service");
        return;
    }
    Ref<AdsReward> self(this);
    AdLoadListener listener;
    listener.onAdLoaded = [self](const std::string& unit) {
        if (self) self->OnUnityAdsAdLoaded(unit);
    };
    listener.onAdFailedToLoad = [self](const std::string& unit, AdLoadError error, const std::string& message) {
        if (self) self->OnUnityAdsFailedToLoad(unit, error, message);
    };
    service->load(_adUnitId, std::move(listener));
}

void AdsReward::OnUnityAdsAdLoaded(const std::string& adUnitId) {
    Log::info("Ad Loaded: " + adUnitId);
    // A callback for another unit must not enable the button, since ShowAd requests _adUnitId.
    if (adUnitId != _adUnitId) return;
    isAdLoaded = true;
    // One listener for the life of the button: a press shows one ad, however many were loaded.
    if (_showAdButton && !showBound_) {
        _showAdButton->onClick.AddListener(*this, &AdsReward::ShowAd);
        showBound_ = true;
    }
    if (_showAdButton) _showAdButton->interactable = true;
    captionButton(_showAdButton, "Common.WatchAd");
}

void AdsReward::ShowAd() {
    // A second press before the first ad starts finds nothing loaded.
    if (!isAdLoaded || isShowingAD) return;
    if (_showAdButton) _showAdButton->interactable = false;
    auto* service = ads();
    if (!service) return;
    isAdLoaded = false;
    Ref<AdsReward> self(this);
    AdShowListener listener;
    listener.onShowStart = [self](const std::string& unit) {
        if (self) self->OnUnityAdsShowStart(unit);
    };
    listener.onShowClick = [self](const std::string& unit) {
        if (self) self->OnUnityAdsShowClick(unit);
    };
    listener.onShowComplete = [self](const std::string& unit, ShowCompletionState state) {
        if (self) self->OnUnityAdsShowComplete(unit, state);
    };
    listener.onShowFailure = [self](const std::string& unit, AdShowError error, const std::string& message) {
        if (self) self->OnUnityAdsShowFailure(unit, error, message);
    };
    service->show(_adUnitId, std::move(listener));
}

void AdsReward::OnUnityAdsShowStart(const std::string&) { isShowingAD = true; }

void AdsReward::OnUnityAdsShowComplete(const std::string& adUnitId, ShowCompletionState state) {
    // Cleared before the unit check, so the end of a show stops blocking ShowAd whichever unit is
    // reported.
    isShowingAD = false;
    if (adUnitId != _adUnitId) return;
    if (state == ShowCompletionState::Completed) {
        Log::info("Rewarded ad completed: " + adUnitId);
        payReward();
    } else {
        // A skipped ad pays nothing; the next one loads at once, so the button comes back.
        Log::info("Rewarded ad skipped: " + adUnitId + "; no reward");
        Vellum::Toast::Show(Vellum::Key("Ads.SkippedNoReward"));
    }
    // ShowAd cleared isAdLoaded and disabled the button, so without this load neither would come
    // back. It does not wait for the payment, which finishes on its own.
    LoadAd();
}

void AdsReward::payReward() {
    // Counted before the payment is tried, so the number includes viewings whose gems are refused
    // or cannot be requested.
    ++viewingsCompleted_;
    RewardModel gems;
    gems.rewardType = RewardType::balance;
    gems.name = kRewardName;
    gems.count = kRewardGems;
    if (!PlayerDataManager::IsInitialized()) {
        Log::error("Rewarded ad: no balances to pay the gems into");
        return;
    }
    // One operation per viewing watched to the end; the panel shows the gems once they are stored.
    PlayerOperation reward("Rewarded ad: " + std::to_string(kRewardGems) + " gems");
    reward.increment(PlayerDataManager::gemBalanceID, kRewardGems);
    Ref<AdsReward> self(this);
    // The continuation can run after this method returns, so it owns a copy of gems and a Ref to
    // the component. A refusal is logged even when the component is gone; after a success, a
    // missing component only means that no panel is shown.
    PlayerDataManager::Instance().Apply(reward).then([self, gems](const ServiceTask<OperationResult>& done) {
        if (done.IsFaulted()) {
            Log::error("Rewarded ad: the gems were refused: " + done.errorMessage());
            return;
        }
        if (!self) return;
        RewardController* panel = self->rewardControl ? self->rewardControl->getComponent<RewardController>() : nullptr;
        if (panel) {
            panel->ShowRewards(std::vector<RewardModel>{gems}, nullptr);
        } else {
            Log::error("Rewarded ad: no reward panel to show the gems on");
        }
    });
}

// Only logs: isAdLoaded and the button keep their state, and no new load starts from here.
void AdsReward::OnUnityAdsFailedToLoad(const std::string& adUnitId, AdLoadError error, const std::string& message) {
    Log::error("Error loading Ad Unit " + adUnitId + ": " + std::string(toString(error)) + " - " + message);
}

void AdsReward::OnUnityAdsShowFailure(const std::string& adUnitId, AdShowError error, const std::string& message) {
    isShowingAD = false;
    Log::error("Error showing Ad Unit " + adUnitId + ": " + std::string(toString(error)) + " - " + message);
    // The failed show used up the loaded state, so another ad is requested. Loading never shows an
    // ad by itself, so a repeated failure needs another ShowAd and cannot loop from here.
    if (adUnitId == _adUnitId) LoadAd();
}
