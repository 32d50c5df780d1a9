#include "Server/Store/Refusal.hpp"
#include "Server/Store/Store.hpp"

#include "Platform/Log.hpp"
#include "Platform/Services/Embedded/PrivateFiles.hpp"
#include "Platform/Services/Embedded/Sha256.hpp"

#include <sys/random.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>

namespace Vellum::Server {

namespace {

using Platform::Embedded::randomHex;
using Platform::Embedded::sha256Hex;

constexpr std::size_t kTokenBytes = 32;     // 256 bits
constexpr std::size_t kPlayerIdBytes = 16;  // 128 bits: unguessable
constexpr std::size_t kMaxSocialTokenLength = 4096;
constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr std::size_t kCodeLength = 12;

void requireEnvironment(const std::string& name) {
    const bool valid = !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '_';
    });
    if (!valid) {
        throw Refusal(ServiceErrorCode::InvalidArgument, "the environment name must be 1 to 64 letters, digits, '-' or '_'");
    }
}

bool plausibleToken(const std::string& token, std::size_t maxLength) {
    if (token.empty() || token.size() > maxLength) return false;
    return std::none_of(token.begin(), token.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

std::string randomCode() {
    unsigned char raw[kCodeLength];
    std::size_t filled = 0;
    while (filled < kCodeLength) {
        const ssize_t got = ::getrandom(raw + filled, kCodeLength - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("no random bytes from the system");
        }
        filled += static_cast<std::size_t>(got);
    }
    std::string code;
    // 32 letters: the low five bits of a random byte pick one without bias.
    for (unsigned char byte : raw) code.push_back(kCodeAlphabet[byte & 31u]);
    return code;
}

std::string grouped(const std::string& code) { return code.substr(0, 4) + "-" + code.substr(4, 4) + "-" + code.substr(8); }

// The code as typed: dashes, blanks and case do not matter.
std::string normalizedCode(const std::string& typed) {
    std::string code;
    for (unsigned char c : typed) {
        if (c == '-' || c == ' ') continue;
        code.push_back(static_cast<char>(std::toupper(c)));
        if (code.size() > kCodeLength) break;
    }
    const bool valid = code.size() == kCodeLength &&
                       std::all_of(code.begin(), code.end(), [](char c) { return kCodeAlphabet.find(c) != std::string_view::npos; });
    if (!valid) throw Refusal(ServiceErrorCode::InvalidArgument, "a transfer code is 12 letters and digits");
    return code;
}

}  // namespace

std::string Store::createPlayer(SqlConnection& db, const std::string& environment) {
    const std::string playerId = randomHex(kPlayerIdBytes);
    const std::int64_t at = now();
    db.exec("INSERT INTO players (player_id, environment, created_at, last_seen_at) VALUES ($1, $2, $3, $3)",
            {playerId, environment, at});
    return playerId;
}

Session Store::startSession(SqlConnection& db, const std::string& playerId) {
    Session session{playerId, randomHex(kTokenBytes), randomHex(kTokenBytes), settings_.accessTokenSeconds};
    const std::int64_t at = now();
    db.exec(
        "INSERT INTO sessions (session_id, player_id, access_hash, access_expires_at, refresh_hash, refresh_expires_at)"
        " VALUES ($1, $2, $3, $4, $5, $6)",
        {randomHex(kPlayerIdBytes), playerId, sha256Hex(session.accessToken), at + settings_.accessTokenSeconds,
         sha256Hex(session.refreshToken), at + settings_.refreshTokenSeconds});
    db.exec("UPDATE players SET last_seen_at = $2 WHERE player_id = $1", {playerId, at});
    return session;
}

Session Store::signInAnonymously(const std::string& environment) {
    requireEnvironment(environment);
    return pool_.transaction([&](SqlConnection& db) { return startSession(db, createPlayer(db, environment)); });
}

Session Store::refresh(const std::string& environment, const std::string& refreshToken) {
    requireEnvironment(environment);
    if (!plausibleToken(refreshToken, 256)) throw Refusal(ServiceErrorCode::NotSignedIn, "the refresh token is not valid");
    const std::int64_t at = now();
    const std::string presented = sha256Hex(refreshToken);
    std::string endedPlayer;  // the player whose session a reused token ended
    Session session = pool_.transaction([&](SqlConnection& db) -> Session {
        endedPlayer.clear();
        // Rotation. The token refreshed with is kept as the previous one until the new tokens
        // are first used: an answer lost on the way (or a client that died before keeping it)
        // would otherwise cut the player off for good. Sent again meanwhile, it rotates again
        // and the tokens of the lost answer end. Every token a session replaced is remembered:
        // presented again, it was copied (by whoever refreshed first, or by the owner after a
        // thief did), and the whole session ends.
        // The statement that finds the session also locks it, so two refreshes take turns.
        const auto found = db.exec(
            "UPDATE sessions SET refresh_expires_at = refresh_expires_at"
            " WHERE (refresh_hash = $1 OR previous_refresh_hash = $1) AND refresh_expires_at > $2"
            " AND player_id IN (SELECT player_id FROM players WHERE environment = $3)"
            " RETURNING session_id, player_id, refresh_hash, previous_refresh_hash",
            {presented, at, environment});
        if (found.empty()) {
            const auto reused = db.exec(
                "SELECT s.session_id, s.player_id FROM retired_refresh_tokens r JOIN sessions s"
                " ON s.session_id = r.session_id WHERE r.refresh_hash = $1",
                {presented});
            if (!reused.empty()) {
                db.exec("DELETE FROM sessions WHERE session_id = $1", {reused[0].text(0)});
                endedPlayer = reused[0].text(1);
            }
            return Session{};
        }
        const std::string sessionId = found[0].text(0);
        const std::string current = found[0].text(2);
        const auto previous = found[0].cells[3];
        // What the rotation replaces: the token of the lost answer when the previous one came
        // again, else the previous one (its grace has ended).
        const std::optional<std::string> retired = presented == current ? previous : std::optional<std::string>(current);
        if (retired && *retired != presented) {
            db.exec("INSERT INTO retired_refresh_tokens (refresh_hash, session_id, retired_at) VALUES ($1, $2, $3)"
                    " ON CONFLICT (refresh_hash) DO NOTHING",
                    {*retired, sessionId, at});
        }
        Session next{found[0].text(1), randomHex(kTokenBytes), randomHex(kTokenBytes), settings_.accessTokenSeconds};
        db.exec(
            "UPDATE sessions SET access_hash = $1, access_expires_at = $2, refresh_hash = $3, refresh_expires_at = $4,"
            " previous_refresh_hash = $5 WHERE session_id = $6",
            {sha256Hex(next.accessToken), at + settings_.accessTokenSeconds, sha256Hex(next.refreshToken),
             at + settings_.refreshTokenSeconds, presented, sessionId});
        db.exec("UPDATE players SET last_seen_at = $2 WHERE player_id = $1", {next.playerId, at});
        return next;
    });
    if (!endedPlayer.empty()) {
        // Never the token itself: only whose session it was.
        Platform::Log::error("vellum-server: a refresh token of player " + endedPlayer +
                             " that had been replaced was used again; the session was ended (every token made from it)");
        throw Refusal(ServiceErrorCode::NotSignedIn, "the refresh token was already used; the session has ended");
    }
    if (session.playerId.empty()) {
        throw Refusal(ServiceErrorCode::NotSignedIn, "the refresh token is unknown, expired or already used");
    }
    return session;
}

Session Store::signInWithSocialToken(const std::string& environment, const std::string& socialToken) {
    requireEnvironment(environment);
    if (!plausibleToken(socialToken, kMaxSocialTokenLength)) {
        throw Refusal(ServiceErrorCode::InvalidArgument, "the social access token is empty or malformed");
    }
    const std::string tokenHash = sha256Hex(socialToken);
    return pool_.transaction([&](SqlConnection& db) {
        const auto linked = db.exec(
            "SELECT player_id FROM social_links WHERE environment = $1 AND token_hash = $2", {environment, tokenHash});
        std::string playerId;
        if (!linked.empty()) {
            playerId = linked[0].text(0);
        } else {
            playerId = createPlayer(db, environment);
            // Two first sign-ins with one token at once: the loser's insert fails, its
            // transaction runs again and finds the winner's player.
            const auto made = db.exec(
                "INSERT INTO social_links (environment, token_hash, player_id) VALUES ($1, $2, $3)"
                " ON CONFLICT (environment, token_hash) DO NOTHING RETURNING player_id",
                {environment, tokenHash, playerId});
            if (made.empty()) throw SqlError(SqlError::Kind::Retry, "the social token was linked concurrently");
        }
        return startSession(db, playerId);
    });
}

Session Store::signInWithTransferCode(const std::string& environment, const std::string& code) {
    requireEnvironment(environment);
    const std::string codeHash = sha256Hex(normalizedCode(code));
    const std::int64_t at = now();
    return pool_.transaction([&](SqlConnection& db) {
        // Used up by the statement that finds it: a code signs in once.
        const auto rows = db.exec(
            "DELETE FROM transfer_codes WHERE code_hash = $1 AND expires_at > $2"
            " AND player_id IN (SELECT player_id FROM players WHERE environment = $3) RETURNING player_id",
            {codeHash, at, environment});
        if (rows.empty()) throw Refusal(ServiceErrorCode::NotFound, "the transfer code is unknown, used or expired");
        return startSession(db, rows[0].text(0));
    });
}

std::optional<std::string> Store::playerOfAccessToken(const std::string& accessToken) {
    if (!plausibleToken(accessToken, 256)) return std::nullopt;
    // The clock counts whole seconds, so a token lasts through the second it ends in: never
    // less than its lifetime (a token of one second made late in a second still lasts one).
    const std::string hash = sha256Hex(accessToken);
    const std::int64_t at = now();
    const auto rows = pool_.single(
        "SELECT player_id, previous_refresh_hash, session_id FROM sessions WHERE access_hash = $1 AND access_expires_at >= $2",
        {hash, at});
    if (rows.empty()) return std::nullopt;
    // The first use of the tokens of a refresh: they arrived, so the token refreshed with ends
    // (and is remembered as replaced).
    if (!rows[0].isNull(1)) {
        pool_.transaction([&](SqlConnection& db) {
            const auto cleared = db.exec(
                "UPDATE sessions SET previous_refresh_hash = NULL WHERE access_hash = $1 AND previous_refresh_hash = $2"
                " RETURNING session_id",
                {hash, rows[0].text(1)});
            if (cleared.empty()) return;
            db.exec("INSERT INTO retired_refresh_tokens (refresh_hash, session_id, retired_at) VALUES ($1, $2, $3)"
                    " ON CONFLICT (refresh_hash) DO NOTHING",
                    {rows[0].text(1), rows[0].text(2), at});
        });
    }
    return rows[0].text(0);
}

void Store::signOut(const std::string& accessToken) {
    pool_.single("DELETE FROM sessions WHERE access_hash = $1", {sha256Hex(accessToken)});
}

IssuedTransferCode Store::createTransferCode(const std::string& playerId) {
    const std::string code = randomCode();
    const std::int64_t expiresAt = now() + settings_.transferCodeSeconds;
    pool_.transaction([&](SqlConnection& db) {
        // One code per player: a new one ends the earlier.
        db.exec(
            "INSERT INTO transfer_codes (player_id, code_hash, expires_at) VALUES ($1, $2, $3)"
            " ON CONFLICT (player_id) DO UPDATE SET code_hash = excluded.code_hash, expires_at = excluded.expires_at",
            {playerId, sha256Hex(code), expiresAt});
    });
    return IssuedTransferCode{grouped(code), expiresAt};
}

}  // namespace Vellum::Server
