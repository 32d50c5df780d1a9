/*
 * Keeps the cat catalogue and the player's owned cats, loads both, and writes changes back to the
 * economy and cloud services. The catalogue is parsed first, because the inventory load matches
 * stored items against its records; the saved selection is then looked up among the owned cats. An
 * owned cat is the very object the catalogue holds, so progress written to it shows through both
 * lists. Simple saves change memory first and then write to the store, while a star upgrade
 * changes memory only after its operation has succeeded.
 */
#include "Cats/CatDataManager.hpp"
#include "Cats/StoredRecords.hpp"

#include "Account/PlayerDataManager.hpp"
#include "Cats/CatalogueRows.hpp"
#include "Cats/FriendshipManager.hpp"
#include "Cats/InventoryText.hpp"
#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/CloudSave.hpp"
#include "Cats/InventoryDefinitions.hpp"
#include "Platform/Services/EconomyInventory.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/StateDump.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace Vellum {

using namespace Platform;

namespace {

constexpr const char* kOwnedCatsDump = "ownedCats";
constexpr const char* kCurrentCatDump = "currentCat";
constexpr InventoryPagingTexts kOwnedCatsTexts{"Fetching the owned cats", "Fetching the next page of owned cats",
                                               "cats"};

// These keys must hold whole numbers. Each one also has to be in the list of required keys in
// _parseCatsDatabaseJson, since the values are read with at(), which throws on an absent key.
constexpr std::initializer_list<const char*> kCatalogueIntegerKeys = {
    "id", "experimentPoints", "level", "levelUpgradeRequiredAmount", "friendshipLevel", "friendshipPoints",
    "starLevel", "starFragments", "starUpgradeRequiredAmount", "attackPoints", "catLootSpriteIndex"};


// The ten progress keys of an owned cat's record ("name" is added only with the first add).
TextMap progressData(const CatModel& cat) {
    return {
        {"experimentPoints", std::to_string(cat.experimentPoints)},
        {"level", std::to_string(cat.level)},
        {"levelUpgradeRequiredAmount", std::to_string(cat.levelUpgradeRequiredAmount)},
        {"starLevel", std::to_string(cat.starLevel)},
        {"starFragments", std::to_string(cat.starFragments)},
        {"starUpgradeRequiredAmount", std::to_string(cat.starUpgradeRequiredAmount)},
        {"friendshipLevel", std::to_string(cat.friendshipLevel)},
        {"friendshipPoints", std::to_string(cat.friendshipPoints)},
        {"attackPoints", std::to_string(cat.attackPoints)},
        {"isWeaponEquipped", boolText(cat.isWeaponEquipped)},
    };
}

// Moves progress only: id, name, tier and loot sprite stay with the receiving record. It also
// carries counts, which progressData does not send to the store, so a new progress field may need
// adding in both places.
void copyProgress(CatModel& to, const CatModel& from) {
    to.isWeaponEquipped = from.isWeaponEquipped;
    to.counts = from.counts;
    to.experimentPoints = from.experimentPoints;
    to.level = from.level;
    to.levelUpgradeRequiredAmount = from.levelUpgradeRequiredAmount;
    to.starFragments = from.starFragments;
    to.starLevel = from.starLevel;
    to.starUpgradeRequiredAmount = from.starUpgradeRequiredAmount;
    to.friendshipLevel = from.friendshipLevel;
    to.friendshipPoints = from.friendshipPoints;
    to.attackPoints = from.attackPoints;
}

}  // namespace

// The cost table has one row per experience level, row 0 for level 1 and row 19 for level 20, and
// the tier scales it. A level 1 cat of tier S pays 1000, and a level 20 cat of tier B pays 0.3 x
// 400000 = 120000.
CatDataManager::CatDataManager()
    : InventoryLoadStatus(kOwnedCatsTexts),
      starLevelUpgradeCookieCost{1000,   3000,   5000,   7000,   9000,   20000,  40000,
                                 60000,  80000,  100000, 130000, 160000, 190000, 220000,
                                 250000, 280000, 310000, 340000, 370000, 400000},
      starLevelCookieTierMultipler{{"S", 1.0}, {"A", 0.5}, {"B", 0.3}, {"C", 0.21}, {"D", 0.168}} {}

ServiceHub* CatDataManager::services() const { return engine().facility<ServiceHub>(); }

void CatDataManager::Awake() {
    Singleton<CatDataManager>::Awake();
    // The base Awake can leave this object destroyed; stopping here keeps it from replacing the
    // dump entries or loading a second catalogue.
    if (isDestroyed()) return;
    registerDumps();
    ParseCatsDatabase();
}

void CatDataManager::OnDestroy() {
    // Only the instance that registered the entries removes them, so an object stopped early in
    // Awake cannot take away another one's entries.
    if (!dumpsRegistered_) return;
    if (auto* dump = engine().facility<StateDump>()) {
        dump->remove(kOwnedCatsDump);
        dump->remove(kCurrentCatDump);
    }
    dumpsRegistered_ = false;
}

void CatDataManager::registerDumps() {
    auto& dump = stateDump(engine());
    // The providers may be called after this object is gone, so they hold a Ref and test it,
    // answering null then.
    Ref<CatDataManager> self(this);
    dump.add(kOwnedCatsDump, [self] {
        if (!self) return std::string("null");
        nlohmann::json ids = nlohmann::json::array();
        for (const auto& cat : self->availableCats) ids.push_back(cat->id);
        return ids.dump();
    });
    dump.add(kCurrentCatDump, [self] {
        if (!self || !self->CurrentCat) return std::string("null");
        return nlohmann::json(self->CurrentCat->name).dump();
    });
    dumpsRegistered_ = true;
}

// ---- Catalogue ----

void CatDataManager::ParseCatsDatabase() {
    Ref<CatDataManager> self(this);
    // Raised before the request so that checkPlayerInventory waits for the catalogue. The callback
    // lowers it on failure too; otherwise the owned cats would wait without end for a catalogue
    // that is not coming.
    catalogueLoading_ = true;
    engine().assets().loadTextAsync(kCatsDatabasePath, [self](TextAssetResult result) {
        if (!self) return;
        self->catalogueLoading_ = false;
        self->_parseCatsDatabaseJson(result);
    });
}

void CatDataManager::_parseCatsDatabaseJson(const TextAssetResult& _handle) {
    // Returning before the clear below leaves any records from an earlier parse in place.
    if (!_handle.success) {
        Log::error(std::string("The cat catalogue ") + kCatsDatabasePath + " could not be read: " + _handle.error +
                   "; the game knows no cats");
        return;
    }
    catDatabase.clear();
    std::set<std::int32_t> seen;
    Log::info("Loaded Raw Json:" + _handle.text);
    CatalogueRows parsed = readCatalogueRows(_handle.text, "collections");
    // Records are appended one by one, so a damaged row ends the catalogue but keeps the cats
    // before it. The number in the messages is the count of records kept so far: if the very first
    // row is damaged, it is reported as cat 0.
    for (const auto& row : parsed.rows) {
        if (const char* missing = firstMissingKey(row, {"id", "name", "tier", "experimentPoints", "level",
                                                        "levelUpgradeRequiredAmount", "friendshipLevel",
                                                        "friendshipPoints", "starLevel", "starFragments",
                                                        "starUpgradeRequiredAmount", "attackPoints",
                                                        "catLootSpriteIndex"})) {
            Log::error(std::string("The cat catalogue ") + kCatsDatabasePath + " is damaged: cat " + std::to_string(catDatabase.size()) +
                       " has no \"" + missing + "\"; the catalogue ends before it");
            return;
        }
        std::map<std::string, std::int32_t> numbers;
        for (const char* key : kCatalogueIntegerKeys) {
            auto value = parseDecimalInt32(row.at(key));
            if (!value) {
                Log::error(std::string("The cat catalogue ") + kCatsDatabasePath + " is damaged: cat " + std::to_string(catDatabase.size()) +
                           " has a \"" + key + "\" that is not a whole number (\"" + row.at(key) +
                           "\"); the catalogue ends before it");
                return;
            }
            numbers[key] = *value;
        }
        // The first row with an id wins. Unique ids matter later, because stored items and owned
        // cats are matched to catalogue records by id alone.
        if (!seen.insert(numbers["id"]).second) {
            Log::error(std::string("The cat catalogue ") + kCatsDatabasePath + " lists cat id " +
                       std::to_string(numbers["id"]) + " twice; the second one is skipped");
            continue;
        }
        auto cat = std::make_shared<CatModel>();
        cat->id = numbers["id"];
        cat->name = row.at("name");
        // The English name is optional: a row without it is still accepted and englishName keeps
        // its default.
        if (auto english = row.find("nameEN"); english != row.end()) cat->englishName = english->second;
        cat->tier = row.at("tier");
        cat->experimentPoints = numbers["experimentPoints"];
        cat->level = numbers["level"];
        cat->levelUpgradeRequiredAmount = numbers["levelUpgradeRequiredAmount"];
        cat->friendshipLevel = numbers["friendshipLevel"];
        cat->friendshipPoints = numbers["friendshipPoints"];
        cat->starLevel = numbers["starLevel"];
        cat->starFragments = numbers["starFragments"];
        cat->starUpgradeRequiredAmount = numbers["starUpgradeRequiredAmount"];
        cat->attackPoints = numbers["attackPoints"];
        cat->catLootSpriteIndex = numbers["catLootSpriteIndex"];
        catDatabase.push_back(std::move(cat));
    }
    // Reported last, so the rows that could be read before the error have already become records.
    if (!parsed.error.empty()) Log::error(std::string("The cat catalogue ") + kCatsDatabasePath + " is damaged: " + parsed.error);
}

// ---- Owned cats ----

void CatDataManager::applyInventoryPage(const InventoryPage& page) {
    for (const InventoryItem& item : page.items) {
        // The player item id is the cat's id as decimal text, the form saveToInventory and
        // StageCat write. Text that does not parse leaves the record empty and is skipped like an
        // unknown cat.
        auto catID = parseDecimalInt32(item.playerItemId);
        std::shared_ptr<CatModel> record;
        if (catID) {
            auto found = std::find_if(catDatabase.begin(), catDatabase.end(),
                                      [&](const auto& cat) { return cat->id == *catID; });
            if (found != catDatabase.end()) record = *found;
        }
        if (!record) {
            Log::error("Owned cat \"" + item.playerItemId + "\" is not in the cat catalogue; it is skipped");
            continue;
        }
        std::string damage;
        auto progress = readStoredProgress(item.instanceData, damage);
        if (!progress) {
            // The stored record stays as it is; the other cats still load.
            Log::error("The stored record of owned cat " + item.playerItemId + " is damaged (" + damage +
                       "); it is skipped");
            continue;
        }
        // Overwrites the starting values from the catalogue in the shared record, so a look-up in
        // the catalogue also returns the player's progress from here on.
        record->friendshipLevel = progress->friendshipLevel;
        record->friendshipPoints = progress->friendshipPoints;
        record->experimentPoints = progress->experimentPoints;
        record->level = progress->level;
        record->levelUpgradeRequiredAmount = progress->levelUpgradeRequiredAmount;
        record->starLevel = progress->starLevel;
        record->starFragments = progress->starFragments;
        record->starUpgradeRequiredAmount = progress->starUpgradeRequiredAmount;
        record->isWeaponEquipped = progress->isWeaponEquipped;
        record->attackPoints = progress->attackPoints;
        // A load tried again after a failure meets the cats it already appended.
        if (std::find(availableCats.begin(), availableCats.end(), record) == availableCats.end()) {
            availableCats.push_back(record);
        }
    }
}

Routine CatDataManager::checkPlayerInventory() {
    // Stays false when the pages could not all be loaded; the routine then stops before it touches
    // the selection.
    auto pagesLoaded = std::make_shared<bool>(false);
    // These callables are named locals so that they live in this coroutine's frame for the whole
    // wait below.
    std::function<bool()> catalogueReady = [this] { return !catalogueLoading_; };
    std::function<void(const InventoryPage&)> applyPage = [this](const InventoryPage& page) {
        applyInventoryPage(page);
    };
    co_await loadInventory(services() != nullptr, catalogueReady, kCatDefinitionId, kInventoryPageSize, applyPage,
                           pagesLoaded);
    if (!*pagesLoaded) co_return;

    const RetryPolicy retry = loadRetry;
    // Looks up the service hub again on every attempt instead of keeping a pointer across retries.
    // A missing hub becomes a failed request, which takes the same path as a failed load.
    auto loadSelected = [] {
        auto* hub = Engine::current().facility<ServiceHub>();
        return hub ? hub->cloudSave().load({kSelectedCatKey}) : unavailable<std::map<std::string, std::string>>();
    };
    const std::string loadingSelected = "Loading the selected cat";
    const auto selected = co_await RetryRequest(loadingSelected, loadSelected, retry);
    if (!selected.succeeded()) {
        failInventoryLoad(selected.errorMessage());
        co_return;
    }
    const auto& values = selected.result();
    auto name = values.find(kSelectedCatKey);
    // The selection is empty when no name was saved or when the saved name is not among the owned
    // cats, so this must come after the inventory pages have been applied.
    CurrentCat = name != values.end() ? getAvailableCatByName(name->second) : nullptr;
    fetchFriendshipProgress();
    Log::info(std::string("Current Cat: ") +
              (CurrentCat ? CurrentCat->name + " (" + std::to_string(CurrentCat->id) + ")" : "none"));
    // Marked finished only after CurrentCat is set, so code waiting for the load finds the
    // selection in place.
    finishInventoryLoad();
    co_await NextFrame{};
}

void CatDataManager::fetchFriendshipProgress() { FriendshipManager::Instance().FetchCurrentCatFriendshipProgress(); }

// Tries the same object first and then the same id, so a copy of a cat leads back to the
// catalogue's own record. Gives null when the id is unknown; the cat passed in must not be null.
std::shared_ptr<CatModel> CatDataManager::catalogueRecord(const CatModel* cat) const {
    for (const auto& record : catDatabase) {
        if (record.get() == cat) return record;
    }
    for (const auto& record : catDatabase) {
        if (record->id == cat->id) return record;
    }
    return nullptr;
}

// Updates memory at once and then sends the write. A store that is missing or refuses is only
// logged, and the change in memory stays. Whether the item is added or updated depends on the
// cat's id being among the owned cats.
void CatDataManager::saveToInventory(CatModel* targetCat) {
    if (!targetCat) {
        Log::error("saveToInventory was given no cat");
        return;
    }
    auto* hub = services();
    const std::string itemID = std::to_string(targetCat->id);
    auto owned = std::find_if(availableCats.begin(), availableCats.end(),
                              [&](const auto& cat) { return cat->id == targetCat->id; });
    if (owned == availableCats.end()) {
        // Every owned cat is a catalogue record: a cat handed in from elsewhere is
        // recorded on the catalogue's own object.
        auto record = catalogueRecord(targetCat);
        if (!record) {
            Log::error("Cat " + itemID + " is not in the cat catalogue; it cannot be owned");
            return;
        }
        // When the caller passed the catalogue's own record, there is nothing to copy.
        if (record.get() != targetCat) {
            copyProgress(*record, *targetCat);
            record->name = targetCat->name;
        }
        availableCats.push_back(record);
        Log::info("Attempt to add a cat into Player's inventory");
        TextMap data = progressData(*targetCat);
        data["name"] = targetCat->name;
        if (!hub) {
            Log::error("No economy service: cat " + itemID + " is owned in memory only");
            return;
        }
        logWriteFailure(hub->inventory().addItem(kCatDefinitionId, itemID, data), "Adding cat " + itemID);
        return;
    }
    // A separate copy of an owned cat hands its progress to the owned record, so other holders of
    // that record see the change.
    if (owned->get() != targetCat) copyProgress(**owned, *targetCat);
    Log::info("Just update the existing one.");
    if (!hub) {
        Log::error("No economy service: cat " + itemID + " is updated in memory only");
        return;
    }
    logWriteFailure(hub->inventory().updateInstanceData(itemID, progressData(*targetCat)),
                    "Updating cat " + itemID);
}

// Only adds the cat's write to the caller's operation; neither memory nor the store changes here.
// The caller applies the operation and calls CatGranted once it has succeeded. The name goes along
// only with a new item, as in saveToInventory.
void CatDataManager::StageCat(Platform::PlayerOperation& operation, const CatModel& cat, bool isNew) const {
    const std::string itemID = std::to_string(cat.id);
    TextMap data = progressData(cat);
    if (isNew) {
        data["name"] = cat.name;
        operation.addItem(kCatDefinitionId, itemID, std::move(data));
    } else {
        operation.updateItem(itemID, std::move(data));
    }
}

// The memory half of a grant whose store write was part of an operation, so nothing is sent from
// here. An owned cat takes over the given progress; a new one is recorded on its catalogue record,
// and an id the catalogue lacks is ignored.
void CatDataManager::CatGranted(const CatModel& cat) {
    auto owned = std::find_if(availableCats.begin(), availableCats.end(), [&](const auto& c) { return c->id == cat.id; });
    if (owned != availableCats.end()) {
        copyProgress(**owned, cat);
        return;
    }
    auto record = catalogueRecord(&cat);
    if (!record) return;
    copyProgress(*record, cat);
    availableCats.push_back(record);
    Log::info("Attempt to add a cat into Player's inventory");
}

void CatDataManager::updateSelectedCat(CatModel* targetCat) {
    Log::info("Trying to update the current selected cat.");
    if (!targetCat) {
        Log::error("updateSelectedCat was given no cat; the selection stays");
        return;
    }
    // CurrentCat is a plain pointer and does not keep the cat alive. It is set before the
    // friendship fetch, which works on the current cat.
    CurrentCat = targetCat;
    fetchFriendshipProgress();
    if (auto* hub = services()) {
        // The selection is saved by name, not id. The next load looks that name up among the owned
        // cats, so the cat has to be owned by then to be selected again.
        logWriteFailure(hub->cloudSave().save({{kSelectedCatKey, targetCat->name}}), "Saving the selected cat");
    } else {
        Log::error("No cloud store: the selected cat is not saved");
    }
    Log::info("Cat Saved!");
}

// ---- Look-ups ----

CatModel* CatDataManager::getCatDatabaseByName(const std::string& catName) const {
    // Searches the whole catalogue, owned or not. The pointer is borrowed from the shared record;
    // callers must not delete it and have to expect null for an unknown name.
    for (const auto& cat : catDatabase) {
        if (cat->name == catName) return cat.get();
    }
    return nullptr;
}

CatModel* CatDataManager::getCatDatabaseByID(std::int32_t catID) const {
    for (const auto& cat : catDatabase) {
        if (cat->id == catID) return cat.get();
    }
    return nullptr;
}

CatModel* CatDataManager::getAvailableCatByName(const std::string& catName) const {
    // Searches owned cats only, so a cat the player does not have gives null even when the
    // catalogue lists it.
    for (const auto& cat : availableCats) {
        if (cat->name == catName) return cat.get();
    }
    return nullptr;
}

CatModel* CatDataManager::getAvailableCatByID(std::int32_t catID) const {
    for (const auto& cat : availableCats) {
        if (cat->id == catID) return cat.get();
    }
    return nullptr;
}

bool CatDataManager::isCatAvailable(std::int32_t catID) const { return getAvailableCatByID(catID) != nullptr; }

// ---- Star upgrade ----

std::optional<double> CatDataManager::starUpgradeCost(const CatModel& targetCat) const {
    // The cost table ends at level 20; a cat above it pays the last row's price, the
    // highest the table asks, so that its page never offers an upgrade that cannot go through.
    if (targetCat.level < 1 || starLevelUpgradeCookieCost.empty()) return std::nullopt;
    const std::int32_t last = static_cast<std::int32_t>(starLevelUpgradeCookieCost.size()) - 1;
    // Level 1 reads row 0 and level 20 reads row 19; level 25 would be row 24 and is held at row
    // 19.
    const std::int32_t k = std::min(targetCat.level - 1, last);
    auto multiplier = starLevelCookieTierMultipler.find(targetCat.tier);
    // A tier missing from the table has no price, which upgradeStarLevel turns into a refusal
    // before anything is charged.
    if (multiplier == starLevelCookieTierMultipler.end()) return std::nullopt;
    return multiplier->second * static_cast<double>(starLevelUpgradeCookieCost[k]);
}

// How a star upgrade moves the cat's progress. The page offers the upgrade when the cat
// holds exactly the fragments its next star needs; the upgrade then
//  - spends that requirement (`starFragments` drops by `starUpgradeRequiredAmount`, never
//    below 0, so fragments from a duplicate won since stay with the cat),
//  - raises `starLevel` by one: this is the only place the star rank moves, and with one
//    rank per upgrade ranks 15 (cat picture, weapon) and 20 (profile picture) come in turn,
//  - keeps `starUpgradeRequiredAmount`: the catalogue sets it at two duplicates' worth of
//    the cat's tier (S 30, A 20, B 10, C 6, D 4), so a run of duplicates always lands on
//    the requirement exactly and every rank costs the same number of duplicates.
// The cookie price follows the cat's experience level through the cost table and tier.
// Nothing moves until the economy service has taken the cookies.
std::optional<std::int64_t> CatDataManager::starUpgradeCharge(const CatModel& targetCat) const {
    auto cost = starUpgradeCost(targetCat);
    if (!cost) return std::nullopt;
    // Ties go to the even integer (the default rounding mode). The product is not exact
    // (0.168 x 3000 is 504.00000000000006), so affordability is judged on this whole amount.
    return static_cast<std::int64_t>(std::nearbyint(*cost));
}

namespace {

// Returns a task that has already failed, so callers handle a refusal on the spot and a refusal by
// the service in the same way.
Platform::ServiceTask<> refusedUpgrade(std::string message) {
    Platform::TaskCompletion<> refused;
    refused.fail({Platform::ServiceErrorCode::InvalidArgument, std::move(message)});
    return refused.task();
}

}  // namespace

// Checks price, pending write and balance, then sends charge and new rank together and changes the
// live cat only when that succeeds. Holding enough fragments is a precondition left to the caller.
// The cat object must stay alive until the task settles, since the callback uses the pointer
// again.
Platform::ServiceTask<> CatDataManager::upgradeStarLevel(CatModel* targetCat) {
    if (!targetCat) return refusedUpgrade("no cat to upgrade");
    auto charge = starUpgradeCharge(*targetCat);
    if (!charge) {
        return refusedUpgrade("cat " + std::to_string(targetCat->id) + " has no star-upgrade cost (level " +
                              std::to_string(targetCat->level) + ", tier \"" + targetCat->tier + "\")");
    }
    // A second tap while the first charge is on its way must not spend the fragments twice.
    if (CatBeingWritten(targetCat->id)) return refusedUpgrade(kUpgradePending);
    auto& player = PlayerDataManager::Instance();
    // The whole charge is compared, and an exact balance is enough: 504 cookies pay for a charge
    // of 504.
    if (*charge > player.Available(BalanceType::cookie)) return refusedUpgrade(kBalanceInsufficient);

    // The cookies and the cat's new rank are one operation: a refusal takes neither.
    BeginCatWrite(targetCat->id);
    // The new rank is worked out on a copy, so the live cat shows its old progress while the
    // operation is on its way and needs no rollback after a failure.
    CatModel upgradedCat = *targetCat;
    upgradedStarProgress(upgradedCat);
    Platform::PlayerOperation upgrade("Star upgrade of cat " + std::to_string(targetCat->id));
    upgrade.decrement(PlayerDataManager::cookieBalanceID, *charge);
    // A cat not yet among the owned ones is staged as a new item, since an update needs an item to
    // exist.
    StageCat(upgrade, upgradedCat, !isCatAvailable(targetCat->id));
    Platform::TaskCompletion<> upgraded;
    Ref<CatDataManager> self(this);
    // Copied so that the failure path can release the cat and log its id without reading through
    // targetCat.
    const std::int32_t catID = targetCat->id;
    player.Apply(upgrade).then([self, upgraded, targetCat, catID](const Platform::ServiceTask<Platform::OperationResult>& done) mutable {
        if (!self) {
            upgraded.fail({Platform::ServiceErrorCode::Canceled, "the cat manager is gone", {}});
            return;
        }
        // Released before the result is examined, so a failed upgrade can be tried again. Leaving
        // it out on any path would have every later upgrade of this cat refused as pending.
        self->EndCatWrite(catID);
        if (!done.succeeded()) {
            Log::error("Star upgrade of cat " + std::to_string(catID) + " not done: " + done.errorMessage());
            // A balance refusal from the service gets the same text as the local check above, so
            // the caller needs to recognise only one message.
            const bool shortOfCookies = done.errorCode() == Platform::ServiceErrorCode::InsufficientBalance;
            upgraded.fail({done.errorCode(), shortOfCookies ? kBalanceInsufficient : done.errorMessage(), {}});
            return;
        }
        // Applied before the task succeeds, so whoever waits on it already sees the new rank.
        self->applyStarUpgrade(targetCat);
        upgraded.succeed();
    });
    return upgraded.task();
}

// Used for both the staged copy and the live cat, so that store and memory move by the same rule.
// With a requirement of 30, 45 fragments leave 15 and 30 leave 0. The weapon is equipped on the
// step from rank 14 to 15; later upgrades leave the flag as it is.
void CatDataManager::upgradedStarProgress(CatModel& cat) {
    cat.starFragments = std::max(0, cat.starFragments - cat.starUpgradeRequiredAmount);
    cat.starLevel += 1;
    if (cat.starLevel == 15) cat.isWeaponEquipped = true;
}

// The operation stored the new rank; the owned record follows (only the rank's fields, so what
// changed on the cat meanwhile stays).
void CatDataManager::applyStarUpgrade(CatModel* targetCat) {
    // Repeats the step on the cat's present values instead of copying the staged cat back, which
    // would undo experience or fragments gained while the operation was on its way.
    upgradedStarProgress(*targetCat);
    // Runs after the rank has moved, so a cat that was not owned enters the list with its new
    // progress.
    if (!isCatAvailable(targetCat->id)) CatGranted(*targetCat);
}

}  // namespace Vellum
