/*
 * Reads a cached session token from disk and moves aside one the backend rejects, with a separate
 * check for tokens handed over as text. The read tells an absent file, returned as nothing, from
 * an unusable one, thrown as a failure, so a caller can start afresh only in the first case.
 */
#include "Platform/Services/SessionTokenFile.hpp"

#include "Platform/Services/Embedded/PrivateFiles.hpp"
#include "Platform/Services/ServiceCalls.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace Vellum::Platform {

std::optional<std::string> readCachedSessionToken(const std::filesystem::path& tokenFile) {
    constexpr std::size_t kMaxTokenFileBytes = 1024;
    constexpr std::size_t kTokenHexDigits = 64;
    // A file its owner may not read is not one the game wrote (it writes 0600): damaged, even
    // where root could read it all the same.
    struct stat info {};
    if (::lstat(tokenFile.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IRUSR) == 0) {
        // Each permission group is one octal digit, so mode 0240 is printed as 2, 4 and 0 after
        // the leading zero.
        throw ServiceFailure(ServiceErrorCode::Unavailable, "the cached session token " + tokenFile.string() +
                                                                " may not be read (mode 0" +
                                                                std::to_string((info.st_mode >> 6) & 7) +
                                                                std::to_string((info.st_mode >> 3) & 7) +
                                                                std::to_string(info.st_mode & 7) + "); it was left as it is");
    }
    auto read = Embedded::readPrivateFile(tokenFile, kMaxTokenFileBytes);
    if (read.missing()) return std::nullopt;
    if (read.error) {
        throw ServiceFailure(ServiceErrorCode::Unavailable,
                             "the cached session token cannot be read (" + *read.error + "); it was left as it is");
    }
    std::string token = std::move(*read.content);
    // Only trailing blanks are dropped; a leading one fails the check below. A file of nothing but
    // blanks becomes an empty token and throws, rather than counting as missing.
    const auto end = token.find_last_not_of(" \t\r\n");
    token.erase(end == std::string::npos ? 0 : end + 1);
    const bool wellFormed =
        token.size() == kTokenHexDigits && token.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (!wellFormed) {
        throw ServiceFailure(ServiceErrorCode::Unavailable,
                             "the cached session token " + tokenFile.string() + " holds " +
                                 std::to_string(token.size()) + " bytes that are not a session token; it was left as it is");
    }
    // A token file an older build or another tool left readable by others becomes owner-only.
    if ((info.st_mode & 077) != 0) {
        // The mode is changed through the descriptor, so it applies to the file opened here; a
        // symbolic link is refused and a FIFO cannot block the call. If opening fails, the token
        // is still returned.
        const int fd = ::open(tokenFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::fchmod(fd, 0600);
            ::close(fd);
        }
    }
    return token;
}

void setUnknownSessionTokenAside(const std::filesystem::path& tokenFile) {
    auto aside = tokenFile;
    aside += ".unknown";
    std::error_code ec;
    // Replaces an earlier ".unknown" file. The error_code overload keeps a filesystem exception
    // from displacing the NotFound failure.
    std::filesystem::rename(tokenFile, aside, ec);
    throw ServiceFailure(ServiceErrorCode::NotFound,
                         "the cached session token is not known to the backend; it was set aside "
                         "and the next sign-in creates a new player");
}

bool plausibleToken(const std::string& token, std::size_t maxLength) {
    // Taking unsigned char lets bytes from 0x80 up pass; as negative chars they would fail the
    // comparison with a space.
    return !token.empty() && token.size() <= maxLength &&
           std::all_of(token.begin(), token.end(), [](unsigned char c) { return c > ' ' && c != 0x7f; });
}

}  // namespace Vellum::Platform
