/*
 * Keeps its changing state in a shared block that posted tasks hold on to, so they can finish
 * after the SDK object is gone. Initialisation must have completed before a log-in can succeed. A
 * log-in settles its result and token during the call, file access included, but the shared token
 * changes only in the posted task, just before the callback.
 */
#include "Platform/Services/Local/LocalSocialSdk.hpp"

#include "Platform/Log.hpp"
#include "Platform/MainThreadQueue.hpp"
#include "Platform/Services/Embedded/PrivateFiles.hpp"
#include "Platform/Services/ServiceFaults.hpp"

namespace Vellum::Platform::Local {

LocalSocialSdk::LocalSocialSdk(MainThreadQueue& queue, ServiceFaults& faults, std::filesystem::path dataDirectory,
                               bool loginCancels)
    : queue_(queue), faults_(faults), tokenFile_(dataDirectory / "social_token"), loginCancels_(loginCancels) {}

bool LocalSocialSdk::isInitialized() const { return state_->initialized; }

void LocalSocialSdk::init(InitComplete onInitComplete, HideApp onHideApp) {
    // The newest handler replaces the earlier one, even when initialisation is already done or
    // pending.
    state_->onHideApp = std::move(onHideApp);
    if (state_->initialized || state_->initializing) {
        if (onInitComplete) queue_.post(std::move(onInitComplete));
        return;
    }
    state_->initializing = true;
    queue_.post([state = state_, onInitComplete = std::move(onInitComplete)] {
        state->initializing = false;
        state->initialized = true;
        if (onInitComplete) onInitComplete();
    });
}

void LocalSocialSdk::activateApp() { ++state_->activations; }
int LocalSocialSdk::appActivations() const { return state_->activations; }

void LocalSocialSdk::logInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback callback) {
    // The fault plan is taken before the other checks, so an injected failure outranks them, and
    // its latency applies to whatever outcome follows.
    const auto plan = faults_.take(CallKind::SocialLogin);
    SocialLoginResult result;
    std::string token;
    if (plan.failure) {
        result.error = *plan.failure;
    } else if (!state_->initialized) {
        result.error = "the social-network SDK is not initialised";
    } else if (loginCancels_) {
        // The error stays empty here, so a cancelled log-in is not logged as a failure.
        result.cancelled = true;
    } else {
        // A kept token that cannot be read is not replaced: a new one would be another
        // social account, and the player linked to the old one out of reach.
        auto kept = Embedded::readPrivateFile(tokenFile_, 4096);
        if (kept.error) {
            result.error = "cannot read the kept access token: " + *kept.error + "; it is left as it is";
        } else if (kept.content && !kept.content->empty()) {
            // Absent or empty content without a read error counts as a first log-in and leads to a
            // new token below.
            token = std::move(*kept.content);
        } else {
            token = Embedded::randomHex(32);
            // The directory has to exist before the file can be written. If either step fails, the
            // error set here makes the posted task discard the new token, so no log-in rests on a
            // token that was not kept.
            if (auto error = Embedded::ensurePrivateDirectory(tokenFile_.parent_path())) {
                result.error = *error;
            } else if (auto writeError = Embedded::writePrivateFile(tokenFile_, token)) {
                result.error = "cannot keep the access token: " + *writeError;
            }
        }
    }
    if (!result.error.empty()) Log::error("Social network: log-in failed: " + result.error);
    queue_.post(
        [state = state_, result, token = std::move(token), callback = std::move(callback)] {
            // A failed or cancelled attempt also clears the token of an earlier log-in, so
            // isLoggedIn turns false.
            state->token = result.error.empty() && !result.cancelled ? token : std::string();
            if (callback) callback(result);
        },
        plan.latencyFrames);
}

bool LocalSocialSdk::isLoggedIn() const { return !state_->token.empty(); }
std::string LocalSocialSdk::accessToken() const { return state_->token; }

}  // namespace Vellum::Platform::Local
