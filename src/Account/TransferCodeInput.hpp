#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// What a player types as a transfer code: 12 characters of the code alphabet (no I, O, 0
// or 1, which read alike), in groups of four. Case and dashes do not matter.
namespace TransferCodeInput {

inline constexpr std::size_t kCodeLength = 12;
inline constexpr const char* kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

struct Filtered {
    std::string text;      // what the field keeps: code characters in upper case, and dashes
    bool refused = false;  // something else was typed and left out
};

// Keeps the code's characters (either case, shown in upper case) and the dashes and spaces
// between groups (spaces become dashes); anything else is left out and reported.
Filtered filter(const std::string& typed);

// The code as the server takes it ("ABCD-EFGH-JKLM") when `typed` holds exactly 12 code
// characters, whatever their case and dashes; nothing otherwise.
std::optional<std::string> normalize(const std::string& typed);

}  // namespace TransferCodeInput
