/*
 * Loads one ad unit at start and shows it on request, logging failures. Awake() picks the unit id,
 * then Start() launches a routine that waits for the ad service and calls LoadAd(). Both requests
 * pass a listener that hands failures back to this component.
 */
#include "Shop/asd.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Shop/AdPlatform.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

VideoAds* asd::ads() const {
    auto* hub = engine().facility<ServiceHub>();
    return hub ? &hub->ads() : nullptr;
}

// Has to happen before Start(), whose routine ends in a load that uses this id.
void asd::Awake() { _adUnitId = Shop::platformUnit(_androidAdUnitId, _iOsAdUnitId); }

void asd::Start() { StartRoutine(loadOnceReady()); }

// The service starts on the same first frame; a load before it is ready would only fail.
Routine asd::loadOnceReady() {
    auto* service = ads();
    // Without a service the routine ends here, since there would be nothing to wait for.
    if (!service) co_return;
    auto ready = [service] { return service->isInitialized(); };
    co_await WaitUntil(ready);
    LoadAd();
}

void asd::LoadAd() {
    Log::info("Loading Ad: " + _adUnitId);
    auto* service = ads();
    if (!service) return;
    // The answer may come after this component is gone; the Ref then tests false and the failure
    // is dropped.
    Ref<asd> self(this);
    AdLoadListener listener;
    listener.onAdFailedToLoad = [self](const std::string& unit, AdLoadError error, const std::string& message) {
        if (self) self->OnUnityAdsFailedToLoad(unit, error, message);
    };
    service->load(_adUnitId, std::move(listener));
}

void asd::ShowAd() {
    Log::info("Showing Ad: " + _adUnitId);
    auto* service = ads();
    // Without a service, the line logged above is the only effect.
    if (!service) return;
    Ref<asd> self(this);
    AdShowListener listener;
    listener.onShowFailure = [self](const std::string& unit, AdShowError error, const std::string& message) {
        if (self) self->OnUnityAdsShowFailure(unit, error, message);
    };
    service->show(_adUnitId, std::move(listener));
}

void asd::OnUnityAdsFailedToLoad(const std::string& adUnitId, AdLoadError error, const std::string& message) {
    Log::error("Error loading Ad Unit: " + adUnitId + " - " + std::string(toString(error)) + " - " + message);
}

void asd::OnUnityAdsShowFailure(const std::string& adUnitId, AdShowError error, const std::string& message) {
    Log::error("Error showing Ad Unit " + adUnitId + ": " + std::string(toString(error)) + " - " + message);
}
