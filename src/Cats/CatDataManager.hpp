#pragma once

#include "Cats/CatModel.hpp"
#include "Cats/InventoryPaging.hpp"
#include "Framework/Singleton.hpp"
#include "Platform/Routine.hpp"
#include "Platform/Services/ServiceTask.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Vellum::Platform {
class PlayerOperation;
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
    static constexpr const char* kUpgradePending = "upgrade-pending";
    static constexpr int kInventoryPageSize = 20;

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
    // A cat an operation grants or changes, staged on a copy holding its whole progress: the
    // add of a new cat (with its name) or the update of an owned one. The owned record moves
    // only with CatGranted, once the operation succeeded.
    void StageCat(Platform::PlayerOperation& operation, const CatModel& cat, bool isNew) const;
    void CatGranted(const CatModel& cat);
    void updateSelectedCat(CatModel* targetCat);

    // A change of a cat's stored record (its whole progress) is on its way: a star upgrade,
    // a gift box given. Another one sent meanwhile would write over it with what it did not
    // know, so the flows wait (an upgrade answers "upgrade-pending").
    bool CatBeingWritten(std::int32_t catID) const { return catsBeingWritten_.contains(catID); }
    void BeginCatWrite(std::int32_t catID) { catsBeingWritten_.insert(catID); }
    void EndCatWrite(std::int32_t catID) {
        if (auto it = catsBeingWritten_.find(catID); it != catsBeingWritten_.end()) catsBeingWritten_.erase(it);
    }

    CatModel* getCatDatabaseByName(const std::string& catName) const;
    CatModel* getCatDatabaseByID(std::int32_t catID) const;
    CatModel* getAvailableCatByName(const std::string& catName) const;
    CatModel* getAvailableCatByID(std::int32_t catID) const;
    bool isCatAvailable(std::int32_t catID) const;

    // Charges the cookies and, once the economy service has taken them, moves the cat one
    // star rank on and saves it. The task fails, leaving the cat as it was, with the message
    // "balance-insufficient" when the player lacks the cookies (by the local balance, or the
    // service refused the charge), "upgrade-pending" while an upgrade of the same cat is
    // still being charged, and another message for a cat with no cost entry or a charge
    // that failed otherwise. The cat must stay alive until the task completes (owned and
    // catalogue records always do).
    Platform::ServiceTask<> upgradeStarLevel(CatModel* targetCat);
    // The cookies an upgrade of this cat costs (unrounded), or none without a cost entry.
    std::optional<double> starUpgradeCost(const CatModel& targetCat) const;
    // The whole number of cookies the upgrade charges: the cost rounded half to even.
    std::optional<std::int64_t> starUpgradeCharge(const CatModel& targetCat) const;

    std::vector<std::int32_t> starLevelUpgradeCookieCost;
    std::map<std::string, double> starLevelCookieTierMultipler;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void applyInventoryPage(const Platform::InventoryPage& page);
    void applyStarUpgrade(CatModel* targetCat);
    // What a star upgrade changes: fragments spent, one rank on, the weapon at rank 15.
    static void upgradedStarProgress(CatModel& cat);
    void fetchFriendshipProgress();
    Platform::ServiceHub* services() const;
    std::shared_ptr<CatModel> catalogueRecord(const CatModel* cat) const;
    void registerDumps();

    std::vector<std::shared_ptr<CatModel>> catDatabase;
    std::vector<std::shared_ptr<CatModel>> availableCats;
    std::multiset<std::int32_t> catsBeingWritten_;
    bool catalogueLoading_ = false;
    bool dumpsRegistered_ = false;
};

}  // namespace Vellum
