/*
 * Cleans transfer-code text in two ways: filter tidies partial input and keeps going past bad
 * characters, while normalize accepts or rejects a whole code.
 */
#include "Account/TransferCodeInput.hpp"

#include <cstring>

namespace TransferCodeInput {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// strchr also matches the terminator, so '\0' is excluded first.
bool inAlphabet(char c) { return c != '\0' && std::strchr(kAlphabet, c) != nullptr; }

}  // namespace

Filtered filter(const std::string& typed) {
    Filtered result;
    for (char c : typed) {
        const char u = upper(c);
        if (inAlphabet(u)) {
            result.text += u;
        } else if (c == '-' || c == ' ') {
            result.text += '-';
        } else {
            result.refused = true;
        }
    }
    return result;
}

std::optional<std::string> normalize(const std::string& typed) {
    std::string characters;
    for (char c : typed) {
        const char u = upper(c);
        if (inAlphabet(u)) {
            characters += u;
        } else if (c != '-' && c != ' ') {
            return std::nullopt;
        }
    }
    if (characters.size() != kCodeLength) return std::nullopt;
    // "abcd efgh-jklm" is gathered as "ABCDEFGHJKLM" and returned as "ABCD-EFGH-JKLM"; the length
    // check above keeps these offsets in range.
    return characters.substr(0, 4) + "-" + characters.substr(4, 4) + "-" + characters.substr(8, 4);
}

}  // namespace TransferCodeInput
