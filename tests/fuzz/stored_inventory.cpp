// The owned cats' and held gifts' records as the economy service hands them back (a text map
// stored as JSON in services.db), read by the cat and gift managers as the game loads them.
#include "Cats/StoredRecords.hpp"
#include "FuzzSupport.hpp"
#include "Platform/Services/Embedded/TextMapJson.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto map = Vellum::Platform::Embedded::textMapFromJson(Vellum::Fuzz::text(data, size));
    if (!map) return 0;
    std::string error;
    Vellum::readStoredProgress(*map, error);
    Vellum::readStoredGiftCount(*map, error);
    return 0;
}
