/*
 * Keeps the gift box in memory in step with the player's cloud record. load fills it from the
 * record, or from the device's list when the record has none; pack then changes shown_ at once and
 * queues the gift in unsent_, and send turns the queue into one operation. A batch or delivery
 * writes the whole list, so send and give hold off while either is unanswered, and its answer
 * calls send again for what was packed meanwhile.
 */
#include "Cats/GiftBoxRecord.hpp"

#include "Account/PlayerDataManager.hpp"
#include "Cats/CatDataManager.hpp"
#include "Cats/CatModel.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Cats/GiftModel.hpp"
#include "Framework/PlayerPrefsUtility.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/ServiceHub.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <memory>

namespace Vellum {

using namespace Platform;

namespace {

ServiceHub* services() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->facility<ServiceHub>() : nullptr;
}

const char* currencyIdOf(const std::string& costType) {
    return costType == "cookie" ? PlayerDataManager::cookieBalanceID : PlayerDataManager::gemBalanceID;
}

// Takes the last of each id out of `ids` (the newest packing of that gift).
void removeNewest(std::vector<std::int32_t>& ids, const std::vector<std::int32_t>& removed) {
    for (std::int32_t id : removed) {
        auto it = std::find(ids.rbegin(), ids.rend(), id);
        // A reverse iterator's base() lies one element further on, hence the std::next. With ids
        // {4, 7, 4} and removed {4} the last 4 goes, leaving {4, 7}; an id that is not there is
        // skipped.
        if (it != ids.rend()) ids.erase(std::next(it).base());
    }
}

}  // namespace

std::string GiftBoxRecord::Encode(const std::vector<std::int32_t>& ids) { return nlohmann::json(ids).dump(); }

bool GiftBoxRecord::Decode(const std::string& text, std::vector<std::int32_t>& ids) {
    // Parsing without exceptions turns a broken text into a value that is not an array, so it
    // fails on the next line. Ids are gathered in a separate list, so a failure leaves the
    // caller's untouched.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) return false;
    std::vector<std::int32_t> parsed;
    for (const auto& id : json) {
        if (!id.is_number_integer()) return false;
        const auto value = id.get<std::int64_t>();
        // Checked before narrowing: 3000000000 does not fit and fails the text instead of turning
        // into a different gift id.
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) return false;
        parsed.push_back(static_cast<std::int32_t>(value));
    }
    ids = std::move(parsed);
    return true;
}

// ---- Reading ----

void GiftBoxRecord::load() {
    if (loaded_ || loading_) return;
    ServiceHub* hub = services();
    if (!hub) {
        Log::error("No cloud store: the gift box is read from this device only");
        adopt(PlayerPrefsUtility::GetIntArray(kKey));
        return;
    }
    loading_ = true;
    std::weak_ptr<int> alive = alive_;
    hub->cloudSave().load({kKey}).then([this, alive](const ServiceTask<std::map<std::string, std::string>>& done) {
        if (alive.expired()) return;
        loading_ = false;
        if (!done.succeeded()) {
            Log::error("The gift box could not be read: " + done.errorMessage() + "; it is read again when the panel opens");
            return;
        }
        auto stored = done.result().find(kKey);
        // A missing key differs from a stored "[]", which is a known empty box and does not bring
        // back the device's list.
        if (stored == done.result().end()) {
            // An older save: the box was kept on this device. Read once, then kept in the record.
            migrate(PlayerPrefsUtility::GetIntArray(kKey));
            return;
        }
        std::vector<std::int32_t> ids;
        if (!Decode(stored->second, ids)) {
            Log::error("The stored gift box is damaged (\"" + stored->second + "\"); it is read as empty");
            ids.clear();
        }
        if (Engine* engine = Engine::currentOrNull(); engine && engine->preferences().HasKey(kKey)) {
            engine->preferences().DeleteKey(kKey);
            engine->preferences().Save();
        }
        adopt(std::move(ids));
    });
}

void GiftBoxRecord::adopt(std::vector<std::int32_t> ids) {
    // Nothing is on its way yet, so both lists start equal. The copy has to come before the move.
    stored_ = ids;
    shown_ = std::move(ids);
    loaded_ = true;
}

void GiftBoxRecord::migrate(std::vector<std::int32_t> ids) {
    adopt(ids);
    if (ids.empty()) return;
    Log::info("The gift box kept on this device (" + Encode(ids) + ") moves to the player's record");
    PlayerOperation move("Gift box: moved to the record");
    move.writeCloud(kKey, Encode(ids), 0);
    // The device's copy goes once the record holds it; until then it stays the older save.
    PlayerDataManager::Instance().Apply(move).then([](const ServiceTask<OperationResult>& done) {
        if (!done.succeeded()) {
            Log::error("The gift box could not be moved to the player's record: " + done.errorMessage());
            return;
        }
        if (Engine* engine = Engine::currentOrNull()) {
            engine->preferences().DeleteKey(kKey);
            engine->preferences().Save();
        }
    });
}

// ---- Packing ----

bool GiftBoxRecord::pack(GiftModel& gift, bool bought) {
    // A gift packed before the read would be lost, since adopt replaces shown_ with what was read.
    if (!loaded_) {
        Log::error("The gift box has not been read yet: " + gift.name + " is not packed");
        return false;
    }
    if (!bought && !GiftDataManager::Instance().TakeFromStock(gift.id)) return false;
    shown_.push_back(gift.id);
    // The price is fixed at packing, so the batch's charge and a refusal's amount agree even if
    // the gift's cost changes later.
    unsent_.push_back({gift.id, bought, bought ? gift.cost : 0, gift.costType});
    return true;
}

void GiftBoxRecord::forget(std::int32_t giftID) {
    removeNewest(shown_, {giftID});
    removeNewest(stored_, {giftID});
}

std::int64_t GiftBoxRecord::unsentCost(const std::string& costType) const {
    std::int64_t total = 0;
    for (const Packed& p : unsent_) {
        if (p.bought && p.costType == costType) total += p.cost;
    }
    return total;
}

void GiftBoxRecord::send() {
    if (unsent_.empty() || inFlight_ || delivering_) return;
    Batch batch;
    batch.packed = std::move(unsent_);
    // A moved-from vector need not be empty, and settled() and the next pack count on it being so.
    unsent_.clear();
    // Nothing else of the box is on its way: the contents shown are what it will hold.
    batch.contentsAfter = shown_;
    std::map<std::string, std::int64_t> prices;
    std::map<std::int32_t, int> taken;
    for (const Packed& p : batch.packed) {
        // Summed per currency so each balance is charged once: cookie gifts of 50 and 30 with a
        // gem gift of 5 become 80 cookies and 5 gems.
        if (p.bought && p.cost > 0) prices[p.costType] += p.cost;
        if (!p.bought) taken[p.giftID] += 1;
    }
    PlayerOperation operation("Gift box: " + std::to_string(batch.packed.size()) + " gifts packed");
    for (const auto& [costType, amount] : prices) operation.decrement(currencyIdOf(costType), amount);
    for (const auto& [giftID, count] : taken) GiftDataManager::Instance().StageStockTake(operation, giftID);
    operation.writeCloud(kKey, Encode(batch.contentsAfter));
    // Set before Apply, so that an answer arriving at once finds its batch.
    inFlight_ = batch;
    std::weak_ptr<int> alive = alive_;
    PlayerDataManager::Instance().Apply(operation).then([this, alive](const ServiceTask<OperationResult>& done) {
        if (alive.expired() || !inFlight_) return;
        const Batch answered = std::move(*inFlight_);
        // Cleared first because batchAnswered ends in send, which does nothing while a batch is in
        // flight; the batch lives on in the local copy.
        inFlight_.reset();
        batchAnswered(answered, done);
    });
}

void GiftBoxRecord::batchAnswered(const Batch& batch, const ServiceTask<OperationResult>& done) {
    if (done.succeeded()) {
        // Not shown_, which may already hold gifts packed after this batch left.
        stored_ = batch.contentsAfter;
    } else {
        Refusal refusal;
        refusal.error = done.errorMessage();
        std::int64_t cookies = 0;
        std::int64_t gems = 0;
        for (const Packed& p : batch.packed) {
            refusal.removedGiftIDs.push_back(p.giftID);
            if (p.bought) (p.costType == "cookie" ? cookies : gems) += p.cost;
            if (!p.bought && GiftDataManager::IsInitialized()) GiftDataManager::Instance().StockTakeRefused(p.giftID);
        }
        if (done.errorCode() == ServiceErrorCode::InsufficientBalance) {
            refusal.shortOf = done.error().subject == PlayerDataManager::gemBalanceID ? "gem" : "cookie";
        } else {
            // For other errors the currency is chosen from what was spent: gems when the batch
            // spent gems alone, otherwise cookies. A batch costing 20 gems gives "gem" and 20; one
            // of stock gifts gives "cookie" and 0.
            refusal.shortOf = cookies > 0 || gems == 0 ? "cookie" : "gem";
        }
        refusal.amount = refusal.shortOf == "cookie" ? cookies : gems;
        removeNewest(shown_, refusal.removedGiftIDs);
        Log::error("The gift box's change (" + std::to_string(batch.packed.size()) + " gifts packed) was refused (" +
                   refusal.error + "); they are taken out of the box");
        if (onRefused) onRefused(refusal);
    }
    if (onChanged) onChanged();
    send();
}

// ---- Giving ----

void GiftBoxRecord::give(CatModel& cat, std::int32_t levelBefore, std::int32_t experienceBefore) {
    if (!settled() || !loaded_) {
        Log::error("The gift box is not given while its gifts are on their way");
        return;
    }
    // shown_ is emptied at once, and gifts may still be packed during the delivery; this copy is
    // what a refusal restores.
    const std::vector<std::int32_t> given = shown_;
    shown_.clear();
    PlayerOperation delivery("Gift box given to cat " + std::to_string(cat.id));
    delivery.writeCloud(kKey, Encode({}));
    auto& cats = CatDataManager::Instance();
    // A cat that gained nothing is not written; the callback captures the same flag, which keeps
    // BeginCatWrite and EndCatWrite paired.
    const bool catChanged = cat.level != levelBefore || cat.experimentPoints != experienceBefore;
    if (catChanged) {
        cats.StageCat(delivery, cat, false);
        cats.BeginCatWrite(cat.id);
    }
    delivering_ = true;
    CatModel* target = &cat;
    const std::int32_t catID = cat.id;
    const std::int32_t levelAfter = cat.level;
    const std::int32_t experienceAfter = cat.experimentPoints;
    std::weak_ptr<int> alive = alive_;
    PlayerDataManager::Instance().Apply(delivery).then([this, alive, given, target, catID, catChanged, levelBefore,
                                                        experienceBefore, levelAfter,
                                                        experienceAfter](const ServiceTask<OperationResult>& done) {
        if (alive.expired()) return;
        delivering_ = false;
        if (catChanged && CatDataManager::IsInitialized()) CatDataManager::Instance().EndCatWrite(catID);
        if (done.succeeded()) {
            stored_.clear();
        } else {
            // With {3, 5} given and 8 packed since, the box becomes {3, 5, 8}.
            Log::error("Giving the gift box was refused (" + done.errorMessage() + "); the gifts are back in the box");
            // The box comes back in front of what was packed since; the cat goes back, unless it moved on since.
            shown_.insert(shown_.begin(), given.begin(), given.end());
            // If the cat has gained more since, a reset would wipe that gain, so it happens only
            // while level and experience are still those of this delivery.
            if (target->level == levelAfter && target->experimentPoints == experienceAfter) {
                target->level = levelBefore;
                target->experimentPoints = experienceBefore;
            }
        }
        if (onChanged) onChanged();
        // After a refusal shown_ is whole again by now, so a batch sent from here writes the
        // returned gifts together with the newer ones.
        send();
    });
}

}  // namespace Vellum
