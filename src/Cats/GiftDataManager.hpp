#pragma once

#include "Cats/GiftBoxRecord.hpp"
#include "Cats/GiftModel.hpp"
#include "Cats/InventoryPaging.hpp"
#include "Framework/Singleton.hpp"
#include "Platform/Routine.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vellum::Platform {
class PlayerOperation;
class ServiceHub;
struct TextAssetResult;
struct InventoryPage;
}  // namespace Vellum::Platform

namespace Vellum {

// The gift catalogue and the gifts the player holds. A held gift is the catalogue's own
// record; its `count` is the number held.
class GiftDataManager : public Singleton<GiftDataManager>, public InventoryLoadStatus {
public:
    static constexpr const char* kGiftDatabasePath = "Assets/Resources_moved/禮物/gift_database.json";
    static constexpr int kInventoryPageSize = 20;

    GiftDataManager();

    const std::vector<std::shared_ptr<GiftModel>>& GiftDatabase() const { return giftDatabase; }
    const std::vector<std::shared_ptr<GiftModel>>& AvailableGifts() const { return availableGifts; }

    void ParseGiftsDatabase();
    void _parseGiftsDatabaseJson(const Platform::TextAssetResult& _handle);

    // Loads the held gifts (all pages). A request that keeps failing ends the load early:
    // InventoryLoadFailed() turns true and onInventoryLoadFailed runs; running the routine
    // again picks up where the stock stands, without counting a gift twice.
    Platform::Routine checkPlayerInventory();

    void IncrementGift(std::int32_t targetID, std::int32_t count);

    // Gifts granted by an operation (a purchase, a summon). Stage adds the gifts to
    // `operation` (an add of the item, or an update of its count that counts what earlier
    // operations still in flight add) and false for a gift not in the catalogue; the held
    // count moves only with Granted, once the operation succeeded, and Refused forgets it.
    bool StageGifts(Platform::PlayerOperation& operation, std::int32_t giftID, std::int32_t count);
    void GiftsGranted(std::int32_t giftID, std::int32_t count);
    void GiftsRefused(std::int32_t giftID, std::int32_t count);
    void DecrementGift(std::int32_t targetID);

    // A gift taken from stock into the gift box: the held count drops now (false when none is
    // held), the stock's change goes with the box's operation (Stage: the count left, counting
    // the gifts earlier operations in flight add, or the item's delete), and a refused one
    // comes back.
    bool TakeFromStock(std::int32_t giftID);
    void StageStockTake(Platform::PlayerOperation& operation, std::int32_t giftID) const;
    void StockTakeRefused(std::int32_t giftID);

    // The gift box's contents, kept beside the balances.
    GiftBoxRecord& Box() { return box_; }

    GiftModel* getGiftDatabaseByID(std::int32_t giftID) const;
    GiftModel* getGiftByName(const std::string& giftName) const;
    bool isGiftExistedInInventory(std::int32_t giftID) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void applyInventoryPage(const Platform::InventoryPage& page);
    Platform::ServiceHub* services() const;
    std::shared_ptr<GiftModel> heldRecord(std::int32_t giftID) const;
    void registerDumps();

    std::vector<std::shared_ptr<GiftModel>> giftDatabase;
    std::vector<std::shared_ptr<GiftModel>> availableGifts;
    std::map<std::int32_t, std::int32_t> staged_;  // gift id -> count added by operations in flight
    GiftBoxRecord box_;
    bool catalogueLoading_ = false;
    bool dumpsRegistered_ = false;
};

}  // namespace Vellum
