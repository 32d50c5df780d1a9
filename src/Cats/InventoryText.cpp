/*
 * Parses whole texts strictly, so that malformed input gives no number or false instead of a
 * partial value.
 */
#include "Cats/InventoryText.hpp"

#include <cctype>
#include <charconv>

namespace Vellum {

std::optional<std::int32_t> parseDecimalInt32(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // from_chars does not accept a plus sign, so "+5" is read as "5"; a lone "+" stays and fails
    // below.
    if (text.size() > 1 && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" stops before the end and 2147483648 is out of range, so both give none.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool parseTrueText(std::string_view text) {
    constexpr std::string_view kTrue = "true";
    if (text.size() != kTrue.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != kTrue[i]) return false;
    }
    return true;
}

}  // namespace Vellum
