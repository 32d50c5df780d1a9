#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Services/VideoAds.hpp"

#include <cstdint>
#include <string>

namespace Vellum::Platform {
class Button;
}

// The rewarded advertisement: the "watch" button is usable while an ad is loaded; a
// viewing watched to the end pays 100 gems, shown on the reward panel, and loads the next ad.
class AdsReward : public Vellum::Platform::Component {
public:
    static constexpr std::int32_t kRewardGems = 100;
    static constexpr const char* kRewardName = "水晶";

    Vellum::Platform::Ref<Vellum::Platform::Button> _showAdButton;
    // The object carrying the reward panel's RewardController.
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> rewardControl;
    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOSAdUnitId = "Rewarded_iOS";
    std::string _adUnitId;
    bool isAdLoaded = false;
    bool isShowingAD = false;

    void LoadAd();
    void ShowAd();

    void OnUnityAdsAdLoaded(const std::string& adUnitId);
    void OnUnityAdsFailedToLoad(const std::string& adUnitId, Vellum::Platform::AdLoadError error,
                                const std::string& message);
    void OnUnityAdsShowStart(const std::string& adUnitId);
    void OnUnityAdsShowClick(const std::string&) {}
    void OnUnityAdsShowComplete(const std::string& adUnitId, Vellum::Platform::ShowCompletionState state);
    void OnUnityAdsShowFailure(const std::string& adUnitId, Vellum::Platform::AdShowError error,
                               const std::string& message);

    // Viewings watched to the end (and paid) since the component was created.
    int ViewingsCompleted() const { return viewingsCompleted_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Vellum::Platform::VideoAds* ads() const;
    void payReward();

    int viewingsCompleted_ = 0;
    bool showBound_ = false;
    bool dumpRegistered_ = false;
};
