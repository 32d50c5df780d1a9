#pragma once

#include <optional>
#include <string>

namespace Vellum::Platform::Remote {

// Where the hosted services answer: "http://host:port" or "https://host[:port][/prefix]".
struct ServicesUrl {
    std::string scheme;    // "http" or "https"
    std::string host;      // a name, an IPv4 address or a bracketed IPv6 address
    int port = 0;
    std::string basePath;  // "" or "/prefix" (no trailing '/'), put before every "/v1/..."

    // "scheme://host:port", what the HTTP client connects to.
    std::string origin() const;
};

// The address, or nothing with `error` saying what is wrong with the text. Only http and
// https are accepted; no user name, query or fragment.
std::optional<ServicesUrl> parseServicesUrl(const std::string& text, std::string& error);

}  // namespace Vellum::Platform::Remote
