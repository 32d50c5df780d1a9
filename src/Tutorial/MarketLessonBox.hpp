#pragma once

#include "Platform/Services/PlayerOperations.hpp"
#include "Platform/Services/ServiceTask.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class GiftDisplay;

namespace Vellum::GameFlowSystem {

// What the market lesson needs of the gift panel on the market's gift-box page: how many
// gifts the box really holds, the list locked to what the lesson asks for, and enough
// cookies for the bonus purchases it asks for.
class MarketLessonBox {
public:
    // The gift panel shown now, once it has read its stored box back; null before.
    static GiftDisplay* shownPanel();
    // The gifts in the box (0 to 5), or none while the panel is not ready.
    static std::optional<int> giftsInBox();
    // While `locked`, only the bonus purchase and the entries of gifts held in stock (packed
    // for free) take presses: the other entries, the multiplier and the panel's close button
    // do not. Entries added to the list later are locked on the next call.
    static void lockList(GiftDisplay& panel, bool locked);
    // The bonus purchase takes presses only while the box has room.
    static void setPurchaseOpen(GiftDisplay& panel, bool open);

    // The cloud key recording every cookie the lesson has given (a decimal total).
    static constexpr const char* kGivenKey = "marketLessonCookies";

    // Gives the player the cookies still missing for `giftsWanted` bonus gifts at the lowest
    // multiplier (a lesson's player is never short of what it asks them to buy). The cookies
    // and the record of the lesson's total given are one operation. The record is read first;
    // one grant is asked at a time; a refused one is asked again on a later call.
    void topUp(GiftDisplay& panel, int giftsWanted);

    // The lesson's total given, as last read or granted; none before the record was read.
    std::optional<std::int64_t> given() const { return given_; }

private:
    bool readGiven();

    std::optional<Platform::ServiceTask<std::map<std::string, std::string>>> read_;
    std::optional<std::int64_t> given_;
    std::optional<Platform::ServiceTask<Platform::OperationResult>> grant_;
    std::int64_t grantedTotal_ = 0;
};

}  // namespace Vellum::GameFlowSystem
