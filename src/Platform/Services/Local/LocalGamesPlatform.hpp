#pragma once

#include "Platform/Services/GamesPlatform.hpp"

#include <memory>

namespace Vellum::Platform {
class MainThreadQueue;
class ServiceFaults;
}

namespace Vellum::Platform::Local {

// The games platform of this computer: its local user is the operating system's user,
// with an id that stays the same for that user on this machine.
class LocalGamesPlatform final : public GamesPlatform {
public:
    LocalGamesPlatform(MainThreadQueue& queue, ServiceFaults& faults);

    void authenticateLocalUser(std::function<void(bool success)> callback) override;
    bool isLocalUserAuthenticated() const override;
    std::string localUserName() const override;
    std::string localUserId() const override;
    void signIn(std::function<void(PlatformSignInStatus)> callback) override;

private:
    MainThreadQueue& queue_;
    ServiceFaults& faults_;
    std::string name_;
    std::string id_;
    std::shared_ptr<bool> authenticated_ = std::make_shared<bool>(false);
};

}  // namespace Vellum::Platform::Local
