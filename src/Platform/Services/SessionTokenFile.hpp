#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace Vellum::Platform {

// The session token both backends cache in the data directory ("session_token"): 256 bits as
// 64 lowercase hex digits. Used on a backend's worker thread; failures are ServiceFailure.

// Nothing when there is none, the token without the line end or blanks an editor may have
// added, or an Unavailable failure when the file is there but cannot be trusted. The file is
// then left as it is: making a new player over it would cut the first one off for good.
std::optional<std::string> readCachedSessionToken(const std::filesystem::path& tokenFile);

// Moves a token the backend does not know to "<file>.unknown" and fails NotFound, so the next
// sign-in starts a new player instead of failing again.
[[noreturn]] void setUnknownSessionTokenAside(const std::filesystem::path& tokenFile);

// A token or code as the player's device hands it over: not empty, not longer than
// `maxLength`, no blanks or control characters.
bool plausibleToken(const std::string& token, std::size_t maxLength);

}  // namespace Vellum::Platform
