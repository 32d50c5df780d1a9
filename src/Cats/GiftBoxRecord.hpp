#pragma once

#include "Platform/Services/PlayerOperations.hpp"
#include "Platform/Services/ServiceTask.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GiftModel;

namespace Vellum {

class CatModel;

// The gift box's contents as the player's record beside the balances: the cloud key
// "packedGifts" (the gift ids in packing order, a JSON array). It lives with the gift manager,
// as long as the game, so whatever screen is open when an answer comes, it is taken here.
//
// Every change of the box is one operation with what it costs: gifts packed (bought, or taken
// from stock) go in batches, each batch the price of its purchases, the stock of its gifts
// taken and the box's new contents; giving the box is the emptied box with the cat's new
// experience. One box operation is in flight at a time (the next batch waits for the answer),
// so each writes the contents as the services will hold them. A refused batch takes its gifts
// out of the box (and back into stock); a refused delivery puts the box and the cat back.
//
// Older saves kept the box in the device's preferences ("packedGifts"): read once when the
// record has no key yet, then written to the record and deleted there.
class GiftBoxRecord {
public:
    static constexpr const char* kKey = "packedGifts";

    // A batch the services refused: the gifts it took out of the box, the error, and the
    // currency ("cookie" or "gem") that ran short, when that was the refusal.
    struct Refusal {
        std::vector<std::int32_t> removedGiftIDs;
        std::string error;
        std::string shortOf;
        std::int64_t amount = 0;
    };

    // Starts reading the record (once; a failed read is tried again by the next call). Until
    // it is read, nothing can be packed or given.
    void load();
    bool loaded() const { return loaded_; }
    bool loading() const { return loading_; }

    // The box as shown: what the services hold and every change on its way.
    const std::vector<std::int32_t>& contents() const { return shown_; }

    // Puts `gift` in the box: bought (its price goes with the next batch) or taken from stock
    // (the held count drops now; the stock's change goes with the batch). False when it could
    // not be (not loaded, or not held).
    bool pack(GiftModel& gift, bool bought);
    // Leaves out the newest packing of a gift the catalogue does not know (the next change
    // writes the box without it).
    void forget(std::int32_t giftID);
    // The price of the purchases not sent yet, of "cookie" or "gem".
    std::int64_t unsentCost(const std::string& costType) const;
    // Sends what was packed since the last batch, or, while a batch is in flight, as soon as
    // it is answered.
    void send();
    // Nothing packed is waiting or on its way.
    bool settled() const { return unsent_.empty() && !inFlight_ && !delivering_; }
    bool hasUnsent() const { return !unsent_.empty(); }

    // Gives the box to `cat`, whose level and experience have already moved to
    // `level`/`experience` (they go back if the services refuse). Only when settled().
    void give(CatModel& cat, std::int32_t levelBefore, std::int32_t experienceBefore);

    // The gift panel on show hears of refusals (to redraw and show the shortfall panel).
    std::function<void(const Refusal&)> onRefused;
    std::function<void()> onChanged;

    // The stored form of the contents, and back; false for a damaged text.
    static std::string Encode(const std::vector<std::int32_t>& ids);
    static bool Decode(const std::string& text, std::vector<std::int32_t>& ids);

private:
    struct Packed {
        std::int32_t giftID = 0;
        bool bought = false;
        std::int32_t cost = 0;
        std::string costType;
    };
    struct Batch {
        std::vector<Packed> packed;
        std::vector<std::int32_t> contentsAfter;
    };

    void adopt(std::vector<std::int32_t> ids);
    void migrate(std::vector<std::int32_t> ids);
    void batchAnswered(const Batch& batch, const Platform::ServiceTask<Platform::OperationResult>& done);

    bool loaded_ = false;
    bool loading_ = false;
    std::vector<std::int32_t> stored_;  // what the services hold
    std::vector<std::int32_t> shown_;
    std::vector<Packed> unsent_;
    std::optional<Batch> inFlight_;
    bool delivering_ = false;
    // Answers that come after the record is gone (a sign-out) find this expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Vellum
