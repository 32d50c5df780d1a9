/*
 * Brings up the video-ad service when the component wakes: game ids are settled first, privacy
 * metadata is set next, and initialize() comes last with two callbacks. Success passes control to
 * the AdsReward on the same object, which loads its first ad. Failure is logged and no load is
 * requested.
 */
#include "Shop/ADs.hpp"

#include "Framework/Config.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Shop/AdPlatform.hpp"
#include "Shop/AdsConfig.hpp"
#include "Shop/AdsReward.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

void ADs::Awake() {
    // One id filled in on the component is enough to skip the asset, and then _testMode also keeps
    // the component's own value.
    if (_androidGameId.empty() && _iOSGameId.empty()) {
        if (const auto* config = Config<Shop::AdsConfig>::Instance()) {
            _androidGameId = config->androidGameId;
            _iOSGameId = config->iOSGameId;
            _testMode = config->testMode;
        }
    }
    InitializeAds();
}

void ADs::InitializeAds() {
    _gameId = Shop::platformUnit(_androidGameId, _iOSGameId);
    auto* hub = engine().facility<ServiceHub>();
    if (!hub) {
        Log::error("Ads: no advertisement service; no ads are shown");
        return;
    }
    VideoAds& ads = hub->ads();
    ads.setMetaData("privacy", {{"mode", "mixed"}});
    if (Shop::kRunsOnAndroid) ads.setMetaData("user", {{"nonbehavioral", "true"}});

    // The callbacks may arrive after this component is destroyed; the Ref then tests false and
    // they do nothing.
    Ref<ADs> self(this);
    AdsInitializationListener listener;
    listener.onInitializationComplete = [self] {
        if (self) self->OnInitializationComplete();
    };
    listener.onInitializationFailed = [self](AdsInitializationError error, const std::string& message) {
        if (self) self->OnInitializationFailed(error, message);
    };
    ads.initialize(_gameId, _testMode, std::move(listener));
}

void ADs::OnInitializationComplete() {
    Log::info("Ads initialization complete.");
    if (auto* rewarded = getComponent<AdsReward>()) rewarded->LoadAd();
}

void ADs::OnInitializationFailed(AdsInitializationError error, const std::string& message) {
    Log::error("Ads initialization failed: " + std::string(toString(error)) + " - " + message);
}
