/*
 * Reads the gift catalogue from a JSON asset and keeps the number of each gift held, in memory and
 * at the economy service. Awake starts the asynchronous read, and checkPlayerInventory waits for
 * it before laying the stored inventory pages over the records. After that, IncrementGift and
 * DecrementGift change memory and write to the service at once. The Stage methods only add a
 * change to an operation, whose outcome comes back through the Granted or Refused methods. staged_
 * carries the amounts between those two steps, so that operations overlapping in time each write a
 * total that includes the earlier ones.
 */
#include "Cats/GiftDataManager.hpp"
#include "Framework/SaturatingAdd.hpp"
#include "Cats/StoredRecords.hpp"

#include "Cats/CatalogueRows.hpp"
#include "Cats/InventoryText.hpp"
#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Cats/InventoryDefinitions.hpp"
#include "Platform/Services/EconomyInventory.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/StateDump.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <set>

namespace Vellum {

using namespace Platform;

namespace {

constexpr const char* kGiftsDump = "gifts";
constexpr InventoryPagingTexts kHeldGiftsTexts{"Fetching the held gifts", "Fetching the next page of held gifts",
                                               "gifts"};

// Counts are stored as text: 7 becomes the pair "count" and "7".
TextMap countData(std::int32_t count) { return {{"count", std::to_string(count)}}; }

}  // namespace

GiftDataManager::GiftDataManager() : InventoryLoadStatus(kHeldGiftsTexts) {}

// Looked up on each call instead of being kept; callers test the result for null and then change
// memory only.
ServiceHub* GiftDataManager::services() const { return engine().facility<ServiceHub>(); }

void GiftDataManager::Awake() {
    Singleton<GiftDataManager>::Awake();
    // When the base Awake leaves this object destroyed, it must neither register the dump nor load
    // anything.
    if (isDestroyed()) return;
    registerDumps();
    ParseGiftsDatabase();
}

void GiftDataManager::OnDestroy() {
    // The dump is removed by name, so an object that did not register one must leave the entry
    // alone.
    if (!dumpsRegistered_) return;
    if (auto* dump = engine().facility<StateDump>()) dump->remove(kGiftsDump);
    dumpsRegistered_ = false;
}

void GiftDataManager::registerDumps() {
    Ref<GiftDataManager> self(this);
    stateDump(engine()).add(kGiftsDump, [self] {
        // The callback can be called after the manager is gone, so it tests its Ref first and then
        // answers with the text null.
        if (!self) return std::string("null");
        nlohmann::json gifts = nlohmann::json::object();
        // JSON object keys are text: two held pieces of gift 3 appear as "3": 2.
        for (const auto& gift : self->availableGifts) gifts[std::to_string(gift->id)] = gift->count;
        return gifts.dump();
    });
    dumpsRegistered_ = true;
}

// ---- Catalogue ----

void GiftDataManager::ParseGiftsDatabase() {
    Ref<GiftDataManager> self(this);
    // Set before the load is asked for. Set afterwards, it could overwrite the false of a callback
    // that had already run, and checkPlayerInventory would wait for good.
    catalogueLoading_ = true;
    engine().assets().loadTextAsync(kGiftDatabasePath, [self](TextAssetResult result) {
        if (!self) return;
        // Cleared on success and on failure alike, so the wait in checkPlayerInventory ends even
        // when no catalogue could be read.
        self->catalogueLoading_ = false;
        self->_parseGiftsDatabaseJson(result);
    });
}

void GiftDataManager::_parseGiftsDatabaseJson(const TextAssetResult& _handle) {
    const std::string catalogue = std::string("The gift catalogue ") + kGiftDatabasePath;
    // A failed read returns before the clear below, so gifts from an earlier parse stay in place.
    if (!_handle.success) {
        Log::error(catalogue + " could not be read: " + _handle.error + "; the game knows no gifts");
        return;
    }
    giftDatabase.clear();
    std::set<std::int32_t> seen;
    CatalogueRows parsed = readCatalogueRows(_handle.text, "data");
    for (const auto& row : parsed.rows) {
        // The number in the messages is the count of gifts accepted so far. It starts at 0, and a
        // skipped duplicate does not raise it.
        const std::string where = "gift " + std::to_string(giftDatabase.size());
        // Checking every required key first lets the code below use row.at() without a throw.
        // nameEN is not in this list because it is optional. The rows accepted before a damaged
        // one stay in the catalogue.
        if (const char* missing = firstMissingKey(
                row, {"id", "name", "grantExperiences", "cost", "costType", "giftType", "multiplierRate", "count"})) {
            Log::error(catalogue + " is damaged: " + where + " has no \"" + missing +
                       "\"; the catalogue ends before it");
            return;
        }
        auto gift = std::make_shared<GiftModel>();
        struct Field {
            const char* key;
            std::int32_t GiftModel::*member;
        };
        // Pairs each key with the member it fills. A new whole-number column needs an entry here
        // and in the list of required keys above.
        static constexpr Field kIntegers[] = {{"id", &GiftModel::id},
                                              {"grantExperiences", &GiftModel::grantExperiences},
                                              {"cost", &GiftModel::cost},
                                              {"multiplierRate", &GiftModel::multiplierRate},
                                              {"count", &GiftModel::count}};
        for (const Field& field : kIntegers) {
            auto value = parseDecimalInt32(row.at(field.key));
            if (!value) {
                Log::error(catalogue + " is damaged: " + where + " has a \"" + field.key +
                           "\" that is not a whole number (\"" + row.at(field.key) + "\"); the catalogue ends before it");
                return;
            }
            (*gift).*field.member = *value;
        }
        // insert() reports false for an id already seen, so the first row with an id wins: ids 1,
        // 2, 2, 3 give the three gifts 1, 2 and 3. The look-ups by id rely on this.
        if (!seen.insert(gift->id).second) {
            Log::error(catalogue + " lists gift id " + std::to_string(gift->id) + " twice; the second one is skipped");
            continue;
        }
        gift->name = row.at("name");
        if (auto english = row.find("nameEN"); english != row.end()) gift->englishName = english->second;
        gift->costType = row.at("costType");
        gift->giftType = row.at("giftType");
        giftDatabase.push_back(std::move(gift));
    }
    // Looked at only after the loop, so the rows that came along with a parse error have already
    // been added.
    if (!parsed.error.empty()) Log::error(catalogue + " is damaged: " + parsed.error);
}

// ---- Held gifts ----

void GiftDataManager::applyInventoryPage(const InventoryPage& page) {
    for (const InventoryItem& item : page.items) {
        // The item id is the gift id in decimal, as IncrementGift and StageGifts write it. Text
        // that is no number and an id unknown to the catalogue are both skipped here.
        auto giftID = parseDecimalInt32(item.playerItemId);
        GiftModel* record = giftID ? getGiftDatabaseByID(*giftID) : nullptr;
        if (!record) {
            Log::error("Held gift \"" + item.playerItemId + "\" is not in the gift catalogue; it is skipped");
            continue;
        }
        std::string damage;
        const auto count = readStoredGiftCount(item.instanceData, damage);
        if (!count) {
            // The stored record stays as it is; the other gifts still load.
            Log::error("The stored record of held gift " + item.playerItemId + " is damaged (" + damage + "); it is skipped");
            continue;
        }
        if (*count <= 0) {
            // Holding 0 or fewer means holding none. The stale item goes, as a gift that runs
            // out does, so buying it again adds it afresh.
            Log::error("Held gift " + item.playerItemId + " is stored with a count of " + std::to_string(*count) +
                       "; it counts as none and the stored item is removed");
            // The zero matters for a later purchase: IncrementGift adds to the record's count, so
            // a leftover value would be counted in.
            record->count = 0;
            if (auto* hub = services()) {
                logWriteFailure(hub->inventory().deleteItem(item.playerItemId), "Deleting gift " + item.playerItemId);
            }
            continue;
        }
        // Assigned, not added, so a page applied twice gives the same result: a stored 5 stays 5.
        record->count = *count;
        // availableGifts needs the shared_ptr, while the look-up gave a raw pointer. The search
        // cannot fail, because record came out of giftDatabase, so *shared can be read without a
        // test.
        auto shared = std::find_if(giftDatabase.begin(), giftDatabase.end(),
                                   [&](const auto& gift) { return gift.get() == record; });
        // A load tried again after a failure meets the gifts it already appended.
        if (std::find(availableGifts.begin(), availableGifts.end(), *shared) == availableGifts.end()) {
            availableGifts.push_back(*shared);
        }
    }
}

Routine GiftDataManager::checkPlayerInventory() {
    auto pagesLoaded = std::make_shared<bool>(false);
    // Pages must wait for the catalogue: applied earlier, every held gift would be unknown and
    // skipped.
    std::function<bool()> catalogueReady = [this] { return !catalogueLoading_; };
    std::function<void(const InventoryPage&)> applyPage = [this](const InventoryPage& page) {
        applyInventoryPage(page);
    };
    co_await loadInventory(services() != nullptr, catalogueReady, kGiftDefinitionId, kInventoryPageSize, applyPage,
                           pagesLoaded);
    // A load that ended early stops here, before finishInventoryLoad and the box's load. Gifts
    // from pages already applied stay held.
    if (!*pagesLoaded) co_return;
    finishInventoryLoad();
    // The gift box's record comes with the stock (the panel waits for it when it opens first).
    box_.load();
    co_await NextFrame{};
}

// Returns a shared_ptr by value, so the caller can go on using the record after erasing it from
// availableGifts, as DecrementGift does. Null means the gift is not held.
std::shared_ptr<GiftModel> GiftDataManager::heldRecord(std::int32_t giftID) const {
    for (const auto& gift : availableGifts) {
        if (gift->id == giftID) return gift;
    }
    return nullptr;
}

void GiftDataManager::IncrementGift(std::int32_t targetID, std::int32_t count) {
    // A negative count would lower the stock without the removal at zero that DecrementGift does.
    if (count <= 0) {
        Log::error("IncrementGift of gift " + std::to_string(targetID) + " by " + std::to_string(count) +
                   " refused: the count must be positive");
        return;
    }
    auto* hub = services();
    const std::string itemID = std::to_string(targetID);
    if (auto held = heldRecord(targetID)) {
        // The service is sent the new total, not the amount added, so memory has to change first:
        // 3 held and 2 added writes "5".
        addKeepingInRange(held->count, count, "The count of gift " + itemID);
        Log::info("Just update the existing one.");
        if (hub) {
            logWriteFailure(hub->inventory().updateInstanceData(itemID, countData(held->count)),
                            "Updating gift " + itemID);
        } else {
            Log::error("No economy service: gift " + itemID + " is updated in memory only");
        }
        return;
    }
    auto record = std::find_if(giftDatabase.begin(), giftDatabase.end(),
                               [&](const auto& gift) { return gift->id == targetID; });
    if (record == giftDatabase.end()) {
        Log::error("Gift " + itemID + " is not in the gift catalogue; it cannot be held");
        return;
    }
    addKeepingInRange((*record)->count, count, "The count of gift " + itemID);
    availableGifts.push_back(*record);
    if (hub) {
        // The record's count: the same as `count` for a gift not held (its count is back at 0).
        logWriteFailure(hub->inventory().addItem(kGiftDefinitionId, itemID, countData((*record)->count)),
                        "Adding gift " + itemID);
    } else {
        Log::error("No economy service: gift " + itemID + " is held in memory only");
    }
}

bool GiftDataManager::StageGifts(PlayerOperation& operation, std::int32_t giftID, std::int32_t count) {
    // Both refusals in this method come before the operation or staged_ is touched, so after a
    // false the operation is as it was.
    if (count <= 0 || !getGiftDatabaseByID(giftID)) {
        Log::error("Gift " + std::to_string(giftID) + " x" + std::to_string(count) + " cannot be granted");
        return false;
    }
    const std::string itemID = std::to_string(giftID);
    auto held = heldRecord(giftID);
    // Summed in 64 bits so that a total above the 32-bit limit is seen instead of wrapping. With 3
    // held, 2 staged and 4 asked for, wanted is 9. The count() test keeps this line from creating
    // an empty entry for a gift that is then refused.
    const std::int64_t wanted =
        static_cast<std::int64_t>(held ? held->count : 0) + (staged_.count(giftID) ? staged_[giftID] : 0) + count;
    if (wanted > std::numeric_limits<std::int32_t>::max()) {
        // Refused, not wrapped round: the operation (and its price) does not go ahead.
        Log::error("Gift " + itemID + " x" + std::to_string(count) + " cannot be granted: the player would hold " +
                   std::to_string(wanted) + ", more than a count can hold (" +
                   std::to_string(std::numeric_limits<std::int32_t>::max()) + ")");
        return false;
    }
    std::int32_t& staged = staged_[giftID];
    const auto total = static_cast<std::int32_t>(wanted);
    // An earlier operation may already be adding the item. For a gift not held, staging 1 and then
    // 1 more gives an addItem with count 1 and then an updateItem with count 2, so the operations
    // have to reach the services in the order they were staged.
    if (held || staged > 0) {
        operation.updateItem(itemID, countData(total));
    } else {
        operation.addItem(kGiftDefinitionId, itemID, countData(total));
    }
    staged += count;
    return true;
}

void GiftDataManager::GiftsRefused(std::int32_t giftID, std::int32_t count) {
    auto staged = staged_.find(giftID);
    if (staged == staged_.end()) return;
    // Takes back only this operation's share: 5 staged and 2 refused leaves 3 for the others in
    // flight. The entry goes once nothing is left.
    staged->second -= count;
    if (staged->second <= 0) staged_.erase(staged);
}

void GiftDataManager::GiftsGranted(std::int32_t giftID, std::int32_t count) {
    // Moves the amount out of staged_ before it joins the held count, otherwise later totals would
    // include it twice. With 3 held and 2 staged the sum is 5 before and after. No write follows,
    // as the operation already carried the total.
    GiftsRefused(giftID, count);
    if (auto held = heldRecord(giftID)) {
        addKeepingInRange(held->count, count, "The count of gift " + std::to_string(giftID));
        return;
    }
    auto record = std::find_if(giftDatabase.begin(), giftDatabase.end(), [&](const auto& gift) { return gift->id == giftID; });
    if (record == giftDatabase.end()) return;
    addKeepingInRange((*record)->count, count, "The count of gift " + std::to_string(giftID));
    availableGifts.push_back(*record);
}

void GiftDataManager::DecrementGift(std::int32_t targetID) {
    auto held = heldRecord(targetID);
    if (!held) {
        Log::error("Gift decrement failed! Gift count validation should be done before this method!");
        return;
    }
    held->count -= 1;
    auto* hub = services();
    const std::string itemID = std::to_string(targetID);
    // The last piece deletes the stored item instead of writing 0. The record stays in the
    // catalogue with its count at 0, ready for the next increment.
    if (held->count <= 0) {
        std::erase(availableGifts, held);
        if (hub) logWriteFailure(hub->inventory().deleteItem(itemID), "Deleting gift " + itemID);
    } else if (hub) {
        logWriteFailure(hub->inventory().updateInstanceData(itemID, countData(held->count)), "Updating gift " + itemID);
    }
    if (!hub) Log::error("No economy service: gift " + itemID + " is changed in memory only");
}

// Changes memory only; the matching service change is added by StageStockTake.
bool GiftDataManager::TakeFromStock(std::int32_t giftID) {
    auto held = heldRecord(giftID);
    if (!held || held->count <= 0) {
        Log::error("Gift decrement failed! Gift count validation should be done before this method!");
        return false;
    }
    held->count -= 1;
    if (held->count <= 0) std::erase(availableGifts, held);
    return true;
}

// Call it after TakeFromStock, since it does not subtract the gift itself. With 4 held, the take
// leaves 3, and 2 staged make the written count 5. With 1 held and none staged, 0 is left and the
// item is deleted.
void GiftDataManager::StageStockTake(PlayerOperation& operation, std::int32_t giftID) const {
    const std::string itemID = std::to_string(giftID);
    auto held = heldRecord(giftID);
    auto staged = staged_.find(giftID);
    // What the services will hold once this and every operation before it went through.
    const std::int64_t left = static_cast<std::int64_t>(held ? held->count : 0) + (staged == staged_.end() ? 0 : staged->second);
    if (left <= 0) {
        operation.deleteItem(itemID);
    } else {
        // The 64-bit sum may exceed what a count can hold, so it is capped before the cast.
        operation.updateItem(itemID, countData(static_cast<std::int32_t>(std::min<std::int64_t>(left, std::numeric_limits<std::int32_t>::max()))));
    }
}

// Undoes TakeFromStock in memory. If the last piece had been taken, the record has left
// availableGifts and is put back with a count of 1.
void GiftDataManager::StockTakeRefused(std::int32_t giftID) {
    if (auto held = heldRecord(giftID)) {
        addKeepingInRange(held->count, 1, "The count of gift " + std::to_string(giftID));
        return;
    }
    auto record = std::find_if(giftDatabase.begin(), giftDatabase.end(), [&](const auto& gift) { return gift->id == giftID; });
    if (record == giftDatabase.end()) return;
    (*record)->count = 1;
    availableGifts.push_back(*record);
}

// ---- Look-ups ----

GiftModel* GiftDataManager::getGiftDatabaseByID(std::int32_t giftID) const {
    // The pointer belongs to giftDatabase: a new parse clears that list, so it must not be kept
    // across one.
    for (const auto& gift : giftDatabase) {
        if (gift->id == giftID) return gift.get();
    }
    return nullptr;
}

GiftModel* GiftDataManager::getGiftByName(const std::string& giftName) const {
    // Compares the exact name, not englishName. Only ids are checked for duplicates, so of two
    // gifts with the same name the first is returned.
    for (const auto& gift : giftDatabase) {
        if (gift->name == giftName) return gift.get();
    }
    return nullptr;
}

// Gifts staged by an operation still in flight do not count as held until GiftsGranted runs.
bool GiftDataManager::isGiftExistedInInventory(std::int32_t giftID) const { return heldRecord(giftID) != nullptr; }

}  // namespace Vellum
