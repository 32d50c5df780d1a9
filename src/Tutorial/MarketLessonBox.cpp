/*
 * Reads and locks the gift panel on screen, and pays the player the cookies that the lesson's
 * purchases would lack. The panel helpers are static and keep no state, so a caller repeats them
 * as the list and the box change. topUp() is built for repeated calls too: each one moves a step
 * through loading the cloud record, asking for a grant and collecting its outcome, and returns
 * without waiting. given_ holds the confirmed total, while grantedTotal_ holds the total a pending
 * grant will make true.
 */
#include "Tutorial/MarketLessonBox.hpp"

#include "Account/BalanceType.hpp"
#include "Account/PlayerDataManager.hpp"
#include "Cats/GiftDisplay.hpp"
#include "Cats/GiftModel.hpp"
#include "Cats/GiftObjectController.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/SceneObject.hpp"
#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/UI/Button.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

namespace Vellum::GameFlowSystem {

using namespace Platform;

namespace {
constexpr const char* kCloseButton = "GiftListCloseButton";

void setInteractable(SceneObject* object, bool interactable) {
    if (auto* button = object ? object->getComponent<Button>() : nullptr) button->interactable = interactable;
}

SceneObject* findBelow(SceneObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (SceneObject* child : root.children()) {
        if (SceneObject* found = findBelow(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

GiftDisplay* MarketLessonBox::shownPanel() {
    for (GiftDisplay* panel : Engine::current().findObjectsOfType<GiftDisplay>()) {
        // A panel that has not restored its box yet could report too few gifts, so it is passed
        // over just like a hidden one.
        if (panel->isActiveAndEnabled() && panel->boxRestored()) return panel;
    }
    return nullptr;
}

std::optional<int> MarketLessonBox::giftsInBox() {
    GiftDisplay* panel = shownPanel();
    if (!panel) return std::nullopt;
    return std::min(static_cast<int>(panel->packedGifts.size()), GiftDisplay::kBoxSize);
}

void MarketLessonBox::lockList(GiftDisplay& panel, bool locked) {
    if (SceneObject* content = panel.giftListContent.get()) {
        for (SceneObject* entry : content->children()) {
            auto* controller = entry->getComponent<GiftObjectController>();
            // An entry without a controller or an item counts as not in stock and gets locked.
            // With `locked` false the stock no longer matters and the entries all open.
            const bool fromStock = controller && controller->item && GiftObjectController::HeldCount(*controller->item) > 0;
            setInteractable(entry, !locked || fromStock);
        }
    }
    setInteractable(findBelow(panel.sceneObject(), kCloseButton), !locked);
    setInteractable(panel.multiplierButton.get(), !locked);
}

void MarketLessonBox::setPurchaseOpen(GiftDisplay& panel, bool open) {
    setInteractable(findBelow(panel.sceneObject(), "PurchaseButton"), open);
}

// The record is read once; a read that failed is asked again on a later call. A record that
// is not a whole number counts as nothing given (it is written again with the next grant).
bool MarketLessonBox::readGiven() {
    if (given_) return true;
    if (!read_) {
        auto* hub = Engine::current().facility<ServiceHub>();
        if (!hub) return false;
        // The first call just starts the load and reports "not ready"; a later call collects the
        // result.
        read_ = hub->cloudSave().load({kGivenKey});
        return false;
    }
    if (!read_->IsCompleted()) return false;
    // The task is copied out before read_ is cleared, so that after a failure read_ is empty and
    // the next call loads again.
    auto read = *read_;
    read_.reset();
    if (!read.succeeded()) {
        Log::error("Tutorial: the record of the cookies the market lesson gave could not be read: " + read.errorMessage());
        return false;
    }
    std::int64_t total = 0;
    // A key that was never written leaves the total at 0, which is a valid first state and not an
    // error.
    if (auto stored = read.result().find(kGivenKey); stored != read.result().end()) {
        const std::string& text = stored->second;
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), total);
        // The whole text has to be a number: "120" gives 120, while "120x" stops at the x and "-5"
        // is negative, so both count from 0.
        if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || total < 0) {
            Log::error("Tutorial: the record of the cookies the market lesson gave is damaged (\"" + text +
                       "\"); it counts from 0");
            total = 0;
        }
    }
    given_ = total;
    return true;
}

void MarketLessonBox::topUp(GiftDisplay& panel, int giftsWanted) {
    // A grant counts in what may be spent once it has landed: none is asked meanwhile.
    if (grant_) {
        if (!grant_->IsCompleted()) return;
        // The total moves only when the services took the grant; a refused one is asked again.
        if (grant_->succeeded()) {
            given_ = grantedTotal_;
        } else {
            Log::error("Tutorial: the market lesson's cookies were not given: " + grant_->errorMessage());
        }
        grant_.reset();
        return;
    }
    if (!PlayerDataManager::IsInitialized() || giftsWanted <= 0) return;
    auto& player = PlayerDataManager::Instance();
    const GiftModel* bonus = panel.currentBonusGift();
    if (!bonus || bonus->costType != "cookie") return;
    // Widened before multiplying, so a high price cannot overflow an int.
    const std::int64_t needed = static_cast<std::int64_t>(giftsWanted) * bonus->cost;
    // What the gift box itself may still spend: the spends on their way are out already, the
    // purchases not yet sent are not.
    const std::int64_t available = player.Available(BalanceType::cookie) - panel.cookieCost;
    if (available >= needed) return;
    // The record is loaded only when cookies are short. No grant goes out without it, because the
    // grant writes an absolute total, which would otherwise replace an unknown one.
    if (!readGiven()) return;
    // With 3 gifts at 100 each, 300 are needed; if 120 are available, 180 are missing, and a
    // recorded total of 500 becomes 680. The cap keeps one grant within 32 bits.
    const std::int64_t missing = std::min<std::int64_t>(needed - available, std::numeric_limits<std::int32_t>::max());
    Log::info("Tutorial: gives " + std::to_string(missing) + " cookies for the " + std::to_string(giftsWanted) +
              " gifts the lesson asks for");
    const std::int64_t total = *given_ + missing;
    PlayerOperation grant("Tutorial: " + std::to_string(missing) + " cookies for the market lesson");
    grant.increment(PlayerDataManager::cookieBalanceID, missing);
    grant.writeCloud(kGivenKey, std::to_string(total));
    // Held apart from given_ until the grant has succeeded, so a refused grant leaves the
    // confirmed total as it was.
    grantedTotal_ = total;
    grant_ = player.Apply(grant);
}

}  // namespace Vellum::GameFlowSystem
