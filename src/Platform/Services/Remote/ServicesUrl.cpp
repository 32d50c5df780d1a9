/*
 * Splits the text of a services address into scheme, host, port and path prefix, refusing whatever
 * does not fit. The checks run from left to right and stop at the first problem, which is
 * described in the caller's error text. Missing ports are filled in from the scheme, and the
 * prefix is stored without a trailing slash so that request paths can be appended to it directly.
 */
#include "Platform/Services/Remote/ServicesUrl.hpp"

#include <algorithm>
#include <cctype>

namespace Vellum::Platform::Remote {

namespace {

bool hostCharacter(unsigned char c) { return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_'; }

bool pathCharacter(unsigned char c) {
    return std::isalnum(c) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string ServicesUrl::origin() const { return scheme + "://" + host + ":" + std::to_string(port); }

std::optional<ServicesUrl> parseServicesUrl(const std::string& text, std::string& error) {
    // Fills the error and returns the empty result in one step, so no refusal can leave without
    // its reason.
    const auto refuse = [&](const std::string& why) -> std::optional<ServicesUrl> {
        error = "the services address \"" + text + "\" " + why;
        return std::nullopt;
    };
    if (text.size() > 2048) return refuse("is too long");
    ServicesUrl url;
    std::string rest;
    for (const char* scheme : {"http", "https"}) {
        const std::string prefix = std::string(scheme) + "://";
        if (text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0) {
            url.scheme = scheme;
            rest = text.substr(prefix.size());
        }
    }
    if (url.scheme.empty()) return refuse("is not an http:// or https:// address");
    const auto pathStart = rest.find('/');
    // Without a '/', pathStart is npos and substr takes the whole rest as host and port.
    std::string authority = rest.substr(0, pathStart);
    std::string path = pathStart == std::string::npos ? std::string() : rest.substr(pathStart);
    if (authority.find('@') != std::string::npos) return refuse("holds a user name; none is accepted");

    std::string portText;
    // An IPv6 address has colons of its own, so the brackets are handled before looking for a
    // port: "[::1]:8080" gives the host "[::1]", the inside "::1" and the port text "8080". The
    // brackets stay in the host because origin() needs them.
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string::npos) return refuse("has an unclosed [IPv6 address]");
        url.host = authority.substr(0, close + 1);
        const std::string inside = authority.substr(1, close - 1);
        if (inside.empty() || !std::all_of(inside.begin(), inside.end(), [](unsigned char c) {
                return std::isxdigit(c) != 0 || c == ':' || c == '.';
            })) {
            return refuse("has a malformed IPv6 address");
        }
        const std::string after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return refuse("has text after its IPv6 address");
            portText = after.substr(1);
            if (portText.empty()) return refuse("has an empty port");
        }
    } else {
        // The first colon ends the host, so an IPv6 address without brackets, such as "::1",
        // leaves an empty host and is refused.
        const auto colon = authority.find(':');
        url.host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) return refuse("has an empty port");
        }
        if (url.host.empty() || url.host.size() > 253 ||
            !std::all_of(url.host.begin(), url.host.end(), hostCharacter)) {
            return refuse("has no valid host name");
        }
    }
    if (url.host.empty()) return refuse("has no host");
    if (portText.empty()) {
        url.port = url.scheme == "https" ? 443 : 80;
    } else {
        // At most five digits keeps the value at 99999 or less, so std::stoi below cannot throw or
        // overflow; the range check then refuses 65536 and above.
        if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(), [](unsigned char c) {
                return std::isdigit(c) != 0;
            })) {
            return refuse("has a port that is not a number");
        }
        url.port = std::stoi(portText);
        if (url.port < 1 || url.port > 65535) return refuse("has a port outside 1 to 65535");
    }
    if (path.find_first_of("?#") != std::string::npos) return refuse("holds a query or fragment; none is accepted");
    // Two dots in a row are refused anywhere in the path, even within a name. '%' is not an
    // accepted character, so an escaped path is refused as well.
    if (!std::all_of(path.begin(), path.end(), pathCharacter) || path.find("..") != std::string::npos) {
        return refuse("has a malformed path");
    }
    while (!path.empty() && path.back() == '/') path.pop_back();
    // By now the trailing slashes are gone: "/api/" has become "/api", and "/" has become empty.
    url.basePath = path;
    error.clear();
    return url;
}

}  // namespace Vellum::Platform::Remote
