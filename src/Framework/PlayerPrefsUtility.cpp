/*
 * Packs booleans and integer arrays into values the preference store can hold, and unpacks them
 * again. An array passes through EncodeIntArray to bytes and then through Base64::Encode to text;
 * reading runs the same steps backwards. Damaged text ends as an empty array and an error line, so
 * callers of the getters need no failure path of their own.
 */
#include "Framework/PlayerPrefsUtility.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Preferences.hpp"

namespace Vellum {

namespace Base64 {

namespace {
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet: 'A' gives 0, 'a' 26, '0' 52. The -1 for other characters, '=' included, is
// what Decode tests for.
int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string Encode(const std::string& bytes) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to an unsigned byte keeps values from 0x80 up from sign-extending over the rest
        // of the chunk. A lone byte 1 gives chunk 0x010000, whose 6-bit pieces 0 and 16 become
        // "AQ", then "==".
        std::uint32_t chunk = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) chunk |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) chunk |= static_cast<std::uint8_t>(bytes[i + 2]);
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

// On false, `bytes` may still hold the groups decoded before the bad one, so use it only after
// true. Empty text succeeds with no bytes.
bool Decode(const std::string& text, std::string& bytes) {
    bytes.clear();
    if (text.size() % 4 != 0) return false;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + static_cast<std::size_t>(k)];
            // Padding is accepted only in the last two places of the final group. Once one '=' is
            // seen, the padding test below rejects a normal character after it, as in "AQ=A".
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                v[k] = 0;
                ++padding;
            } else if (padding > 0 || (v[k] = valueOf(c)) < 0) {
                return false;
            }
        }
        std::uint32_t chunk = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        bytes += static_cast<char>((chunk >> 16) & 0xFF);
        // One '=' means the group carries two bytes, two mean one; the zero bits that stood in for
        // padding are dropped.
        if (padding < 2) bytes += static_cast<char>((chunk >> 8) & 0xFF);
        if (padding < 1) bytes += static_cast<char>(chunk & 0xFF);
    }
    return true;
}

}  // namespace Base64

namespace PlayerPrefsUtility {

namespace {
constexpr std::uint8_t kIntArrayKind = 1;
Platform::Preferences& prefs() { return Platform::Engine::current().preferences(); }
}  // namespace

void SetBool(const std::string& name, bool value) { prefs().SetInt(name, value ? 1 : 0); }
// A missing key reads as false, and so does a stored integer other than 1.
bool GetBool(const std::string& name) { return prefs().GetInt(name, 0) == 1; }

std::string EncodeIntArray(const std::vector<std::int32_t>& intArray) {
    std::string bytes;
    bytes += static_cast<char>(kIntArrayKind);
    for (std::int32_t value : intArray) {
        // Going through unsigned gives negative values a fixed byte pattern: 258 is stored as 02
        // 01 00 00, and -1 as four FF bytes.
        auto u = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((u >> shift) & 0xFF);
    }
    return Base64::Encode(bytes);
}

std::vector<std::int32_t> DecodeIntArray(const std::string& text) {
    std::vector<std::int32_t> values;
    // Empty text is an empty array without an error line. An encoded empty array is not empty
    // text: its kind byte alone gives "AQ==".
    if (text.empty()) return values;
    std::string bytes;
    // The order matters: bytes[0] may be read only after the empty check. The length test
    // guarantees that the loop below finds four bytes for each value.
    if (!Base64::Decode(text, bytes) || bytes.empty() || static_cast<std::uint8_t>(bytes[0]) != kIntArrayKind ||
        (bytes.size() - 1) % 4 != 0) {
        Platform::Log::error("Stored integer array is damaged and was ignored");
        return values;
    }
    for (std::size_t i = 1; i < bytes.size(); i += 4) {
        std::uint32_t u = 0;
        for (int k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + k])) << (8 * k);
        values.push_back(static_cast<std::int32_t>(u));
    }
    return values;
}

void SetIntArray(const std::string& key, const std::vector<std::int32_t>& intArray) {
    prefs().SetString(key, EncodeIntArray(intArray));
}

std::vector<std::int32_t> GetIntArray(const std::string& key) {
    // A missing key and a stored empty array look the same to the caller.
    if (!prefs().HasKey(key)) return {};
    return DecodeIntArray(prefs().GetString(key));
}

}  // namespace PlayerPrefsUtility

}  // namespace Vellum
