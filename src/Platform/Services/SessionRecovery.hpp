#pragma once

#include "Platform/Services/ServiceTask.hpp"

#include <string>

namespace Vellum::Platform {

// The player a device's own database holds, offered when its cached session cannot be used.
struct SavedPlayer {
    std::string playerId;     // empty: the database holds no player
    std::string displayName;  // the cloud store's "displayName", empty when it has none
    int players = 0;          // how many players the database holds
};

// A way back from a damaged cached session (cut short, empty, not a file, unreadable...): the
// embedded backend keeps every player in the device's database, so the one the session
// belonged to can be signed in again. Nothing is deleted: the damaged file is kept aside as
// "session_token.damaged-<seconds>".
class SessionRecovery {
public:
    virtual ~SessionRecovery() = default;

    // Why the last sign-in could not use the cached session token; empty when it could.
    virtual std::string damagedSessionToken() const = 0;
    // The most recently signed-in player of the database (the only one, usually).
    virtual ServiceTask<SavedPlayer> findSavedPlayer() = 0;
    // Keeps the damaged file aside, then signs in as the player with a fresh session, cached.
    virtual ServiceTask<void> continueAsSavedPlayer(const std::string& playerId) = 0;
    // Keeps the damaged file aside, then signs in as a new player.
    virtual ServiceTask<void> startNewPlayer() = 0;
};

}  // namespace Vellum::Platform
