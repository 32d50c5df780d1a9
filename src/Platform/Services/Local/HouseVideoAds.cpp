/*
 * Acts as an advertisement service by keeping its own state and timing ads against a supplied
 * clock. Calls that can fail ask the fault source for a plan, check their preconditions at once
 * and post the outcome to the main thread queue, delayed by the plan's latency. Initialization
 * must have finished before a load, and a load before a show, with one full-screen ad at a time.
 * An ad ends when its time is up or when it is skipped, and both ways go through finishShow.
 * Queued work refers to the shared state rather than to this object, so it can run after the
 * object is gone.
 */
#include "Platform/Services/Local/HouseVideoAds.hpp"

#include "Platform/Log.hpp"
#include "Platform/MainThreadQueue.hpp"
#include "Platform/Services/ServiceFaults.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace Vellum::Platform::Local {

// An empty showingUnit means no ad is on screen, and an empty bannerUnit means no banner is
// loaded.
struct HouseVideoAds::State {
    std::function<double()> now;
    double adSeconds = 5.0;
    bool initialized = false;
    bool initializing = false;
    std::map<std::string, std::map<std::string, std::string>> metaData;
    std::set<std::string> loaded;

    // The ad on screen.
    std::string showingUnit;
    AdShowListener showListener;
    double shownAt = 0;
    // Goes up with each show, so the timer of an earlier ad can tell that its ad is over.
    int showGeneration = 0;

    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    std::string bannerUnit;  // loaded banner
    bool bannerShown = false;
    // Kept from showBanner because hideBanner needs the hide callback.
    BannerOptions bannerOptions;
};

namespace {

// Ends the ad on screen and tells its listener on the next frame.
void finishShow(MainThreadQueue& queue, const std::shared_ptr<HouseVideoAds::State>& state, ShowCompletionState how);

}  // namespace

HouseVideoAds::HouseVideoAds(MainThreadQueue& queue, ServiceFaults& faults, std::function<double()> realTimeSeconds,
                             double adSeconds)
    : queue_(queue), faults_(faults), state_(std::make_shared<State>()) {
    state_->now = std::move(realTimeSeconds);
    // A negative duration becomes 0, which ends the ad at its first timer check.
    state_->adSeconds = std::max(0.0, adSeconds);
}

HouseVideoAds::~HouseVideoAds() = default;

void HouseVideoAds::setMetaData(const std::string& category, const std::map<std::string, std::string>& values) {
    auto& record = state_->metaData[category];
    // Merges into what is there: {a:1, b:2} updated with {b:3} leaves {a:1, b:3}.
    for (const auto& [key, value] : values) record[key] = value;
}

// Looks the category up with find, so asking for an unknown one returns an empty map without
// creating an entry.
std::map<std::string, std::string> HouseVideoAds::metaData(const std::string& category) const {
    const auto found = state_->metaData.find(category);
    return found == state_->metaData.end() ? std::map<std::string, std::string>{} : found->second;
}

void HouseVideoAds::initialize(const std::string& gameId, bool testMode, AdsInitializationListener listener) {
    const auto plan = faults_.take(CallKind::AdsInitialize);
    std::optional<std::pair<AdsInitializationError, std::string>> failure;
    // A planned failure takes precedence over the check of the game id.
    if (plan.failure) {
        failure.emplace(AdsInitializationError::InternalError, *plan.failure);
    } else if (gameId.empty()) {
        failure.emplace(AdsInitializationError::InvalidArgument, "the game id is empty");
    }
    if (!failure) state_->initializing = true;
    // The service counts as initialized only when this runs, so a load made right after
    // initialize() still fails.
    queue_.post(
        [state = state_, failure, listener = std::move(listener)] {
            if (failure) {
                if (listener.onInitializationFailed) listener.onInitializationFailed(failure->first, failure->second);
                return;
            }
            state->initializing = false;
            state->initialized = true;
            if (listener.onInitializationComplete) listener.onInitializationComplete();
        },
        plan.latencyFrames);
}

bool HouseVideoAds::isInitialized() const { return state_->initialized; }

void HouseVideoAds::load(const std::string& unitId, AdLoadListener listener) {
    const auto plan = faults_.take(CallKind::AdLoad);
    std::optional<std::pair<AdLoadError, std::string>> failure;
    if (plan.failure) {
        failure.emplace(AdLoadError::Internal, *plan.failure);
    } else if (!state_->initialized) {
        failure.emplace(AdLoadError::Initialize, "the advertisement service is not initialised");
    } else if (unitId.empty()) {
        failure.emplace(AdLoadError::InvalidArgument, "the ad unit id is empty");
    }
    queue_.post(
        [state = state_, unitId, failure, listener = std::move(listener)] {
            if (failure) {
                if (listener.onAdFailedToLoad) listener.onAdFailedToLoad(unitId, failure->first, failure->second);
                return;
            }
            // This is a set, so loading a unit twice before showing it still allows one show.
            state->loaded.insert(unitId);
            if (listener.onAdLoaded) listener.onAdLoaded(unitId);
        },
        plan.latencyFrames);
}

void HouseVideoAds::show(const std::string& unitId, AdShowListener listener) {
    const auto plan = faults_.take(CallKind::AdShow);
    std::optional<std::pair<AdShowError, std::string>> failure;
    // The first matching reason is the one reported, so with an ad on screen a unit that is not
    // loaded gets AlreadyShowing, not NotReady.
    if (plan.failure) {
        failure.emplace(AdShowError::InternalError, *plan.failure);
    } else if (!state_->initialized) {
        failure.emplace(AdShowError::NotInitialized, "the advertisement service is not initialised");
    } else if (unitId.empty()) {
        failure.emplace(AdShowError::InvalidArgument, "the ad unit id is empty");
    } else if (!state_->showingUnit.empty()) {
        failure.emplace(AdShowError::AlreadyShowing, "an ad is already showing");
    } else if (state_->loaded.count(unitId) == 0) {
        failure.emplace(AdShowError::NotReady, "no ad is loaded for the unit");
    }
    if (failure) {
        queue_.post(
            [unitId, failure, listener = std::move(listener)] {
                if (listener.onShowFailure) listener.onShowFailure(unitId, failure->first, failure->second);
            },
            plan.latencyFrames);
        // Nothing was changed up to here: an ad on screen carries on, and a loaded unit stays
        // loaded for another try.
        return;
    }

    auto& state = *state_;
    state.loaded.erase(unitId);  // a loaded ad is shown once
    // Set before the listener hears of the start, so a second show() in the same frame is already
    // refused.
    state.showingUnit = unitId;
    state.showListener = std::move(listener);
    state.shownAt = state.now();
    // If ad 1 is skipped and ad 2 starts before ad 1's next check, that check holds 1, finds 2 and
    // stops. Without the number it would go on timing ad 2 alongside ad 2's own checks.
    const int generation = ++state.showGeneration;
    Log::info("Ads: showing the house advertisement for " + unitId);

    queue_.post([weak = std::weak_ptr<State>(state_), unitId] {
        auto alive = weak.lock();
        if (alive && alive->showListener.onShowStart) alive->showListener.onShowStart(unitId);
    });
    // Checked once per frame until the time is up (or the ad ended otherwise).
    auto tick = std::make_shared<std::function<void()>>();
    // The function refers to itself only weakly, since a strong reference would form a cycle and
    // never be freed. The queued calls own it, so it lives as long as a check is pending.
    MainThreadQueue* queue = &queue_;
    *tick = [weak = std::weak_ptr<State>(state_), generation, queue, tickRef = std::weak_ptr(tick)] {
        auto alive = weak.lock();
        if (!alive || alive->showGeneration != generation || alive->showingUnit.empty()) return;
        // With 5 seconds and a start at 100.0, a check at 104.9 queues another one and a check at
        // 105.0 completes the ad.
        if (alive->now() - alive->shownAt >= alive->adSeconds) {
            finishShow(*queue, alive, ShowCompletionState::Completed);
            return;
        }
        if (auto next = tickRef.lock()) queue->post([next] { (*next)(); });
    };
    queue_.post([tick] { (*tick)(); });
}

bool HouseVideoAds::isShowing() const { return !state_->showingUnit.empty(); }
std::string HouseVideoAds::showingUnitId() const { return state_->showingUnit; }

// The time can run out shortly before the next check notices, so the result is held at 0: 5
// seconds less 5.02 elapsed gives 0, not -0.02.
double HouseVideoAds::showingSecondsLeft() const {
    if (state_->showingUnit.empty()) return 0;
    return std::max(0.0, state_->adSeconds - (state_->now() - state_->shownAt));
}

void HouseVideoAds::click() {
    if (state_->showingUnit.empty()) return;
    // Unit and listener are copied now, so the click is still reported if the ad ends before the
    // queue gets to it. The ad itself stays on screen.
    queue_.post([unit = state_->showingUnit, listener = state_->showListener] {
        if (listener.onShowClick) listener.onShowClick(unit);
    });
}

void HouseVideoAds::skip() {
    if (state_->showingUnit.empty()) return;
    // The ad is gone from the state when this returns, and the pending timer check then finds
    // nothing to finish.
    finishShow(queue_, state_, ShowCompletionState::Skipped);
}

namespace {

void finishShow(MainThreadQueue& queue, const std::shared_ptr<HouseVideoAds::State>& state, ShowCompletionState how) {
    // Unit and listener are taken out of the state before the notice is posted, so onShowComplete
    // may start the next ad without having its data wiped.
    const std::string unit = std::exchange(state->showingUnit, {});
    AdShowListener listener = std::exchange(state->showListener, {});
    Log::info(std::string("Ads: the house advertisement for ") + unit +
              (how == ShowCompletionState::Completed ? " completed" : " was skipped"));
    queue.post([unit, how, listener = std::move(listener)] {
        if (listener.onShowComplete) listener.onShowComplete(unit, how);
    });
}

}  // namespace

void HouseVideoAds::setBannerPosition(BannerPosition position) { state_->bannerPosition = position; }
BannerPosition HouseVideoAds::bannerPosition() const { return state_->bannerPosition; }

void HouseVideoAds::loadBanner(const std::string& unitId, BannerLoadOptions options) {
    const auto plan = faults_.take(CallKind::BannerLoad);
    std::string error;
    if (plan.failure) {
        error = *plan.failure;
    } else if (!state_->initialized) {
        error = "the advertisement service is not initialised";
    } else if (unitId.empty()) {
        error = "the banner unit id is empty";
    }
    queue_.post(
        [state = state_, unitId, error, options = std::move(options)] {
            if (!error.empty()) {
                if (options.errorCallback) options.errorCallback(error);
                return;
            }
            // One banner is held at a time: after loading A and then B, showing A is refused.
            state->bannerUnit = unitId;
            if (options.loadCallback) options.loadCallback();
        },
        plan.latencyFrames);
}

void HouseVideoAds::showBanner(const std::string& unitId, BannerOptions options) {
    // A refused banner is only logged, and none of its callbacks run. Showing does not use up the
    // loaded banner, so it can be hidden and shown again.
    if (state_->bannerUnit.empty() || state_->bannerUnit != unitId) {
        Log::error("Ads: the banner " + unitId + " is not loaded; nothing is shown");
        return;
    }
    state_->bannerShown = true;
    state_->bannerOptions = std::move(options);
    queue_.post([show = state_->bannerOptions.showCallback] {
        if (show) show();
    });
}

void HouseVideoAds::hideBanner() {
    // A second hide in a row does nothing, so the hide callback is posted once per shown banner.
    if (!state_->bannerShown) return;
    state_->bannerShown = false;
    queue_.post([hide = state_->bannerOptions.hideCallback] {
        if (hide) hide();
    });
}

bool HouseVideoAds::isBannerShown() const { return state_->bannerShown; }

}  // namespace Vellum::Platform::Local
