#pragma once

#include "Platform/Services/ServiceTask.hpp"

#include <string>

namespace Vellum::Platform {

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

    // Ends the session in memory; the cached token stays unless clearCredentials is set.
    virtual void signOut(bool clearCredentials = false) = 0;
    // Forgets the cached session token: the next anonymous sign-in makes a new player.
    virtual void clearSessionToken() = 0;
};

}  // namespace Vellum::Platform
