/*
 * Loads and checks the session token cached on disk, and retires one the backend does not know.
 * Only a missing file yields no token; an unreadable or malformed one throws, so the caller can
 * tell a first start from a damaged file.
 */
#include "Platform/Services/SessionTokenFile.hpp"

#include "Platform/Services/Embedded/PrivateFiles.hpp"
#include "Platform/Services/ServiceCalls.hpp"

#include <algorithm>
#include <system_error>

namespace Vellum::Platform {

std::optional<std::string> readCachedSessionToken(const std::filesystem::path& tokenFile) {
    constexpr std::size_t kMaxTokenFileBytes = 1024;
    constexpr std::size_t kTokenHexDigits = 64;
    auto read = Embedded::readPrivateFile(tokenFile, kMaxTokenFileBytes);
    if (read.missing()) return std::nullopt;
    if (read.error) {
        throw ServiceFailure(ServiceErrorCode::Unavailable,
                             "the cached session token cannot be read (" + *read.error + "); it was left as it is");
    }
    std::string token = std::move(*read.content);
    const auto end = token.find_last_not_of(" \t\r\n");
    // With 64 digits and "\r\n", end is 63 and erasing from 64 leaves the digits. A file of blanks
    // gives npos, becomes empty and fails the length check.
    token.erase(end == std::string::npos ? 0 : end + 1);
    const bool wellFormed =
        token.size() == kTokenHexDigits && token.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (!wellFormed) {
        throw ServiceFailure(ServiceErrorCode::Unavailable,
                             "the cached session token " + tokenFile.string() + " holds " +
                                 std::to_string(token.size()) + " bytes that are not a session token; it was left as it is");
    }
    return token;
}

void setUnknownSessionTokenAside(const std::filesystem::path& tokenFile) {
    auto aside = tokenFile;
    // Appends to the file name itself, where /= would name a child path.
    aside += ".unknown";
    std::error_code ec;
    std::filesystem::rename(tokenFile, aside, ec);
    throw ServiceFailure(ServiceErrorCode::NotFound,
                         "the cached session token is not known to the backend; it was set aside "
                         "and the next sign-in creates a new player");
}

bool plausibleToken(const std::string& token, std::size_t maxLength) {
    // Taking bytes as unsigned lets those from 0x80 up pass; as negative signed chars they would
    // fail the comparison with space.
    return !token.empty() && token.size() <= maxLength &&
           std::all_of(token.begin(), token.end(), [](unsigned char c) { return c > ' ' && c != 0x7f; });
}

}  // namespace Vellum::Platform
