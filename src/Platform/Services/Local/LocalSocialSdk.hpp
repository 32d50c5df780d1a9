#pragma once

#include "Platform/Services/SocialSdk.hpp"

#include <filesystem>
#include <memory>

namespace Vellum::Platform {
class MainThreadQueue;
class ServiceFaults;
}

namespace Vellum::Platform::Local {

// A social network that lives on this machine: initialisation completes on the next frame
// and a log-in succeeds at once (on the next frame) with an access token generated on the
// first log-in and kept, owner-only, in the data directory, so the same machine maps to
// the same player. A setting makes every log-in report that the player cancelled.
class LocalSocialSdk final : public SocialSdk {
public:
    LocalSocialSdk(MainThreadQueue& queue, ServiceFaults& faults, std::filesystem::path dataDirectory,
                   bool loginCancels);

    bool isInitialized() const override;
    void init(InitComplete onInitComplete, HideApp onHideApp) override;
    void activateApp() override;
    int appActivations() const override;
    void logInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback callback) override;
    bool isLoggedIn() const override;
    std::string accessToken() const override;

    void setLoginCancels(bool cancels) { loginCancels_ = cancels; }

private:
    struct State {
        bool initialized = false;
        bool initializing = false;
        int activations = 0;
        std::string token;  // set while logged in
        HideApp onHideApp;
    };

    MainThreadQueue& queue_;
    ServiceFaults& faults_;
    std::filesystem::path tokenFile_;
    bool loginCancels_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Vellum::Platform::Local
