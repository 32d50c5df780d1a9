// The cats' introductions shown by the collection screen.
#include "Collection/CatCollectionsPageManager.hpp"
#include "FuzzSupport.hpp"
#include "Platform/Assets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CatCollectionsPageManager manager;
    manager.parseIntroductions(Vellum::Platform::TextAssetResult{true, Vellum::Fuzz::text(data, size), ""});
    return 0;
}
