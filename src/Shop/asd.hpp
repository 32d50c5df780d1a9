/*
 * Holds an ad unit id for each of two platforms and the one in use, along with the calls that load
 * and show it.
 */
#pragma once

#include "Platform/Component.hpp"
#include "Platform/Routine.hpp"
#include "Platform/Services/VideoAds.hpp"

#include <string>

// The interstitial advertisement: loaded on the first frame, shown on request, no reward.
class asd : public Vellum::Platform::Component {
public:
    // Awake() chooses between these two once, so a later change does not reach the unit in use.
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";
    // Empty until Awake() fills it; LoadAd() and ShowAd() both send it to the service.
    std::string _adUnitId;

    void LoadAd();
    void ShowAd();

    void OnUnityAdsFailedToLoad(const std::string& adUnitId, Vellum::Platform::AdLoadError error,
                                const std::string& message);
    void OnUnityAdsShowFailure(const std::string& adUnitId, Vellum::Platform::AdShowError error,
                               const std::string& message);

protected:
    void Awake() override;
    void Start() override;

private:
    Vellum::Platform::VideoAds* ads() const;
    Vellum::Platform::Routine loadOnceReady();
};
