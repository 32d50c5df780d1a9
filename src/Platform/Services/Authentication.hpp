#pragma once

#include "Platform/Services/ServiceTask.hpp"

#include <cstdint>
#include <string>

namespace Vellum::Platform {

// A one-time code that lets another device continue as this player.
struct TransferCode {
    std::string code;            // "ABCD-EFGH-JKLM"
    std::int64_t expiresAt = 0;  // Unix seconds
};

// Player sign-in. Every data call of the economy and the cloud store acts for the player
// signed in here, and only for that player.
class Authentication {
public:
    virtual ~Authentication() = default;

    // A session token from an earlier sign-in is cached in the data directory.
    virtual bool sessionTokenExists() const = 0;
    virtual bool isSignedIn() const = 0;
    // The signed-in player's id; empty while signed out.
    virtual std::string playerId() const = 0;

    // Signs in as the cached player when a session token is cached, otherwise creates a
    // new player with a random id. The new session token is cached for the next start.
    virtual ServiceTask<void> signInAnonymously() = 0;
    // Signs in as the one player linked to this social-network access token, creating
    // and linking a new player the first time the token is seen.
    virtual ServiceTask<void> signInWithSocialToken(const std::string& accessToken) = 0;

    // Transfer codes need the hosted server; the embedded backend offers none.
    virtual bool transferCodesSupported() const = 0;
    // A fresh single-use code for the signed-in player (an older unused one stops working).
    virtual ServiceTask<TransferCode> createTransferCode() = 0;
    // Continues as the code's player on this device (and caches its session here).
    virtual ServiceTask<void> signInWithTransferCode(const std::string& code) = 0;

    // Ends the session in memory; the cached token stays unless clearCredentials is set.
    virtual void signOut(bool clearCredentials = false) = 0;
    // Forgets the cached session token: the next anonymous sign-in makes a new player.
    virtual void clearSessionToken() = 0;
};

}  // namespace Vellum::Platform
