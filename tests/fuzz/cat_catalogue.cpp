// The cat catalogue (cats_database.json), read by the cat manager as the game loads it.
#include "Cats/CatDataManager.hpp"
#include "FuzzSupport.hpp"
#include "Platform/Assets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Vellum::CatDataManager manager;
    manager._parseCatsDatabaseJson(Vellum::Platform::TextAssetResult{true, Vellum::Fuzz::text(data, size), ""});
    return 0;
}
