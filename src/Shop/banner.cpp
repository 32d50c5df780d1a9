/*
 * Runs one banner advertisement from loading to hiding, driven by three buttons and the ad
 * service's callbacks. Awake picks the ad unit, Start wires the load button and begins a routine
 * that loads the banner once the service is initialized. A successful load shows the banner at
 * once and then opens the show and hide buttons, which stay closed until that point. The service
 * pointer is looked up afresh through the engine in each operation, and where there is none the
 * operation does nothing.
 */
#include "Shop/banner.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/UI/Button.hpp"
#include "Shop/AdPlatform.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

VideoAds* banner::ads() const {
    auto* hub = engine().facility<ServiceHub>();
    return hub ? &hub->ads() : nullptr;
}

void banner::Awake() { _adUnitId = Shop::platformUnit(_androidAdUnitId, _iOsAdUnitId); }

void banner::Start() {
    if (_showBannerButton) _showBannerButton->interactable = false;
    if (_hideBannerButton) _hideBannerButton->interactable = false;
    if (auto* service = ads()) service->setBannerPosition(_bannerPosition);
    if (_loadBannerButton) {
        _loadBannerButton->onClick.AddListener(*this, &banner::LoadBanner);
        _loadBannerButton->interactable = true;
    }
    StartRoutine(loadOnceReady());
}

// The service starts on the same first frame; a load before it is ready would only fail.
Routine banner::loadOnceReady() {
    auto* service = ads();
    if (!service) co_return;
    // The lambda holds the service pointer by value and lives in the coroutine's frame, so it
    // remains valid across the suspension.
    auto ready = [service] { return service->isInitialized(); };
    co_await WaitUntil(ready);
    LoadBanner();
}

void banner::OnDestroy() {
    // The loop takes the addresses of the Ref members, hence the double dereference: the first
    // star yields the Ref to test, the arrow then reaches the button. RemoveAllListeners clears
    // the whole click list, including listeners that other code added.
    for (auto* button : {&_loadBannerButton, &_showBannerButton, &_hideBannerButton}) {
        if (*button) (*button)->onClick.RemoveAllListeners();
    }
}

void banner::LoadBanner() {
    auto* service = ads();
    if (!service) return;
    // The callbacks run later, when the service answers, so they capture a Ref and test it before
    // calling back instead of relying on a raw this.
    Ref<banner> self(this);
    BannerLoadOptions options;
    options.loadCallback = [self] {
        if (self) self->OnBannerLoaded();
    };
    options.errorCallback = [self](const std::string& message) {
        if (self) self->OnBannerError(message);
    };
    service->loadBanner(_adUnitId, std::move(options));
}

void banner::OnBannerLoaded() {
    Log::info("Banner loaded");
    ShowBannerAd();
    // Bound once: a later load must not make one press show or hide twice.
    if (!showHideBound_) {
        if (_showBannerButton) _showBannerButton->onClick.AddListener(*this, &banner::ShowBannerAd);
        if (_hideBannerButton) _hideBannerButton->onClick.AddListener(*this, &banner::HideBannerAd);
        showHideBound_ = true;
    }
    // This runs after every successful load, unlike the binding above, which the flag limits to
    // the first.
    if (_showBannerButton) _showBannerButton->interactable = true;
    if (_hideBannerButton) _hideBannerButton->interactable = true;
}

void banner::ShowBannerAd() {
    auto* service = ads();
    if (!service) return;
    Ref<banner> self(this);
    BannerOptions options;
    options.clickCallback = [self] {
        if (self) self->OnBannerClicked();
    };
    options.showCallback = [self] {
        if (self) self->OnBannerShown();
    };
    options.hideCallback = [self] {
        if (self) self->OnBannerHidden();
    };
    service->showBanner(_adUnitId, std::move(options));
}

void banner::HideBannerAd() {
    if (auto* service = ads()) service->hideBanner();
}

void banner::OnBannerError(const std::string& message) { Log::error("Banner Error: " + message); }
