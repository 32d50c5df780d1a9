#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Vellum::Platform {

enum class AdsInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class AdLoadError { Unknown, Initialize, Internal, InvalidArgument, NoFill, Timeout };
enum class AdShowError {
    Unknown, NotInitialized, NotReady, VideoPlayerError, InvalidArgument, NoConnection,
    AlreadyShowing, InternalError,
};
enum class ShowCompletionState { Skipped, Completed, Unknown };
enum class BannerPosition {
    TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center,
};

std::string_view toString(AdsInitializationError error);
std::string_view toString(AdLoadError error);
std::string_view toString(AdShowError error);

// Listener records: every member may be left empty. All callbacks run on the main thread.
struct AdsInitializationListener {
    std::function<void()> onInitializationComplete;
    std::function<void(AdsInitializationError, const std::string& message)> onInitializationFailed;
};

struct AdLoadListener {
    std::function<void(const std::string& unitId)> onAdLoaded;
    std::function<void(const std::string& unitId, AdLoadError, const std::string& message)> onAdFailedToLoad;
};

struct AdShowListener {
    std::function<void(const std::string& unitId)> onShowStart;
    std::function<void(const std::string& unitId)> onShowClick;
    std::function<void(const std::string& unitId, ShowCompletionState)> onShowComplete;
    std::function<void(const std::string& unitId, AdShowError, const std::string& message)> onShowFailure;
};

struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};

struct BannerOptions {
    std::function<void()> clickCallback;
    std::function<void()> showCallback;
    std::function<void()> hideCallback;
};

// The video-advertisement service: rewarded and interstitial units shown full screen,
// and one banner. While an ad is showing, the screen that draws it may report a click,
// or a skip (the player closed it early); the ad completes by itself when its time is up.
class VideoAds {
public:
    virtual ~VideoAds() = default;

    virtual void setMetaData(const std::string& category, const std::map<std::string, std::string>& values) = 0;
    virtual void initialize(const std::string& gameId, bool testMode, AdsInitializationListener listener) = 0;
    virtual bool isInitialized() const = 0;

    virtual void load(const std::string& unitId, AdLoadListener listener) = 0;
    virtual void show(const std::string& unitId, AdShowListener listener) = 0;

    // The ad on screen, for the screen that draws it.
    virtual bool isShowing() const = 0;
    virtual std::string showingUnitId() const = 0;
    virtual double showingSecondsLeft() const = 0;
    virtual void click() = 0;
    virtual void skip() = 0;

    virtual void setBannerPosition(BannerPosition position) = 0;
    virtual void loadBanner(const std::string& unitId, BannerLoadOptions options) = 0;
    virtual void showBanner(const std::string& unitId, BannerOptions options) = 0;
    virtual void hideBanner() = 0;
    virtual bool isBannerShown() const = 0;
};

}  // namespace Vellum::Platform
