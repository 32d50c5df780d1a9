// The adventure maps (adventure_maps.json), read by the adventure screen's manager.
#include "Adventure/AdventureManager.hpp"
#include "FuzzSupport.hpp"
#include "Platform/Assets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AdventureManager manager;
    manager.parseMapsInfo(Vellum::Platform::TextAssetResult{true, Vellum::Fuzz::text(data, size), ""});
    return 0;
}
