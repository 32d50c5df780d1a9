/*
 * Runs the gift panel: it lists the gifts, packs bought or held ones into the gift box, and turns
 * the box into experience for the current cat. A routine begun in Start waits for the catalogue
 * and the stored box, then fills the panel and begins to listen for events. Purchases and packings
 * meet in sendGift, which records the gift at once and starts a short delay, after which Update
 * sends the waiting charges. Leaving the panel sends them without the delay. The GiftBoxRecord
 * holds the true contents; packedGifts is the panel's copy and is rebuilt whenever the record
 * reports a change.
 */
#include "Cats/GiftDisplay.hpp"

#include "Account/PlayerDataManager.hpp"
#include "Cats/CatDataManager.hpp"
#include "Cats/CatExperience.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Cats/GiftModel.hpp"
#include "Cats/GiftObjectController.hpp"
#include "Cats/PackageController.hpp"
#include "Cats/PackageDraging.hpp"
#include "Cats/RewardPanelCalls.hpp"
#include "Collection/CatDataInfoController.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/ScrollRect.hpp"
#include "Platform/UI/Text.hpp"

#include <algorithm>
#include <limits>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

// These must equal the costType texts in the catalogue: sendGift refuses any other currency.
constexpr const char* kCookie = "cookie";
constexpr const char* kGem = "gem";
constexpr const char* kBoxFull = "禮物盒已經滿了!";
constexpr const char* kPriceIcons = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/";

// Ids 3 and 5 give "[3, 5]", and an empty list gives "[]".
std::string idList(const std::vector<std::int32_t>& ids) {
    std::string text = "[";
    for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? ", " : "") + std::to_string(ids[i]);
    return text + "]";
}

// Everything except cookies is called gems, so an unknown currency has to be turned away before
// this is used.
const char* currencyName(const std::string& costType) { return costType == kCookie ? "cookies" : "gems"; }

}  // namespace

GiftDisplay::GiftDisplay() : requiredExperiences(CatExperience::BuildRequiredExperiences()) {}

// ---- Start ----

void GiftDisplay::Start() { StartRoutine(startWhenCatalogueReady()); }

Routine GiftDisplay::startWhenCatalogueReady() {
    if (!GiftDataManager::IsInitialized()) {
        Log::error("The gift panel has no gift catalogue to show");
        co_return;
    }
    // The catalogue loads once at start-up; a panel opened before it is there waits for it.
    auto catalogueReady = [] { return GiftDataManager::IsInitialized() && !GiftDataManager::Instance().GiftDatabase().empty(); };
    // An empty catalogue counts as not ready. Until gifts are there, the list stays unfilled and
    // listening_ stays false.
    if (!catalogueReady()) co_await WaitUntil(catalogueReady);
    // The box is the player's record: read once (a failed read is tried again a little later).
    auto readAnswered = [] { return !GiftDataManager::Instance().Box().loading(); };
    // Each round asks for the record and waits until the read has ended, whether it worked or not.
    // A failed read leaves loaded() false, and the loop tries again after one second of real time,
    // which a changed time scale does not stretch.
    for (;;) {
        auto& box = GiftDataManager::Instance().Box();
        box.load();
        if (!box.loaded()) co_await WaitUntil(readAnswered);
        if (GiftDataManager::Instance().Box().loaded()) break;
        co_await WaitForSecondsRealtime{1.0f};
    }
    auto& record = GiftDataManager::Instance().Box();
    // The record belongs to GiftDataManager and can outlive this panel, so both callbacks hold a
    // Ref and test it before use.
    Ref<GiftDisplay> self(this);
    record.onChanged = [self] {
        if (self) self->onBoxChanged();
    };
    record.onRefused = [self](const GiftBoxRecord::Refusal& refusal) {
        if (!self) return;
        // Any shortage other than cookies is shown as one of gems. The gem panel takes an int, so
        // an amount of 3000000000 is shown as 2147483647.
        if (refusal.shortOf == kCookie) {
            RewardPanelCalls::ShowInsufficientCookiePanel(self->rewardControl.get());
        } else {
            RewardPanelCalls::ShowInsufficientGemPanel(self->rewardControl.get(), static_cast<int>(std::min<std::int64_t>(
                                                                                     refusal.amount, std::numeric_limits<std::int32_t>::max())));
        }
    };
    restoreBox();
    buildList();
    showBonusPrice();
    // Attached last, so no packing or delivery event reaches the panel before its box and list are
    // filled.
    NotificationCenter::AttachListener(Events::PackGift, EventCallback::Bind<&GiftDisplay::onPackGift>(this));
    NotificationCenter::AttachListener(Events::GiftSent, EventCallback::Bind<&GiftDisplay::onGiftSent>(this));
    // Marks the set-up as complete: OnEnable and OnDestroy do their list and detach work only when
    // this is true.
    listening_ = true;
}

void GiftDisplay::restoreBox() {
    packedGifts.clear();
    auto& gifts = GiftDataManager::Instance();
    // A copy, because forget() below is called on the record while this loop is still running over
    // the ids.
    const std::vector<std::int32_t> stored = gifts.Box().contents();
    Log::info("Packed Gifts: " + idList(stored));
    for (std::int32_t id : stored) {
        GiftModel* gift = gifts.getGiftDatabaseByID(id);
        if (!gift) {
            Log::error("The stored gift box holds gift " + std::to_string(id) +
                       ", which is not in the gift catalogue; it is left out");
            gifts.Box().forget(id);
            continue;
        }
        if (auto* box = giftBox ? giftBox->getComponent<PackageController>() : nullptr) {
            // The slot is the number of gifts kept so far, so an unknown id leaves no gap: if the
            // second of three ids is unknown, the other two get slots 0 and 1.
            box->AddGift(gift->name, static_cast<int>(packedGifts.size()));
        }
        packedGifts.push_back(gift);
    }
    showUnsentCosts();
    if (static_cast<int>(packedGifts.size()) >= kBoxSize) {
        Log::info(kBoxFull);
        setBoxDrag(true);
    }
}

void GiftDisplay::buildList() {
    if (!giftEntryTemplate || !giftListContent) {
        Log::error("The gift panel has no list to fill");
        return;
    }
    for (const auto& gift : GiftDataManager::Instance().GiftDatabase()) {
        // Type "M" marks the bonus gifts, which are bought through the multiplier button and found
        // by currentBonusGift, so they get no entry in the list.
        if (gift->giftType == "M") continue;
        SceneObject& entry = engine().instantiate(*giftEntryTemplate, giftListContent.get());
        entry.setName("GiftEntry" + std::to_string(gift->id));
        // Switched on explicitly, so the template itself may be kept inactive.
        entry.SetActive(true);
        if (auto* controller = entry.getComponent<GiftObjectController>()) {
            controller->assignData(gift.get(), GiftObjectController::HeldCount(*gift));
        }
    }
}

GiftModel* GiftDisplay::currentBonusGift() const {
    if (multiplierLightIndex < 0 || multiplierLightIndex >= static_cast<int>(multiplierRates.size())) return nullptr;
    if (!GiftDataManager::IsInitialized()) return nullptr;
    const std::int32_t rate = multiplierRates[static_cast<std::size_t>(multiplierLightIndex)];
    for (const auto& gift : GiftDataManager::Instance().GiftDatabase()) {
        // Matches the rate value, not the position. If multiplierRates held 1, 5 and 10, index 1
        // would look for the first "M" gift with a multiplierRate of 5. Null means none is sold at
        // that rate.
        if (gift->giftType == "M" && gift->multiplierRate == rate) return gift.get();
    }
    return nullptr;
}

void GiftDisplay::showBonusPrice() {
    GiftModel* bonus = currentBonusGift();
    // Without a bonus gift the price is blank and the icon is hidden, so the price of the previous
    // multiplier does not stay on screen.
    if (priceText) priceText->text = bonus ? std::to_string(bonus->cost) : std::string();
    if (balanceIcon) {
        balanceIcon->sceneObject().SetActive(bonus != nullptr);
        if (bonus) {
            balanceIcon->sprite = nullptr;
            // The file is named after the currency: a costType of "gem" leads to gem.png in the
            // icon folder.
            balanceIcon->spritePath = kPriceIcons + bonus->costType + ".png";
        }
    }
}

// ---- Buttons ----

void GiftDisplay::OnClickMultiplierButton() {
    const int steps = static_cast<int>(multiplierRates.size());
    // Steps forward and wraps at the end: with three rates the index goes 0, 1, 2 and back to 0.
    if (multiplierLightIndex < steps - 1) {
        ++multiplierLightIndex;
    } else {
        multiplierLightIndex = 0;
    }
    if (multiplierButton) {
        for (int i = 0; i < static_cast<int>(multiplierButton->childCount()); ++i) {
            // The lights add up: at index 1 the children 0 and 1 are lit and the later ones are
            // dark.
            multiplierButton->child(static_cast<std::size_t>(i))->SetActive(i <= multiplierLightIndex);
        }
    }
    if (multiplierText) {
        multiplierText->text = "X" + std::to_string(multiplierRates[static_cast<std::size_t>(multiplierLightIndex)]);
    }
    showBonusPrice();
    Log::info("倍率指示燈檢查: " + std::to_string(multiplierLightIndex));
}

void GiftDisplay::PurchaseGiftItem() {
    if (static_cast<int>(packedGifts.size()) >= kBoxSize) {
        Log::info(kBoxFull);
        for (GiftModel* gift : packedGifts) Log::info("內裝有: " + gift->name);
        return;
    }
    GiftModel* bonus = currentBonusGift();
    if (!bonus) {
        Log::error("No bonus gift is sold at the multiplier X" +
                   std::to_string(multiplierRates[static_cast<std::size_t>(multiplierLightIndex)]) +
                   ": the purchase is refused");
        return;
    }
    // This event reports the press and goes out before sendGift checks the balance. PurchasedGift
    // follows only once the gift is in the box.
    NotificationCenter::NotifyEvent(EventArgs(Events::QuestEvent, std::string(QuestKeys::BuyBounsGift)));
    sendGift(bonus, true);
}

// ---- Packing ----

void GiftDisplay::onPackGift(EventArgs& args) {
    GiftModel* gift = args.gift();
    if (!gift) return;
    // Stock is used first: a gift with at least one piece held is packed without a charge, and one
    // with none held is bought.
    sendGift(gift, GiftObjectController::HeldCount(*gift) <= 0);
}

std::int64_t GiftDisplay::balanceOf(const std::string& costType) const {
    // Without player data the balance is 0, so any gift with a price above 0 is refused.
    if (!PlayerDataManager::IsInitialized()) return 0;
    const auto& player = PlayerDataManager::Instance();
    return player.Available(costType == kCookie ? BalanceType::cookie : BalanceType::gem);
}

// The purchases not sent yet, as the fields the tutorial reads.
void GiftDisplay::showUnsentCosts() {
    const auto& record = GiftDataManager::Instance().Box();
    // Unsent costs are summed in 64 bits, while the fields shown are 32-bit, so larger sums stop
    // at the limit.
    const auto clamp = [](std::int64_t v) { return static_cast<std::int32_t>(std::min<std::int64_t>(v, std::numeric_limits<std::int32_t>::max())); };
    cookieCost = clamp(record.unsentCost(kCookie));
    gemCost = clamp(record.unsentCost(kGem));
}

bool GiftDisplay::GiftsPaidFor() const {
    // With no manager there is no record whose payment could still be open.
    return !GiftDataManager::IsInitialized() || GiftDataManager::Instance().Box().settled();
}

bool GiftDisplay::sendGift(GiftModel* gift, bool transactionRequired) {
    if (!gift) return false;
    auto& record = GiftDataManager::Instance().Box();
    if (transactionRequired) {
        // Has to come first, since balanceOf and currencyName treat every currency other than
        // cookies as gems.
        if (gift->costType != kCookie && gift->costType != kGem) {
            Log::error("Gift " + std::to_string(gift->id) + " has the unknown currency \"" + gift->costType +
                       "\": it cannot be bought");
            return false;
        }
        // A negative price would pass the balance test below, because even a balance of 0 is not
        // less than -5.
        if (gift->cost < 0) {
            Log::error("Gift " + std::to_string(gift->id) + " has a negative price: it cannot be bought");
            return false;
        }
        // Purchases packed but not yet sent are taken off the balance, or the same money could be
        // spent twice. With a balance of 100 and 60 unsent, a gift costing 50 is refused because
        // only 40 is left.
        if (balanceOf(gift->costType) - record.unsentCost(gift->costType) < gift->cost) {
            Log::info("Not enough " + std::string(currencyName(gift->costType)) + " for " + gift->name);
            if (gift->costType == kCookie) {
                RewardPanelCalls::ShowInsufficientCookiePanel(rewardControl.get());
            } else {
                RewardPanelCalls::ShowInsufficientGemPanel(rewardControl.get(), gift->cost);
            }
            return false;
        }
    } else if (GiftObjectController::HeldCount(*gift) <= 0) {
        Log::error("Gift " + std::to_string(gift->id) + " is not held: it cannot be packed from stock");
        return false;
    }
    // The gift goes into the box now; the price (or the stock taken) and the box's new
    // contents reach the services together, 0.12 s after the last packing.
    if (!record.pack(*gift, transactionRequired)) return false;
    // purchaseGift tells Update that something is waiting, and purchaseFlag makes it restart the
    // delay, so gifts packed in quick succession are sent together.
    purchaseGift = true;
    purchaseFlag = true;
    showUnsentCosts();
    if (transactionRequired) {
        NotificationCenter::NotifyEvent(EventArgs(Events::QuestEvent, std::string(QuestKeys::PurchasedGift)));
    }
    if (auto* box = giftBox ? giftBox->getComponent<PackageController>() : nullptr) {
        // The slot is the size before push_back: the first gift goes to slot 0. Adding to
        // packedGifts first would move each gift one slot on.
        box->AddGift(gift->name, static_cast<int>(packedGifts.size()));
    }
    packedGifts.push_back(gift);
    setBoxDrag(true);
    if (static_cast<int>(packedGifts.size()) >= kBoxSize) Log::info(kBoxFull);
    Log::info("加入禮物: " + gift->name);
    return true;
}

void GiftDisplay::redrawBox() {
    auto* box = giftBox ? giftBox->getComponent<PackageController>() : nullptr;
    if (!box) return;
    // Slots follow positions in packedGifts, so a gift that drops out moves the later ones.
    // Clearing all slots and filling them again keeps the two in step.
    box->ClearSlots();
    for (std::size_t i = 0; i < packedGifts.size(); ++i) box->AddGift(packedGifts[i]->name, static_cast<int>(i));
}

void GiftDisplay::setBoxDrag(bool unlocked) const {
    if (auto* drag = giftBox ? giftBox->getComponent<PackageDraging>() : nullptr) drag->UnlockPosition(unlocked);
}

// The edge marks follow the list's scroll: a mark shows where entries are out of view.
void GiftDisplay::LateUpdate() {
    if (!moreToTheLeft && !moreToTheRight) return;
    bool left = false;
    bool right = false;
    if (giftList && giftListContent) {
        int entries = 0;
        for (const auto* entry : giftListContent->children()) entries += entry->activeSelf() ? 1 : 0;
        // When all active entries fit in view there is nothing to scroll to, and both marks stay
        // off.
        if (entries > entriesInView) {
            const float at = giftList->horizontalNormalizedPosition();
            // The small margin at each end absorbs a scroll that does not stop exactly at 0 or 1.
            // At 0.5 both marks show; at 0.01 only the right one does.
            left = at > 0.02f;
            right = at < 0.98f;
        }
    }
    // SetActive is called only when the state differs, as this runs every frame.
    if (moreToTheLeft && moreToTheLeft->activeSelf() != left) moreToTheLeft->SetActive(left);
    if (moreToTheRight && moreToTheRight->activeSelf() != right) moreToTheRight->SetActive(right);
}

// ---- Charging ----

void GiftDisplay::Update() {
    if (!purchaseGift) return;
    // The frame after a packing only sets the delay, and the countdown starts one frame later.
    // With frames of 0.05 s, 0.12 falls to 0.07, 0.02 and -0.03, and the charges go out on that
    // third step. Another packing in between starts it again.
    if (purchaseFlag) {
        purchaseFlag = false;
        purchaseDelay = 0.12f;
        return;
    }
    purchaseDelay -= engine().time().unscaledDeltaTime();
    if (purchaseDelay <= 0) SendPendingCharges();
}

void GiftDisplay::SendPendingCharges() {
    // Resetting the timer first keeps Update from sending once more. The callers that handle
    // leaving do not check whether anything waits, so send() also runs with nothing pending.
    purchaseGift = false;
    purchaseFlag = false;
    purchaseDelay = 0.12f;
    if (!GiftDataManager::IsInitialized()) return;
    GiftDataManager::Instance().Box().send();
    showUnsentCosts();
}

// The record changed under the panel (an answer came): the box and the entries follow it.
void GiftDisplay::onBoxChanged() {
    auto& gifts = GiftDataManager::Instance();
    // Rebuilt from the record instead of being patched, so a refused gift disappears and the rest
    // close up. redrawBox and setBoxDrag read the new list and have to come after it.
    packedGifts.clear();
    for (std::int32_t id : gifts.Box().contents()) {
        if (GiftModel* gift = gifts.getGiftDatabaseByID(id)) packedGifts.push_back(gift);
    }
    showUnsentCosts();
    redrawBox();
    refreshEntries();
    setBoxDrag(!packedGifts.empty());
}

void GiftDisplay::refreshEntries() {
    if (!giftListContent) return;
    for (SceneObject* child : giftListContent->children()) {
        auto* controller = child->getComponent<GiftObjectController>();
        // Children without a controller or an assigned gift are passed over, as there is no count
        // to show for them.
        if (controller && controller->item) controller->assignData(controller->item, GiftObjectController::HeldCount(*controller->item));
    }
}

// ---- Delivery ----

std::string GiftDisplay::WhyNotDeliverable() const {
    // The first reason that applies is returned, and an empty text means the box can be given. The
    // test for a current cat has to precede the one that reads its id.
    if (packedGifts.empty()) return "The gift box is empty: nothing to give.";
    if (!GiftsPaidFor()) return "The gifts in the box are still being paid for: try again in a moment.";
    if (!CatDataManager::IsInitialized() || !CatDataManager::Instance().CurrentCat) {
        return "No cat is selected: the gifts stay in the box.";
    }
    if (CatDataManager::Instance().CatBeingWritten(CatDataManager::Instance().CurrentCat->id)) {
        return "The cat's last change is still being saved: try again in a moment.";
    }
    return {};
}

void GiftDisplay::onGiftSent(EventArgs&) {
    CatModel* cat = CatDataManager::IsInitialized() ? CatDataManager::Instance().CurrentCat : nullptr;
    if (!cat || packedGifts.empty()) return;
    std::int64_t experienceDelta = 0;
    // A negative grant counts as 0, so no gift takes experience away: 50, -10 and 20 add up to 70.
    // The 64-bit sum is capped only for the animation; the cat gets the full amount.
    for (GiftModel* gift : packedGifts) experienceDelta += std::max(gift->grantExperiences, 0);
    const auto shown = static_cast<int>(std::min<std::int64_t>(experienceDelta, std::numeric_limits<std::int32_t>::max()));
    if (catStatController) catStatController->ShowStatAnimation(shown);
    packedGifts.clear();
    // Noted before the cat changes, because give() needs the earlier values as well as the updated
    // cat.
    const std::int32_t levelBefore = cat->level;
    const std::int32_t experienceBefore = cat->experimentPoints;
    // A cat at the highest level keeps its values, yet the box is still given and emptied.
    if (cat->level < CatExperience::kMaxLevel) {
        const auto next = CatExperience::AddExperience(requiredExperiences, {cat->level, cat->experimentPoints}, experienceDelta);
        cat->level = next.level;
        cat->experimentPoints = next.experience;
    }
    // The emptied box and the cat's experience are one operation: a kill or a refusal never
    // gives the same box twice, nor takes it without the experience.
    GiftDataManager::Instance().Box().give(*cat, levelBefore, experienceBefore);
}

// ---- Leaving ----

void GiftDisplay::OnDisable() { SendPendingCharges(); }

// Counts change while the list is closed (a gift won in a summon, a quest's reward, a
// purchase in the shop): each opening shows what is held now.
void GiftDisplay::OnEnable() {
    // Before the set-up is complete there is nothing to refresh: buildList gives each entry its
    // count when it creates it.
    if (!listening_ || !giftListContent) return;
    for (auto* entry : giftListContent->children()) {
        auto* controller = entry->getComponent<GiftObjectController>();
        if (controller && controller->item) controller->assignData(controller->item, GiftObjectController::HeldCount(*controller->item));
    }
}

void GiftDisplay::OnApplicationPause(bool paused) {
    // Only going into the pause sends; coming back has nothing to add.
    if (paused) SendPendingCharges();
}

// Sent while the quit still waits for the calls in flight.
void GiftDisplay::OnApplicationQuit() { SendPendingCharges(); }

void GiftDisplay::OnDestroy() {
    // Done before the callbacks are cleared and ahead of the early return, so charges still
    // waiting go out however far the set-up got.
    SendPendingCharges();
    if (!listening_) return;
    // The manager may already be gone at this point, and its record with it.
    if (GiftDataManager::IsInitialized()) {
        auto& record = GiftDataManager::Instance().Box();
        record.onChanged = nullptr;
        record.onRefused = nullptr;
    }
    // The callback is built anew, so detaching depends on it comparing equal to the one attached:
    // same method, same object.
    NotificationCenter::DetachListener(Events::PackGift, EventCallback::Bind<&GiftDisplay::onPackGift>(this));
    NotificationCenter::DetachListener(Events::GiftSent, EventCallback::Bind<&GiftDisplay::onGiftSent>(this));
    listening_ = false;
}
