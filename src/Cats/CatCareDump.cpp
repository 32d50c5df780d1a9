/*
 * Gives the engine's state dump its providers for the gift box and the selected cat's progress.
 * They look up their source when the dump is taken, not when they are registered, so they can be
 * added before a cat or a panel exists.
 */
#include "Cats/CatCareDump.hpp"

#include "Cats/CatDataManager.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Cats/GiftDisplay.hpp"
#include "Cats/GiftModel.hpp"
#include "Framework/PlayerPrefsUtility.hpp"
#include "Platform/Engine.hpp"
#include "Platform/StateDump.hpp"

#include <nlohmann/json.hpp>

namespace Vellum {

namespace {

CatModel* currentCat() { return CatDataManager::IsInitialized() ? CatDataManager::Instance().CurrentCat : nullptr; }

// Field is a pointer to a CatModel member, captured by value, so one template serves the four
// progress numbers. With no selected cat the entry reads null instead of a number.
template <class Field>
Platform::StateDump::Provider catField(Field field) {
    return [field] {
        CatModel* cat = currentCat();
        return cat ? nlohmann::json(cat->*field).dump() : std::string("null");
    };
}

}  // namespace

void registerCatCareDump(Platform::Engine& engine) {
    auto& dump = Platform::stateDump(engine);
    dump.add("packedGifts", [] {
        nlohmann::json ids = nlohmann::json::array();
        // The open panel's box; with no panel open, the player's record of it.
        auto* engine = Platform::Engine::currentOrNull();
        if (auto* display = engine ? engine->findObjectOfType<GiftDisplay>(true) : nullptr; display && display->boxRestored()) {
            for (GiftModel* gift : display->packedGifts) ids.push_back(gift->id);
        } else if (GiftDataManager::IsInitialized() && GiftDataManager::Instance().Box().loaded()) {
            for (auto id : GiftDataManager::Instance().Box().contents()) ids.push_back(id);
        } else if (engine) {
            // Reached when neither a restored panel nor a loaded box can answer; with no engine
            // either, the result is an empty array.
            for (auto id : PlayerPrefsUtility::GetIntArray(GiftDisplay::kPackedGiftsKey)) ids.push_back(id);
        }
        return ids.dump();
    });
    dump.add("catLevel", catField(&CatModel::level));
    dump.add("catExperience", catField(&CatModel::experimentPoints));
    dump.add("friendshipLevel", catField(&CatModel::friendshipLevel));
    dump.add("friendshipPoints", catField(&CatModel::friendshipPoints));
}

}  // namespace Vellum
