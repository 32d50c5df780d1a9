/*
 * Holds the banner's settings and button references, with one handler for each callback that the
 * load and show options carry.
 */
#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"
#include "Platform/Services/VideoAds.hpp"

#include <string>

namespace Vellum::Platform {
class Button;
}

// The banner advertisement at the bottom centre, with buttons to load, show and hide it.
class banner : public Vellum::Platform::Component {
public:
    Vellum::Platform::Ref<Vellum::Platform::Button> _loadBannerButton;
    Vellum::Platform::Ref<Vellum::Platform::Button> _showBannerButton;
    Vellum::Platform::Ref<Vellum::Platform::Button> _hideBannerButton;
    Vellum::Platform::BannerPosition _bannerPosition = Vellum::Platform::BannerPosition::BottomCenter;
    std::string _androidAdUnitId = "Banner_Android";
    std::string _iOsAdUnitId = "Banner_iOS";
    // Filled by Awake, so it is empty before that; loading and showing both pass it, which keeps
    // them on the same unit.
    std::string _adUnitId;

    void LoadBanner();
    void ShowBannerAd();
    void HideBannerAd();

    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnBannerClicked() {}
    void OnBannerShown() {}
    void OnBannerHidden() {}

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Vellum::Platform::VideoAds* ads() const;
    Vellum::Platform::Routine loadOnceReady();
    // Set at the first successful load and not cleared afterwards, since the listeners stay on the
    // buttons until OnDestroy.
    bool showHideBound_ = false;
};
