#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Vellum::Server::Http::UrlText {

// %XX decoded (and '+' as a blank when `plusIsSpace`, as in a query); a malformed escape is
// kept as it is.
std::string decode(std::string_view text, bool plusIsSpace);
// "a=1&b=two" as {a: 1, b: two}, each part decoded.
std::multimap<std::string, std::string> queryParameters(std::string_view query);

}  // namespace Vellum::Server::Http::UrlText
