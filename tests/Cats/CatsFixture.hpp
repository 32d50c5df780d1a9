/*
 * Gives tests the cat and gift managers and drives their asynchronous loads to an end by stepping
 * frames. A test that looks up catalogue entries after a restart calls readyCatalogues() first,
 * while the load helpers can go without it because the loads wait for the catalogues themselves.
 */
#pragma once

#include "Cats/CatDataManager.hpp"
#include "Cats/EconomyFixture.hpp"
#include "Cats/GiftDataManager.hpp"

namespace Vellum::Testing {

// The cat and gift managers on the embedded services, with their catalogues loaded.
class CatsFixture : public EconomyFixture {
protected:
    CatDataManager& cats() { return CatDataManager::Instance(); }
    GiftDataManager& gifts() { return GiftDataManager::Instance(); }

    void readyCatalogues() {
        auto& c = cats();
        auto& g = gifts();
        ASSERT_TRUE(stepUntil([&] { return !c.CatDatabase().empty() && !g.GiftDatabase().empty(); }));
    }

    template <class Manager>
    void runLoad(Manager& manager) {
        auto handle = manager.StartRoutine(manager.checkPlayerInventory());
        // Done means ended, not succeeded: a failed load finishes too, so tests that care check
        // InventoryLoaded() or InventoryLoadFailed() afterwards.
        ASSERT_TRUE(stepUntil([&] { return handle.isDone(); }, 2000)) << "the load did not end";
    }
    void loadCats() { runLoad(cats()); }
    void loadGifts() { runLoad(gifts()); }

    // A stored owned-cat record as the game writes it on a later update.
    static Platform::TextMap catRecord(int level = 1, int starLevel = 1, const char* weapon = "False") {
        // Has no "name", as updates leave it out. Values such as 150 and 88 differ from the
        // loader's defaults of 100 and 0, so a stored value can be told from a default.
        return {{"experimentPoints", "40"},
                {"level", std::to_string(level)},
                {"levelUpgradeRequiredAmount", "150"},
                {"starLevel", std::to_string(starLevel)},
                {"starFragments", "5"},
                {"starUpgradeRequiredAmount", "10"},
                {"friendshipLevel", "3"},
                {"friendshipPoints", "70"},
                {"attackPoints", "88"},
                {"isWeaponEquipped", weapon}};
    }
};

}  // namespace Vellum::Testing
