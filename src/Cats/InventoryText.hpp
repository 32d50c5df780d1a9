#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vellum {

// Reading the decimal texts that the catalogue assets and inventory records hold.

// The whole text as a decimal 32-bit integer (blanks around it and a leading '+' allowed), or none.
std::optional<std::int32_t> parseDecimalInt32(std::string_view text);
// True when the text is "true" in any letter case.
bool parseTrueText(std::string_view text);
// A boolean's stored form: "True" or "False".
inline std::string boolText(bool value) { return value ? "True" : "False"; }

}  // namespace Vellum
