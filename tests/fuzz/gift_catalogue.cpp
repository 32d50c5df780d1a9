// The gift catalogue (gift_database.json), read by the gift manager as the game loads it.
#include "Cats/GiftDataManager.hpp"
#include "FuzzSupport.hpp"
#include "Platform/Assets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Vellum::GiftDataManager manager;
    manager._parseGiftsDatabaseJson(Vellum::Platform::TextAssetResult{true, Vellum::Fuzz::text(data, size), ""});
    return 0;
}
