// The gift box's stored ids: an integer array in the preference store (Base64 of a kind byte
// and 32-bit little-endian ids), read back when the home screen restores the box.
#include "Framework/PlayerPrefsUtility.hpp"
#include "FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto ids = Vellum::PlayerPrefsUtility::DecodeIntArray(Vellum::Fuzz::text(data, size));
    // What was read is stored again as the box stores it.
    Vellum::PlayerPrefsUtility::EncodeIntArray(ids);
    return 0;
}
