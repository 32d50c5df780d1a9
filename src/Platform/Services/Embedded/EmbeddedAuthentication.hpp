#pragma once

#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/SessionRecovery.hpp"

#include <filesystem>
#include <string>

namespace Vellum::Platform::Embedded {

class Backend;
class SqliteConnection;

// Worker thread, inside the caller's transaction: a fresh session for the player (its older
// sessions end); returns its token, which the caller caches once the transaction commits.
std::string issueSession(SqliteConnection& db, const std::string& playerId);

// Worker thread, inside the caller's transaction: issues a fresh session for the player (its
// older sessions end) and caches its token in `tokenFile`.
void startSession(SqliteConnection& db, const std::string& playerId, const std::filesystem::path& tokenFile);

// Players live in the database; the database keeps only hashes of session and social
// tokens. The session token itself is cached in an owner-only file of the data directory
// and is read and written on the worker only, so it never passes through the game's code
// or its log.
class EmbeddedAuthentication final : public Authentication, public SessionRecovery {
public:
    EmbeddedAuthentication(Backend& backend, std::filesystem::path dataDirectory);

    bool sessionTokenExists() const override;
    bool isSignedIn() const override;
    std::string playerId() const override;

    ServiceTask<void> signInAnonymously() override;
    ServiceTask<void> signInWithSocialToken(const std::string& accessToken) override;
    bool transferCodesSupported() const override { return false; }
    ServiceTask<TransferCode> createTransferCode() override;
    ServiceTask<void> signInWithTransferCode(const std::string& code) override;
    void signOut(bool clearCredentials = false) override;
    void clearSessionToken() override;

    std::string damagedSessionToken() const override;
    ServiceTask<SavedPlayer> findSavedPlayer() override;
    ServiceTask<void> continueAsSavedPlayer(const std::string& playerId) override;
    ServiceTask<void> startNewPlayer() override;

    std::filesystem::path tokenPath() const { return dataDirectory_ / "session_token"; }

private:
    // Keeps the damaged token aside, then signs in as `playerId` (a new player when empty).
    ServiceTask<void> recover(const std::string& playerId);

    Backend& backend_;
    std::filesystem::path dataDirectory_;
};

}  // namespace Vellum::Platform::Embedded
