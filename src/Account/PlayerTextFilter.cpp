#include "Account/PlayerTextFilter.hpp"

#include <optional>

namespace Vellum::PlayerTextFilter {

namespace {

// The code point starting at `at` and its length in bytes; nothing for bytes that are not
// UTF-8 (an overlong form, a surrogate, past U+10FFFF, a cut sequence).
std::optional<char32_t> decode(std::string_view text, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (at + extra >= text.size()) return std::nullopt;  // cut short
    for (std::size_t i = 1; i <= extra; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    length = extra + 1;
    return cp;
}

bool kept(char32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;        // control characters
    if (cp == 0x061C || cp == 0x200E || cp == 0x200F) return false;    // direction marks
    if (cp >= 0x202A && cp <= 0x202E) return false;                    // embeddings and overrides
    if (cp >= 0x2066 && cp <= 0x2069) return false;                    // isolates
    if ((cp >= 0x200B && cp <= 0x200D) || cp == 0x2060 || cp == 0xFEFF) return false;  // invisible
    if ((cp >= 0xFFF9 && cp <= 0xFFFB) || cp == 0xFFFE || cp == 0xFFFF) return false;
    return true;
}

}  // namespace

Filtered filter(std::string_view text, std::size_t maxCharacters) {
    Filtered out;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        const auto cp = decode(text, at, length);
        if (!cp || !kept(*cp)) {
            out.refused = true;
        } else if (characters == maxCharacters) {
            out.refused = true;
            break;
        } else {
            out.text.append(text.substr(at, length));
            ++characters;
        }
        at += length;
    }
    return out;
}

}  // namespace Vellum::PlayerTextFilter
