#pragma once

#include <string>
#include <string_view>

namespace Vellum::Platform::Embedded {

// SHA-256 of the bytes, as 64 lower-case hex digits. The backend keeps only hashes of
// session and social tokens, so its database file yields no usable token.
std::string sha256Hex(std::string_view data);

}  // namespace Vellum::Platform::Embedded
