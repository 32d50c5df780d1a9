#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vellum {

// Stored forms of booleans and integer arrays in the local preference store:
// a boolean is the integer 1 or 0; an integer array is the Base64 text of one kind
// byte (1) followed by each integer as 4 little-endian bytes.
namespace PlayerPrefsUtility {
void SetBool(const std::string& name, bool value);
bool GetBool(const std::string& name);
void SetIntArray(const std::string& key, const std::vector<std::int32_t>& intArray);
std::vector<std::int32_t> GetIntArray(const std::string& key);

std::string EncodeIntArray(const std::vector<std::int32_t>& intArray);
// Empty for text that is not a well-formed integer array (logged as an error).
std::vector<std::int32_t> DecodeIntArray(const std::string& text);
}  // namespace PlayerPrefsUtility

namespace Base64 {
std::string Encode(const std::string& bytes);
// False for text that is not valid Base64.
bool Decode(const std::string& text, std::string& bytes);
}  // namespace Base64

}  // namespace Vellum
