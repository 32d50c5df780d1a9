#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Vellum::Platform {

struct SocialLoginResult {
    bool cancelled = false;
    std::string error;  // empty unless the log-in failed
};

// The social-network SDK: initialisation, app activation and log-in.
class SocialSdk {
public:
    using InitComplete = std::function<void()>;
    using HideApp = std::function<void(bool isGameShown)>;
    using LoginCallback = std::function<void(const SocialLoginResult&)>;

    virtual ~SocialSdk() = default;

    virtual bool isInitialized() const = 0;
    // `onInitComplete` runs on a later frame; `onHideApp` whenever the SDK covers the game
    // (false) or gives it back (true).
    virtual void init(InitComplete onInitComplete, HideApp onHideApp) = 0;
    // Records that the app was activated (brought to the front).
    virtual void activateApp() = 0;
    virtual int appActivations() const = 0;

    virtual void logInWithReadPermissions(const std::vector<std::string>& permissions,
                                          LoginCallback callback) = 0;
    virtual bool isLoggedIn() const = 0;
    // The current access token's text; empty when not logged in.
    virtual std::string accessToken() const = 0;
};

}  // namespace Vellum::Platform
