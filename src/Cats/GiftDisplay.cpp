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
#include "Framework/PlayerPrefsUtility.hpp"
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

constexpr const char* kCookie = "cookie";
constexpr const char* kGem = "gem";
constexpr const char* kBoxFull = "禮物盒已經滿了!";
constexpr const char* kPriceIcons = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/";

std::string idList(const std::vector<std::int32_t>& ids) {
    std::string text = "[";
    for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? ", " : "") + std::to_string(ids[i]);
    return text + "]";
}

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
    if (!catalogueReady()) co_await WaitUntil(catalogueReady);
    restoreBox();
    buildList();
    showBonusPrice();
    NotificationCenter::AttachListener(Events::PackGift, EventCallback::Bind<&GiftDisplay::onPackGift>(this));
    NotificationCenter::AttachListener(Events::GiftSent, EventCallback::Bind<&GiftDisplay::onGiftSent>(this));
    listening_ = true;
}

void GiftDisplay::restoreBox() {
    packedGifts.clear();
    const std::vector<std::int32_t> stored = PlayerPrefsUtility::GetIntArray(kPackedGiftsKey);
    Log::info("Packed Gifts: " + idList(stored));
    auto& gifts = GiftDataManager::Instance();
    bool skipped = false;
    for (std::int32_t id : stored) {
        GiftModel* gift = gifts.getGiftDatabaseByID(id);
        if (!gift) {
            Log::error("The stored gift box holds gift " + std::to_string(id) +
                       ", which is not in the gift catalogue; it is left out");
            skipped = true;
            continue;
        }
        if (auto* box = giftBox ? giftBox->getComponent<PackageController>() : nullptr) {
            box->AddGift(gift->name, static_cast<int>(packedGifts.size()));
        }
        packedGifts.push_back(gift);
    }
    if (skipped) storePackedGifts();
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
        if (gift->giftType == "M") continue;
        SceneObject& entry = engine().instantiate(*giftEntryTemplate, giftListContent.get());
        entry.setName("GiftEntry" + std::to_string(gift->id));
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
        if (gift->giftType == "M" && gift->multiplierRate == rate) return gift.get();
    }
    return nullptr;
}

void GiftDisplay::showBonusPrice() {
    GiftModel* bonus = currentBonusGift();
    if (priceText) priceText->text = bonus ? std::to_string(bonus->cost) : std::string();
    if (balanceIcon) {
        balanceIcon->sceneObject().SetActive(bonus != nullptr);
        if (bonus) {
            balanceIcon->sprite = nullptr;
            balanceIcon->spritePath = kPriceIcons + bonus->costType + ".png";
        }
    }
}

// ---- Buttons ----

void GiftDisplay::OnClickMultiplierButton() {
    const int steps = static_cast<int>(multiplierRates.size());
    if (multiplierLightIndex < steps - 1) {
        ++multiplierLightIndex;
    } else {
        multiplierLightIndex = 0;
    }
    if (multiplierButton) {
        for (int i = 0; i < static_cast<int>(multiplierButton->childCount()); ++i) {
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
    NotificationCenter::NotifyEvent(EventArgs(Events::QuestEvent, std::string(QuestKeys::BuyBounsGift)));
    sendGift(bonus, true);
}

// ---- Packing ----

void GiftDisplay::onPackGift(EventArgs& args) {
    GiftModel* gift = args.gift();
    if (!gift) return;
    sendGift(gift, GiftObjectController::HeldCount(*gift) <= 0);
}

std::int64_t GiftDisplay::balanceOf(const std::string& costType) const {
    if (!PlayerDataManager::IsInitialized()) return 0;
    const auto& player = PlayerDataManager::Instance();
    return player.Available(costType == kCookie ? BalanceType::cookie : BalanceType::gem);
}

std::int64_t GiftDisplay::unsettled(const std::string& costType) const {
    std::int64_t total = costType == kCookie ? cookieCost : costType == kGem ? gemCost : 0;
    if (PlayerDataManager::IsInitialized() && (costType == kCookie || costType == kGem)) {
        total += PlayerDataManager::Instance().SpendsInFlight(costType == kCookie ? BalanceType::cookie : BalanceType::gem);
    }
    return total;
}

bool GiftDisplay::sendGift(GiftModel* gift, bool transactionRequired) {
    if (!gift) return false;
    if (transactionRequired) {
        if (gift->costType != kCookie && gift->costType != kGem) {
            Log::error("Gift " + std::to_string(gift->id) + " has the unknown currency \"" + gift->costType +
                       "\": it cannot be bought");
            return false;
        }
        if (gift->cost < 0) {
            Log::error("Gift " + std::to_string(gift->id) + " has a negative price: it cannot be bought");
            return false;
        }
        const std::int64_t notSent = gift->costType == kCookie ? cookieCost : gemCost;
        if (balanceOf(gift->costType) - notSent < gift->cost) {
            Log::info("Not enough " + std::string(currencyName(gift->costType)) + " for " + gift->name);
            if (gift->costType == kCookie) {
                RewardPanelCalls::ShowInsufficientCookiePanel(rewardControl.get());
            } else {
                RewardPanelCalls::ShowInsufficientGemPanel(rewardControl.get(), 0);
            }
            return false;
        }
        (gift->costType == kCookie ? cookieCost : gemCost) += gift->cost;
        purchaseGift = true;
        purchaseFlag = true;
        unpaid_.push_back({gift, 0});
        NotificationCenter::NotifyEvent(EventArgs(Events::QuestEvent, std::string(QuestKeys::PurchasedGift)));
    } else if (GiftObjectController::HeldCount(*gift) <= 0) {
        Log::error("Gift " + std::to_string(gift->id) + " is not held: it cannot be packed from stock");
        return false;
    }
    if (auto* box = giftBox ? giftBox->getComponent<PackageController>() : nullptr) {
        box->AddGift(gift->name, static_cast<int>(packedGifts.size()));
    }
    packedGifts.push_back(gift);
    // The box reaches the disk before the stock or the price is sent to the services: a kill
    // in between never leaves a gift taken from stock (or paid for) and not in the box.
    storePackedGifts();
    if (!transactionRequired) GiftDataManager::Instance().DecrementGift(gift->id);
    setBoxDrag(true);
    if (static_cast<int>(packedGifts.size()) >= kBoxSize) Log::info(kBoxFull);
    Log::info("加入禮物: " + gift->name);
    return true;
}

// Written at once, not a second later with the other preferences.
void GiftDisplay::storePackedGifts() const {
    std::vector<std::int32_t> ids;
    for (GiftModel* gift : packedGifts) ids.push_back(gift->id);
    PlayerPrefsUtility::SetIntArray(kPackedGiftsKey, ids);
    engine().preferences().Save();
}

void GiftDisplay::redrawBox() {
    auto* box = giftBox ? giftBox->getComponent<PackageController>() : nullptr;
    if (!box) return;
    box->ClearSlots();
    for (std::size_t i = 0; i < packedGifts.size(); ++i) box->AddGift(packedGifts[i]->name, static_cast<int>(i));
}

void GiftDisplay::setBoxDrag(bool unlocked) const {
    if (auto* drag = giftBox ? giftBox->getComponent<PackageDraging>() : nullptr) drag->UnlockPosition(unlocked);
}

// ---- Charging ----

void GiftDisplay::Update() {
    if (!purchaseGift) return;
    if (purchaseFlag) {
        purchaseFlag = false;
        purchaseDelay = 0.12f;
        return;
    }
    purchaseDelay -= engine().time().unscaledDeltaTime();
    if (purchaseDelay <= 0) SendPendingCharges();
}

void GiftDisplay::SendPendingCharges() {
    const std::int32_t cookies = cookieCost;
    const std::int32_t gems = gemCost;
    cookieCost = 0;
    gemCost = 0;
    purchaseGift = false;
    purchaseFlag = false;
    purchaseDelay = 0.12f;
    if (cookies > 0) sendCharge(kCookie, cookies);
    if (gems > 0) sendCharge(kGem, gems);
    // A purchase of a free gift leaves nothing to charge: it is paid for at once.
    std::erase_if(unpaid_, [](const Unpaid& u) { return u.batch == 0 && u.gift->cost == 0; });
}

void GiftDisplay::sendCharge(const std::string& costType, std::int32_t amount) {
    const int batch = nextBatch_++;
    std::vector<std::int32_t> ids;
    for (Unpaid& u : unpaid_) {
        if (u.batch == 0 && u.gift->costType == costType && u.gift->cost > 0) {
            u.batch = batch;
            ids.push_back(u.gift->id);
        }
    }
    if (!PlayerDataManager::IsInitialized() || !engine().facility<ServiceHub>()) {
        chargeSettled(batch, costType, amount, false, "there is no economy service", ids);
        return;
    }
    Ref<GiftDisplay> self(this);
    PlayerDataManager::Instance()
        .DecrementBalance(costType == kCookie ? BalanceType::cookie : BalanceType::gem, amount)
        .then([self, batch, costType, amount, ids](const ServiceTask<PlayerBalance>& task) {
            GiftDisplay* target = self.get();
            // The panel may have been closed meanwhile; a new one shows the same box.
            if (!target && Engine::currentOrNull()) target = Engine::current().findObjectOfType<GiftDisplay>(true);
            if (target) {
                target->chargeSettled(batch, costType, amount, task.succeeded(), task.errorMessage(), ids);
            } else if (!task.succeeded()) {
                Log::error("The charge of " + std::to_string(amount) + " " + currencyName(costType) +
                           " for packed gifts was refused: " + task.errorMessage() + "; they are taken out of the box");
                takeOutOfStoredBox(ids);
            }
        });
}

void GiftDisplay::chargeSettled(int batch, const std::string& costType, std::int32_t amount, bool succeeded,
                                const std::string& error, const std::vector<std::int32_t>& giftIDs) {
    std::erase_if(unpaid_, [batch](const Unpaid& u) { return u.batch == batch; });
    if (succeeded) return;
    // Nothing bought may stay in the box unpaid.
    std::string names;
    for (std::int32_t id : giftIDs) {
        auto it = std::find_if(packedGifts.rbegin(), packedGifts.rend(), [id](GiftModel* g) { return g->id == id; });
        if (it == packedGifts.rend()) continue;
        names += " " + (*it)->name;
        packedGifts.erase(std::next(it).base());
    }
    Log::error("The charge of " + std::to_string(amount) + " " + currencyName(costType) + " for packed gifts was refused (" +
               error + "); taken out of the box:" + names);
    storePackedGifts();
    redrawBox();
    if (packedGifts.empty()) setBoxDrag(false);
    if (costType == kCookie) {
        RewardPanelCalls::ShowInsufficientCookiePanel(rewardControl.get());
    } else {
        RewardPanelCalls::ShowInsufficientGemPanel(rewardControl.get(), amount);
    }
}

void GiftDisplay::takeOutOfStoredBox(const std::vector<std::int32_t>& giftIDs) {
    std::vector<std::int32_t> stored = PlayerPrefsUtility::GetIntArray(kPackedGiftsKey);
    for (std::int32_t id : giftIDs) {
        auto it = std::find(stored.rbegin(), stored.rend(), id);
        if (it != stored.rend()) stored.erase(std::next(it).base());
    }
    PlayerPrefsUtility::SetIntArray(kPackedGiftsKey, stored);
    if (auto* engine = Engine::currentOrNull()) engine->preferences().Save();
}

// ---- Delivery ----

std::string GiftDisplay::WhyNotDeliverable() const {
    if (packedGifts.empty()) return "The gift box is empty: nothing to give.";
    if (!GiftsPaidFor()) return "The gifts in the box are still being paid for: try again in a moment.";
    if (!CatDataManager::IsInitialized() || !CatDataManager::Instance().CurrentCat) {
        return "No cat is selected: the gifts stay in the box.";
    }
    return {};
}

void GiftDisplay::onGiftSent(EventArgs&) {
    CatModel* cat = CatDataManager::IsInitialized() ? CatDataManager::Instance().CurrentCat : nullptr;
    if (!cat || packedGifts.empty()) return;
    std::int64_t experienceDelta = 0;
    for (GiftModel* gift : packedGifts) experienceDelta += std::max(gift->grantExperiences, 0);
    const auto shown = static_cast<int>(std::min<std::int64_t>(experienceDelta, std::numeric_limits<std::int32_t>::max()));
    if (catStatController) catStatController->ShowStatAnimation(shown);
    // The emptied box reaches the disk before the experience goes to the services: a kill in
    // between never gives the same box twice.
    packedGifts.clear();
    engine().preferences().DeleteKey(kPackedGiftsKey);
    engine().preferences().Save();
    if (cat->level < CatExperience::kMaxLevel) {
        const auto next = CatExperience::AddExperience(requiredExperiences, {cat->level, cat->experimentPoints}, experienceDelta);
        cat->level = next.level;
        cat->experimentPoints = next.experience;
        CatDataManager::Instance().saveToInventory(cat);
    }
}

// ---- Leaving ----

void GiftDisplay::OnDisable() { SendPendingCharges(); }

void GiftDisplay::OnApplicationPause(bool paused) {
    if (paused) SendPendingCharges();
}

void GiftDisplay::OnDestroy() {
    SendPendingCharges();
    if (!listening_) return;
    NotificationCenter::DetachListener(Events::PackGift, EventCallback::Bind<&GiftDisplay::onPackGift>(this));
    NotificationCenter::DetachListener(Events::GiftSent, EventCallback::Bind<&GiftDisplay::onGiftSent>(this));
    listening_ = false;
}
