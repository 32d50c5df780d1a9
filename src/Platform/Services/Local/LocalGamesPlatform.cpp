/*
 * Answers authentication and sign-in from the operating system's user account. The constructor
 * resolves the name first and then hashes it into the id, so both stay fixed for the object's
 * life. Each request takes its fault plan when called and posts its outcome with the plan's delay;
 * the posted task sets the shared flag before it runs the callback, so the callback already sees
 * the new state.
 */
#include "Platform/Services/Local/LocalGamesPlatform.hpp"

#include "Platform/Log.hpp"
#include "Platform/MainThreadQueue.hpp"
#include "Platform/Services/Embedded/PrivateFiles.hpp"
#include "Platform/Services/Embedded/Sha256.hpp"
#include "Platform/Services/ServiceFaults.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace Vellum::Platform::Local {

namespace {

std::string operatingSystemUserName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r can return 0 and still find no entry, so the result pointer is checked as well.
    // The name points into the local buffer and is copied into the returned string before that
    // buffer goes away.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && *found->pw_name != '\0') {
        return found->pw_name;
    }
    if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0') return user;
    return "player";
}

std::string machineId() {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        if (auto id = Embedded::readSmallFile(file, 256); id && !id->empty()) return *id;
    }
    return {};
}

// The same for this user on this machine, and unlike any other machine's.
std::string stableUserId(const std::string& name) {
    // With machine id "abc", uid 1000 and name "ann" the seed is "abc/1000/ann". The id is "L"
    // plus the first 20 hex digits of its hash, 21 characters; changing any part of the seed gives
    // the user another id.
    std::string seed = machineId();
    seed.append("/").append(std::to_string(::getuid())).append("/").append(name);
    std::string id(1, 'L');
    id.append(Embedded::sha256Hex(seed), 0, 20);
    return id;
}

}  // namespace

LocalGamesPlatform::LocalGamesPlatform(MainThreadQueue& queue, ServiceFaults& faults)
    : queue_(queue), faults_(faults), name_(operatingSystemUserName()) {
    id_ = stableUserId(name_);
}

void LocalGamesPlatform::authenticateLocalUser(std::function<void(bool success)> callback) {
    const auto plan = faults_.take(CallKind::PlatformAuthenticate);
    const bool success = !plan.failure;
    if (!success) Log::error("Games platform: local user authentication failed: " + *plan.failure);
    // The task shares ownership of the flag instead of capturing this, so it can still run after
    // the platform object is gone.
    queue_.post(
        [authenticated = authenticated_, success, callback = std::move(callback)] {
            if (success) *authenticated = true;
            if (callback) callback(success);
        },
        plan.latencyFrames);
}

bool LocalGamesPlatform::isLocalUserAuthenticated() const { return *authenticated_; }
std::string LocalGamesPlatform::localUserName() const { return name_; }
std::string LocalGamesPlatform::localUserId() const { return id_; }

void LocalGamesPlatform::signIn(std::function<void(PlatformSignInStatus)> callback) {
    const auto plan = faults_.take(CallKind::PlatformSignIn);
    const auto status = plan.failure ? PlatformSignInStatus::InternalError : PlatformSignInStatus::Success;
    if (plan.failure) Log::error("Games platform: sign-in failed: " + *plan.failure);
    queue_.post(
        [authenticated = authenticated_, status, callback = std::move(callback)] {
            // A failed sign-in leaves the flag alone, so an earlier success still counts.
            if (status == PlatformSignInStatus::Success) *authenticated = true;
            if (callback) callback(status);
        },
        plan.latencyFrames);
}

}  // namespace Vellum::Platform::Local
