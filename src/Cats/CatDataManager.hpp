#pragma once

#include "Cats/CatModel.hpp"
#include "Cats/InventoryPaging.hpp"
#include "Framework/Singleton.hpp"
#include "Platform/Routine.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vellum::Platform {
class ServiceHub;
struct TextAssetResult;
struct InventoryPage;
}  // namespace Vellum::Platform

namespace Vellum {

// The cat catalogue, the cats the player owns and the selected cat. An owned cat is the
// catalogue's own record, filled in with the player's progress, so every look-up returns
// that one shared object.
class CatDataManager : public Singleton<CatDataManager>, public InventoryLoadStatus {
public:
    static constexpr const char* kCatsDatabasePath = "Assets/Resources_moved/Rigging_Animations/Cats/cats_database.json";
    static constexpr const char* kSelectedCatKey = "selectedCat";
    static constexpr const char* kBalanceInsufficient = "balance-insufficient";
    static constexpr int kInventoryPageSize = 20;

    // Why upgradeStarLevel refused: the message is "balance-insufficient" when the
    // player lacks cookies; any other message means the cat has no cost entry.
    class UpgradeError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    CatDataManager();

    const std::vector<std::shared_ptr<CatModel>>& CatDatabase() const { return catDatabase; }
    const std::vector<std::shared_ptr<CatModel>>& AvailableCats() const { return availableCats; }

    // The selected cat (one of the owned records), or null.
    CatModel* CurrentCat = nullptr;

    void ParseCatsDatabase();
    void _parseCatsDatabaseJson(const Platform::TextAssetResult& _handle);

    // Loads the owned cats (all pages) and the selected cat. A request that keeps failing
    // ends the load early: InventoryLoadFailed() turns true and onInventoryLoadFailed runs,
    // so the screen can offer to try again (running this routine again); what was loaded
    // stays loaded and is not appended twice.
    Platform::Routine checkPlayerInventory();

    void saveToInventory(CatModel* targetCat);
    void updateSelectedCat(CatModel* targetCat);

    CatModel* getCatDatabaseByName(const std::string& catName) const;
    CatModel* getCatDatabaseByID(std::int32_t catID) const;
    CatModel* getAvailableCatByName(const std::string& catName) const;
    CatModel* getAvailableCatByID(std::int32_t catID) const;
    bool isCatAvailable(std::int32_t catID) const;

    // Charges cookies and moves the cat one star rank on; throws UpgradeError.
    void upgradeStarLevel(CatModel* targetCat);
    // The cookies an upgrade of this cat costs (unrounded), or none without a cost entry.
    std::optional<double> starUpgradeCost(const CatModel& targetCat) const;

    std::vector<std::int32_t> starLevelUpgradeCookieCost;
    std::map<std::string, double> starLevelCookieTierMultipler;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void applyInventoryPage(const Platform::InventoryPage& page);
    void fetchFriendshipProgress();
    Platform::ServiceHub* services() const;
    std::shared_ptr<CatModel> catalogueRecord(const CatModel* cat) const;
    void registerDumps();

    std::vector<std::shared_ptr<CatModel>> catDatabase;
    std::vector<std::shared_ptr<CatModel>> availableCats;
    bool catalogueLoading_ = false;
    bool dumpsRegistered_ = false;
};

}  // namespace Vellum
