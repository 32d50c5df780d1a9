/*
 * Signs a player in against a local database and keeps the session token in a file, so a later
 * start can find the same player again. A sign-in copies the token path and the environment first,
 * then hands the backend a function that does the SQL and file work on the worker inside one
 * transaction and throws ServiceFailure to refuse. On the main thread, callbacks then copy the
 * outcome into the shared state, which the plain getters read. When the cached token cannot be
 * used, findSavedPlayer, continueAsSavedPlayer and startNewPlayer are the way back in.
 */
#include "Platform/Services/Embedded/EmbeddedAuthentication.hpp"

#include "Platform/AtomicFile.hpp"
#include "Platform/Services/Embedded/Backend.hpp"
#include "Platform/Services/Embedded/PrivateFiles.hpp"
#include "Platform/Services/Embedded/Sha256.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"
#include "Platform/Services/SessionTokenFile.hpp"

#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <system_error>

namespace Vellum::Platform::Embedded {

namespace {

constexpr std::size_t kTokenBytes = 32;     // 256 bits
constexpr std::size_t kPlayerIdBytes = 16;  // 128 bits: unguessable
constexpr std::size_t kMaxSocialTokenLength = 4096;

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Adds the row only; the caller's transaction decides whether the player stays. No session is made
// here, so each caller has to follow with startSession, or the new player could not be found again
// by token.
std::string createPlayer(SqliteConnection& db, const std::string& environment) {
    const std::string playerId = randomHex(kPlayerIdBytes);
    auto insert = db.cached("INSERT INTO players (player_id, environment, created_at) VALUES (?1, ?2, ?3)");
    insert->bind(1, playerId).bind(2, environment).bind(3, nowSeconds()).run();
    return playerId;
}

// Looks the player up by the token's hash, since the tables do not hold the token itself. The join
// with players limits the match to one environment: a token whose player belongs to another
// environment gives nullopt, just like an unknown one.
std::optional<std::string> playerOfToken(SqliteConnection& db, const char* table, const std::string& token,
                                         const std::string& environment) {
    // A table name cannot be a bound parameter, so it is joined into the SQL text. Pass only fixed
    // names here, as the callers do with "sessions" and "social_links"; the values stay bound.
    const std::string sql = std::string("SELECT t.player_id FROM ") + table +
                            " t JOIN players p ON p.player_id = t.player_id"
                            " WHERE t.token_hash = ?1 AND p.environment = ?2";
    auto query = db.cached(sql);
    query->bind(1, sha256Hex(token)).bind(2, environment);
    if (!query->step()) return std::nullopt;
    return query->columnText(0);
}

}  // namespace

std::string issueSession(SqliteConnection& db, const std::string& playerId) {
    std::string token = randomHex(kTokenBytes);
    // The delete must come before the insert, or it would take the new row too. Afterwards the
    // player has exactly one session, and a token handed out earlier no longer matches anything.
    db.cached("DELETE FROM sessions WHERE player_id = ?1")->bind(1, playerId).run();
    db.cached("INSERT INTO sessions (token_hash, player_id) VALUES (?1, ?2)")
        ->bind(1, sha256Hex(token))
        .bind(2, playerId)
        .run();
    return token;
}

// The file is written before the transaction commits: a failure leaves no orphan session.
void startSession(SqliteConnection& db, const std::string& playerId, const std::filesystem::path& tokenFile) {
    const std::string token = issueSession(db, playerId);
    // Throwing here leaves the caller before its commit, so the session row just inserted, and a
    // player created in the same transaction, do not stay behind without a token file.
    if (auto error = writePrivateFile(tokenFile, token)) {
        throw ServiceFailure(ServiceErrorCode::Unavailable, "cannot cache the session token: " + *error);
    }
}

EmbeddedAuthentication::EmbeddedAuthentication(Backend& backend, std::filesystem::path dataDirectory)
    : backend_(backend), dataDirectory_(std::move(dataDirectory)) {
    // Anything at the name counts: a damaged file is then found by the sign-in, which offers
    // the way back instead of making a new player over it.
    struct stat info {};
    // lstat does not follow links, so even a link that points nowhere counts as present. The flag
    // says only that something has the name, not that its content is a usable token.
    backend_.state().sessionTokenCached = ::lstat(tokenPath().c_str(), &info) == 0;
}

bool EmbeddedAuthentication::sessionTokenExists() const { return backend_.state().sessionTokenCached; }
bool EmbeddedAuthentication::isSignedIn() const { return !backend_.state().playerId.empty(); }
std::string EmbeddedAuthentication::playerId() const { return backend_.state().playerId; }

// Signs in with the cached token, or makes a new player when there is no token file. A token that
// matches is kept: no new session is issued and the file is not rewritten.
ServiceTask<void> EmbeddedAuthentication::signInAnonymously() {
    const auto tokenFile = tokenPath();
    const std::string environment = backend_.state().environment;
    // The callbacks hold the shared state itself rather than this object, so they do not depend on
    // its lifetime.
    auto shared = backend_.sharedState();
    auto signedIn = std::make_shared<std::string>();  // handed from the worker to the main thread
    auto damaged = std::make_shared<std::string>();
    return backend_.call<void>(
        CallKind::SignIn, "Authentication: anonymous sign-in", Access::Initialized,
        [=](WorkerContext& context) {
            auto& db = context.db();
            Transaction transaction(db);
            std::optional<std::string> cached;
            try {
                // No value means there is no token to use, and only then is a new player made
                // below. A token that cannot be read throws instead, and its message is saved for
                // the failure callback before the error travels on.
                cached = readCachedSessionToken(tokenFile);
            } catch (const ServiceFailure& failure) {
                *damaged = failure.error().message;
                throw;
            }
            if (cached) {
                auto player = playerOfToken(db, "sessions", *cached, environment);
                if (!player) {
                    // A token this database never issued (the database was replaced).
                    setUnknownSessionTokenAside(tokenFile);
                }
                *signedIn = *player;
            } else {
                *signedIn = createPlayer(db, environment);
                startSession(db, *signedIn, tokenFile);
            }
            // Reached only when the player is known and, for a new one, the token file is written.
            // The success callback reads signedIn, so it must be set by now.
            transaction.commit();
            return true;
        },
        [shared, signedIn](const bool&) {
            shared->playerId = *signedIn;
            shared->sessionTokenCached = true;
            shared->damagedSessionToken.clear();
            Log::info("Authentication: signed in as player " + *signedIn);
        },
        [shared, damaged](const ServiceError& error) {
            // NotFound means the cached token no longer leads to a player, so the flag is dropped.
            // The message is empty unless reading the token failed, so any other failure clears an
            // older one.
            if (error.code == ServiceErrorCode::NotFound) shared->sessionTokenCached = false;
            shared->damagedSessionToken = *damaged;
        });
}

// Finds the player linked to the social token, or creates and links one on first use. Either way a
// fresh session replaces the player's older ones and the token file is written, so the next
// anonymous sign-in continues as this player.
ServiceTask<void> EmbeddedAuthentication::signInWithSocialToken(const std::string& accessToken) {
    const auto tokenFile = tokenPath();
    const std::string environment = backend_.state().environment;
    auto shared = backend_.sharedState();
    auto signedIn = std::make_shared<std::string>();
    return backend_.call<void>(
        CallKind::SignIn, "Authentication: social sign-in", Access::Initialized,
        [=](WorkerContext& context) {
            // Checked before the transaction opens, so a malformed token costs no database work
            // and is never hashed or linked.
            if (!plausibleToken(accessToken, kMaxSocialTokenLength)) {
                throw ServiceFailure(ServiceErrorCode::InvalidArgument, "the social access token is empty or malformed");
            }
            auto& db = context.db();
            Transaction transaction(db);
            auto player = playerOfToken(db, "social_links", accessToken, environment);
            if (!player) {
                player = createPlayer(db, environment);
                // Player, link and session share one transaction: if a later step throws, no link
                // remains to a player who was never signed in.
                db.cached("INSERT INTO social_links (token_hash, player_id) VALUES (?1, ?2)")
                    ->bind(1, sha256Hex(accessToken))
                    .bind(2, *player)
                    .run();
            }
            startSession(db, *player, tokenFile);
            transaction.commit();
            *signedIn = *player;
            return true;
        },
        [shared, signedIn](const bool&) {
            shared->playerId = *signedIn;
            shared->sessionTokenCached = true;
            Log::info("Authentication: signed in with the social network as player " + *signedIn);
        });
}

// One device's save has nowhere to travel to: moving it needs the hosted server (here the
// settings screen offers a save file instead).
ServiceTask<TransferCode> EmbeddedAuthentication::createTransferCode() {
    // The body only throws, so the lambda must name its return type; otherwise it would be deduced
    // as void.
    return backend_.call<TransferCode>(
        CallKind::SignIn, "Authentication: transfer code", Access::SignedIn, [](WorkerContext&) -> TransferCode {
            throw ServiceFailure(ServiceErrorCode::Unavailable, "transfer codes need the hosted server");
        });
}

ServiceTask<void> EmbeddedAuthentication::signInWithTransferCode(const std::string&) {
    return backend_.call<void>(
        CallKind::SignIn, "Authentication: sign-in with a transfer code", Access::Initialized,
        [](WorkerContext&) -> bool {
            throw ServiceFailure(ServiceErrorCode::Unavailable, "transfer codes need the hosted server");
        });
}

// Without clearCredentials the token file stays, and the next anonymous sign-in returns to the
// same player. The session row in the database is left alone in both cases.
void EmbeddedAuthentication::signOut(bool clearCredentials) {
    auto& state = backend_.state();
    if (!state.playerId.empty()) Log::info("Authentication: signed out");
    state.playerId.clear();
    if (clearCredentials) clearSessionToken();
}

void EmbeddedAuthentication::clearSessionToken() {
    // The flag drops at once, while the file goes later, when the worker reaches the posted job.
    // The path is captured by value, so the job does not need this object.
    backend_.state().sessionTokenCached = false;
    const auto tokenFile = tokenPath();
    // On the worker, after any sign-in still writing the file.
    backend_.post([tokenFile](WorkerContext&) {
        std::error_code ec;
        // The error code overload does not throw, and a file that is already gone is no error.
        std::filesystem::remove(tokenFile, ec);
    });
}

std::string EmbeddedAuthentication::damagedSessionToken() const { return backend_.state().damagedSessionToken; }

// Tells the recovery screen how many players this environment has and which one signed in last.
// With no players, the id and name are left as SavedPlayer starts them.
ServiceTask<SavedPlayer> EmbeddedAuthentication::findSavedPlayer() {
    const std::string environment = backend_.state().environment;
    return backend_.call<SavedPlayer>(
        CallKind::SignIn, "Authentication: the saved player", Access::Initialized, [=](WorkerContext& context) {
            auto& db = context.db();
            Transaction transaction(db, Transaction::Mode::Read);
            SavedPlayer found;
            auto count = db.cached("SELECT count(*) FROM players WHERE environment = ?1");
            count->bind(1, environment);
            if (count->step()) found.players = static_cast<int>(count->columnInt(0));
            // The latest session issued is the latest sign-in (sessions are made anew at each).
            auto latest = db.cached(
                "SELECT p.player_id, (SELECT value FROM cloud_data c WHERE c.player_id = p.player_id"
                " AND c.key = 'displayName' AND c.value_kind = 'text')"
                " FROM players p LEFT JOIN sessions s ON s.player_id = p.player_id WHERE p.environment = ?1"
                " GROUP BY p.player_id ORDER BY coalesce(max(s.rowid), 0) DESC, p.created_at DESC LIMIT 1");
            latest->bind(1, environment);
            if (latest->step()) {
                found.playerId = latest->columnText(0);
                found.displayName = latest->columnText(1);
            }
            transaction.commit();
            return found;
        });
}

// The id must not be empty: recover takes an empty one as the request for a new player.
ServiceTask<void> EmbeddedAuthentication::continueAsSavedPlayer(const std::string& playerId) { return recover(playerId); }

ServiceTask<void> EmbeddedAuthentication::startNewPlayer() { return recover({}); }

ServiceTask<void> EmbeddedAuthentication::recover(const std::string& playerId) {
    const auto tokenFile = tokenPath();
    const std::string environment = backend_.state().environment;
    auto shared = backend_.sharedState();
    auto signedIn = std::make_shared<std::string>();
    auto keptAs = std::make_shared<std::string>();
    return backend_.call<void>(
        CallKind::SignIn, playerId.empty() ? "Authentication: a new player" : "Authentication: the saved player's sign-in",
        Access::Initialized,
        [=](WorkerContext& context) {
            auto& db = context.db();
            Transaction transaction(db);
            // Checked before the file is touched, so an unknown id, or one from another
            // environment, leaves the damaged token where it was.
            if (!playerId.empty()) {
                auto known = db.cached("SELECT 1 FROM players WHERE player_id = ?1 AND environment = ?2");
                known->bind(1, playerId).bind(2, environment);
                if (!known->step()) throw ServiceFailure(ServiceErrorCode::NotFound, "there is no such player here");
            }
            // Kept, never deleted: a later look may still get something out of it.
            struct stat info {};
            // The old file has to leave the name before startSession writes the new token there.
            // If it cannot be moved, the sign-in stops rather than overwrite it.
            if (::lstat(tokenFile.c_str(), &info) == 0) {
                std::string error;
                const auto aside = keepAside(tokenFile, error);
                if (!aside) {
                    throw ServiceFailure(ServiceErrorCode::Unavailable,
                                         "cannot keep the damaged " + tokenFile.string() + " aside: " + error);
                }
                *keptAs = aside->filename().string();
            }
            *signedIn = playerId.empty() ? createPlayer(db, environment) : playerId;
            startSession(db, *signedIn, tokenFile);
            transaction.commit();
            return true;
        },
        [shared, signedIn, keptAs](const bool&) {
            shared->playerId = *signedIn;
            shared->sessionTokenCached = true;
            shared->damagedSessionToken.clear();
            if (!keptAs->empty()) Log::info("Authentication: the damaged session token was kept as " + *keptAs);
            Log::info("Authentication: signed in as player " + *signedIn);
        });
}

}  // namespace Vellum::Platform::Embedded
