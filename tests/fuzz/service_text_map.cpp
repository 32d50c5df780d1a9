// What the embedded services store as JSON text in services.db: the flat text maps of
// cloud saves and inventory items.
#include "FuzzSupport.hpp"
#include "Platform/Services/Embedded/TextMapJson.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto map = Vellum::Platform::Embedded::textMapFromJson(Vellum::Fuzz::text(data, size));
    // What was read is written back as the services would store it again.
    if (map) Vellum::Platform::Embedded::textMapToJson(*map);
    return 0;
}
