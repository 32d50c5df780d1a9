#pragma once

#include "Platform/Services/Authentication.hpp"

#include <filesystem>

namespace Vellum::Platform::Remote {

class RemoteBackend;

// Sign-in against the server. The refresh token is cached in the owner-only file
// "session_token" of the data directory (read and written on the worker only); the access
// token lives in the worker's memory. Neither passes through the game's code or its log.
class RemoteAuthentication final : public Authentication {
public:
    RemoteAuthentication(RemoteBackend& backend, std::filesystem::path dataDirectory);

    bool sessionTokenExists() const override;
    bool isSignedIn() const override;
    std::string playerId() const override;

    ServiceTask<void> signInAnonymously() override;
    ServiceTask<void> signInWithSocialToken(const std::string& accessToken) override;
    bool transferCodesSupported() const override { return true; }
    ServiceTask<TransferCode> createTransferCode() override;
    ServiceTask<void> signInWithTransferCode(const std::string& code) override;
    void signOut(bool clearCredentials = false) override;
    void clearSessionToken() override;

    std::filesystem::path tokenPath() const { return dataDirectory_ / "session_token"; }

private:
    RemoteBackend& backend_;
    std::filesystem::path dataDirectory_;
};

}  // namespace Vellum::Platform::Remote
