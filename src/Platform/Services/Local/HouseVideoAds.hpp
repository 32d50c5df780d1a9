#pragma once

#include "Platform/Services/VideoAds.hpp"

#include <functional>
#include <memory>

namespace Vellum::Platform {
class MainThreadQueue;
class ServiceFaults;
}

namespace Vellum::Platform::Local {

// Serves the game's own house advertisement for every unit: loading always fills, and a
// shown ad runs for a fixed number of seconds of real time, then completes by itself
// unless the player skips it first. Every callback runs on the main thread, on a later frame.
class HouseVideoAds final : public VideoAds {
public:
    HouseVideoAds(MainThreadQueue& queue, ServiceFaults& faults, std::function<double()> realTimeSeconds,
                  double adSeconds);
    ~HouseVideoAds() override;

    void setMetaData(const std::string& category, const std::map<std::string, std::string>& values) override;
    std::map<std::string, std::string> metaData(const std::string& category) const;
    void initialize(const std::string& gameId, bool testMode, AdsInitializationListener listener) override;
    bool isInitialized() const override;

    void load(const std::string& unitId, AdLoadListener listener) override;
    void show(const std::string& unitId, AdShowListener listener) override;

    bool isShowing() const override;
    std::string showingUnitId() const override;
    double showingSecondsLeft() const override;
    void click() override;
    void skip() override;

    void setBannerPosition(BannerPosition position) override;
    BannerPosition bannerPosition() const;
    void loadBanner(const std::string& unitId, BannerLoadOptions options) override;
    void showBanner(const std::string& unitId, BannerOptions options) override;
    void hideBanner() override;
    bool isBannerShown() const override;

    struct State;  // opaque: what is loaded and on screen

private:
    MainThreadQueue& queue_;
    ServiceFaults& faults_;
    std::shared_ptr<State> state_;
};

}  // namespace Vellum::Platform::Local
