#pragma once

#include <functional>
#include <string>

namespace Vellum::Platform {

enum class PlatformSignInStatus { Success, Canceled, InternalError };

// The games platform of the device and its local user.
class GamesPlatform {
public:
    virtual ~GamesPlatform() = default;

    // Authenticates the local user; the callback runs on a later frame.
    virtual void authenticateLocalUser(std::function<void(bool success)> callback) = 0;
    virtual bool isLocalUserAuthenticated() const = 0;
    virtual std::string localUserName() const = 0;
    virtual std::string localUserId() const = 0;

    // The platform's own sign-in; the callback runs on a later frame.
    virtual void signIn(std::function<void(PlatformSignInStatus)> callback) = 0;
};

}  // namespace Vellum::Platform
