/*
 * Fills the gift lists and carries a purchase from a card press to the economy's answer. Awake
 * loads the sellable gifts that Start then turns into cards, and each card's button hands its gift
 * id and unit price to BuyConfirm. From there the panel state (gift, currency, count, cost) is the
 * single source: amountUpdate derives the total and tradeCheck from it, and BuyItem acts on the
 * result. The answer to a purchase comes back later, possibly after this screen is gone.
 */
#include "Shop/ShopViewController.hpp"

#include "Account/PlayerDataManager.hpp"
#include "Cats/DisplayNames.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Framework/Toast.hpp"
#include "Framework/Global.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Framework/SaveSystem.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/TextureCache.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Text.hpp"
#include "Shop/ButtonExtension.hpp"
#include "Shop/ShopCanvasCtrl.hpp"
#include "Shop/ShopRules.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

constexpr const char* kShopDump = "shop";
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};

Text* textOf(SceneObject* object) { return object ? object->getComponent<Text>() : nullptr; }
Image* imageOf(SceneObject* object) { return object ? object->getComponent<Image>() : nullptr; }

}  // namespace

// The JSON library finds this pair by argument-dependent lookup, so both must stay in the
// namespace that encloses ShopViewController. The keys written here must match those read below;
// at() throws when one is missing.
void to_json(nlohmann::json& json, const ShopViewController::OnSaleCheck& entry) {
    json = nlohmann::json{{"id", entry.id}, {"onSale", entry.onSale}};
}

void from_json(const nlohmann::json& json, ShopViewController::OnSaleCheck& entry) {
    json.at("id").get_to(entry.id);
    json.at("onSale").get_to(entry.onSale);
}

// ---- Lifecycle ----

void ShopViewController::Awake() {
    // Must come before Start, which builds its cards from the list filled here.
    ShopItemDatabase();
    NotificationCenter::AttachListener(Events::CurrencyUpdate,
                                       EventCallback::Bind<&ShopViewController::onCurrencyUpdate>(this));
    listening_ = true;
    Ref<ShopViewController> self(this);
    // The dump callback can be called at any time, so it tests the reference first and answers the
    // JSON text null when the screen no longer exists.
    stateDump(engine()).add(kShopDump, [self] { return self ? self->dumpState().dump() : std::string("null"); });
    dumpRegistered_ = true;
}

void ShopViewController::Start() {
    OnSaleShopBuild();
    ShopItemBuild();
}

void ShopViewController::OnDestroy() {
    // The two flags record what Awake registered, so nothing is withdrawn that was not set up, and
    // nothing twice.
    if (listening_) {
        NotificationCenter::DetachListener(Events::CurrencyUpdate,
                                           EventCallback::Bind<&ShopViewController::onCurrencyUpdate>(this));
        listening_ = false;
    }
    if (dumpRegistered_) {
        if (auto* dump = engine().facility<StateDump>()) dump->remove(kShopDump);
        dumpRegistered_ = false;
    }
}

// ---- Lists ----

void ShopViewController::ShopItemDatabase() {
    // Both lists are emptied first, so a second call replaces the entries instead of doubling
    // them. Without a gift manager they stay empty, and the empty sale list is still saved.
    shopDatabase.clear();
    onSaleList.clear();
    if (GiftDataManager::IsInitialized()) {
        shopDatabase = Shop::shopGiftsOf(GiftDataManager::Instance().GiftDatabase());
        if (shopDatabase.empty()) Log::error("Shop: the gift catalogue holds no ordinary gift; the shop has nothing to sell");
    } else {
        Log::error("Shop: no gift manager; the shop has nothing to sell");
    }
    for (const auto& gift : shopDatabase) onSaleList.push_back({gift->id, true});
    SaveOnSaleData();
}

void ShopViewController::SaveOnSaleData() {
    std::vector<OnSaleCheck> copy(onSaleList.begin(), onSaleList.end());
    SaveSystem::SaveByJson(kOnSaleFile, copy);
}

std::int32_t ShopViewController::OnSale(std::int32_t price) {
    // The cast drops the fraction, so the discount rounds in the buyer's favour: a price of 99
    // gives 79.2 and sells at 79.
    return static_cast<std::int32_t>(static_cast<float>(price) * 0.8f);
}

// Relies on the template's child order: 0 is the name, 1 the icon, 3 the button, whose own
// children are 0 for the price and 1 for the currency icon. Besides the returned card it leaves
// the button in buyBtn, null if there is none, and the next call overwrites it. Callers must
// therefore wire the button before building another card. The name passed in goes to the button,
// not to the card.
SceneObject& ShopViewController::buildCard(SceneObject& cardTemplate, SceneObject& view, const GiftModel& gift,
                                           std::int32_t price, const std::string& buttonName) {
    SceneObject& card = engine().instantiate(cardTemplate, &view);
    card.SetActive(true);
    if (auto* name = textOf(card.child(0))) SetText(*name, GiftDisplayName(gift));
    loadIcon(kGiftIconDir + gift.name + ".png", imageOf(card.child(1)));
    SceneObject* buttonObject = card.child(3);
    buyBtn = buttonObject ? buttonObject->getComponent<Button>() : nullptr;
    if (buttonObject) {
        buttonObject->setName(buttonName);
        loadIcon(kShopIconDir + gift.costType + ".png", imageOf(buttonObject->child(1)));
        if (auto* priceText = textOf(buttonObject->child(0))) priceText->text = std::to_string(price);
    }
    return card;
}

void ShopViewController::OnSaleShopBuild() {
    // Cleared before the template check, so DailyOffers reports nothing when the list cannot be
    // built.
    dailyOffers_.clear();
    if (!DailyItemTemplate || !DailyShopView) {
        Log::error("Shop: the daily list has no card template or view");
        return;
    }
    // The advertisement card: the rewarded ad lives in the daily store, and the card pays
    // what the store's ad pays (its label) by taking the player there.
    SceneObject& adCard = engine().instantiate(*DailyItemTemplate, DailyShopView.get());
    adCard.SetActive(true);
    adCard.setName("DailyAdCard");
    if (auto* name = textOf(adCard.child(0))) SetText(*name, kAdCardName);
    if (SceneObject* decoration = adCard.child(2)) decoration->SetActive(false);  // not on sale: no badge
    if (SceneObject* adButton = adCard.child(3)) {
        if (auto* price = textOf(adButton->child(0))) SetText(*price, kAdCardPrice);
        if (auto* b = adButton->getComponent<Button>()) {
            b->interactable = true;
            // Drops the listeners the button already has, so that a press does nothing but lead to
            // the gem store.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener([] {
                Log::info("Shop: the advertisement card leads to the gem store");
                Vellum::Global::Instance().gameFlow.BranchTo("GemStore", true);
            });
        }
    }

    // The draw leaves out gifts without a sale currency, so it can return fewer than five even
    // from a longer catalogue. With three sellable gifts, three cards are built and the shortage
    // is only logged.
    const auto drawn = Shop::drawDailyGifts(shopDatabase, engine().random());
    if (static_cast<int>(drawn.size()) < Shop::kDailySlots) {
        Log::info("Shop: only " + std::to_string(drawn.size()) + " gifts can be drawn for the daily list");
    }
    int slot = 0;
    for (const auto& gift : drawn) {
        ++slot;
        // The discounted price is worked out once and used for the label, the recorded offer and
        // the buy button, so the panel charges what the card shows.
        const std::int32_t price = OnSale(gift->cost);
        SceneObject& card =
            buildCard(*DailyItemTemplate, *DailyShopView, *gift, price, "DailyCard" + std::to_string(slot));
        card.setName("DailyGift" + std::to_string(slot));
        dailyOffers_.push_back({gift->id, price});
        // The offer is already recorded at this point, so a card without a button still keeps its
        // place in DailyOffers.
        if (!buyBtn) continue;
        auto sale = std::find_if(onSaleList.begin(), onSaleList.end(),
                                 [&](const OnSaleCheck& c) { return c.id == gift->id; });
        // This only switches the button on; a gift without a sale entry keeps the state its
        // template gave it.
        if (sale != onSaleList.end() && sale->onSale) buyBtn->interactable = true;
        ButtonExtension::ShopBtnInfo(*buyBtn, gift->id, price, *this, &ShopViewController::BuyConfirm);
    }
}

void ShopViewController::ShopItemBuild() {
    // Shared by both currency lists. A missing template or view ends only that list, so the other
    // is still built. Gifts whose cost type matches neither call get no card here.
    auto buildList = [&](const char* costType, const Ref<SceneObject>& cardTemplate, const Ref<SceneObject>& view) {
        if (!cardTemplate || !view) {
            Log::error(std::string("Shop: the ") + costType + " list has no card template or view");
            return;
        }
        for (const auto& gift : shopDatabase) {
            if (gift->costType != costType) continue;
            buildCard(*cardTemplate, *view, *gift, gift->cost, "ShopCard" + std::to_string(gift->id))
                .setName("GiftCard" + std::to_string(gift->id));
            if (!buyBtn) continue;
            buyBtn->interactable = true;
            ButtonExtension::ShopBtnInfo(*buyBtn, gift->id, gift->cost, *this, &ShopViewController::BuyConfirm);
        }
    };
    buildList("cookie", GiftItemTemplate, GiftShopView);
    buildList("gem", gemItemTemplate, gemItemView);
}

// ---- Buy panel ----

void ShopViewController::loadIcon(const std::string& path, Ref<Image> icon) {
    if (!icon) return;
    auto* cache = textureCache();
    if (!cache) return;
    // The sprite may arrive after the panel or card has been destroyed, so the callback holds its
    // own reference and tests it again before use. A failed load leaves the previous picture in
    // place.
    cache->loadSpriteAsync(path, [icon](SpriteLoadResult result) {
        if (result.success && icon) icon->sprite = result.sprite;
    });
}

// Looks at the whole hierarchy, so a panel that is active itself but sits under a hidden parent
// counts as closed.
bool ShopViewController::PanelOpen() const { return BuyConfirmPanel && BuyConfirmPanel->activeInHierarchy(); }

void ShopViewController::BuyConfirm(std::int32_t id, std::int32_t _cost) {
    // Both checks run before anything is changed, so a refused gift leaves the panel and its
    // previous selection as they were.
    auto gift = std::find_if(shopDatabase.begin(), shopDatabase.end(), [id](const auto& g) { return g->id == id; });
    if (gift == shopDatabase.end()) {
        Log::error("Shop: gift " + std::to_string(id) + " is not sold here");
        return;
    }
    const auto currency = Shop::saleCurrencyOf(**gift);
    if (!currency) {
        Log::error("Shop: gift " + std::to_string(id) + " has the cost type \"" + (*gift)->costType +
                   "\", which the shop cannot charge; it is not sold");
        return;
    }
    if (BuyConfirmPanel) BuyConfirmPanel->SetActive(true);
    panelGiftId_ = id;
    panelCurrency_ = currency;
    count = Shop::kMinAmount;
    // The unit price comes from the card that was pressed, not from the catalogue, because the
    // same gift can be cheaper in the daily list.
    cost = _cost;
    if (buyNun) buyNun->text = "1";
    if (shopName) SetText(*shopName, GiftDisplayName(**gift));
    loadIcon(kGiftIconDir + (*gift)->name + ".png", shopIcon);
    loadIcon(kShopIconDir + (*gift)->costType + ".png", costTyprIcon);
    amountUpdate();
}

void ShopViewController::PlusBuyCount() {
    // Held between 1 and 20: pressing plus at 20 or minus at 1 leaves the count unchanged but
    // still redraws the panel.
    count = std::min(count + 1, Shop::kMaxAmount);
    if (buyNun) buyNun->text = std::to_string(count);
    amountUpdate();
}

void ShopViewController::MinusBuyCount() {
    count = std::max(count - 1, Shop::kMinAmount);
    if (buyNun) buyNun->text = std::to_string(count);
    amountUpdate();
}

// Searches the panel by object name once and keeps the result. It returns null while there is no
// panel or no button of that name, and tries again on the next call, so callers must test for
// null.
Button* ShopViewController::confirmationButton() {
    if (!confirmationButton_ && BuyConfirmPanel) {
        for (Button* b : buttonsBelow(*BuyConfirmPanel)) {
            if (b->sceneObject().name() == kConfirmationButton) {
                confirmationButton_ = b;
                break;
            }
        }
    }
    return confirmationButton_.get();
}

std::int64_t ShopViewController::spendable(BalanceType currency) const {
    return PlayerDataManager::Instance().Available(currency);
}

std::int64_t ShopViewController::PendingCharge(BalanceType currency) const {
    // Answers 0 when no player data manager is running, so callers need no check of their own.
    return PlayerDataManager::IsInitialized() ? PlayerDataManager::Instance().SpendsInFlight(currency) : 0;
}

// The one place that decides whether the selection can be paid. It runs when the panel opens, when
// the amount changes, when balances move, and before and after a purchase.
void ShopViewController::amountUpdate() {
    Button* confirm = confirmationButton();
    // Widened before multiplying: 20 pieces at 2,000,000,000 make 40,000,000,000, which a 32-bit
    // product could not hold.
    toatlcost = static_cast<std::int64_t>(count) * cost;

    if (total_amount) {
        // Starts from the affordable look and lets the check below override it; otherwise the red
        // total and the other caption would remain after the player could pay again.
        total_amount->color = kWhite;
        total_amount->text = std::to_string(toatlcost);
    }
    Image* confirmImage = confirm ? confirm->getComponent<Image>() : nullptr;
    Text* confirmText = confirm ? textOf(confirm->sceneObject().child(0)) : nullptr;
    loadIcon(std::string(kShopIconDir) + "購買.png", confirmImage);
    if (confirmText) SetText(*confirmText, "Common.ConfirmPurchase");
    tradeCheck = true;

    if (!panelCurrency_) {
        tradeCheck = false;
        return;
    }
    // The economy takes amounts up to a 32-bit integer; a larger total cannot be paid.
    const bool payable = toatlcost > 0 && toatlcost <= PlayerDataManager::kMaxAmount;
    // Example: 3 pieces at 40 cost 120. With 100 available the total turns red and tradeCheck is
    // false; with 120 available the purchase is allowed, since an exact balance is enough.
    if (!payable || spendable(*panelCurrency_) < toatlcost) {
        tradeCheck = false;
        if (total_amount) total_amount->color = kRed;
        loadIcon(std::string(kShopIconDir) + "前往.png", confirmImage);
        // The button stays usable here but changes its meaning: with tradeCheck false, BuyItem
        // reports the shortfall instead of buying.
        if (confirmText) SetText(*confirmText, *panelCurrency_ == BalanceType::cookie ? "Shop.GoEarnCookies" : "Shop.GoBuyGems");
    }
}

void ShopViewController::BuyItem() {
    if (!panelGiftId_ || !panelCurrency_) return;
    amountUpdate();  // the balance or the charges on their way may have moved since the panel was drawn
    if (!tradeCheck) {
        // The callback receives the full price of the selection, not the missing part.
        if (onShortfall) onShortfall(*panelCurrency_, toatlcost);
        return;
    }
    auto* hub = engine().facility<ServiceHub>();
    if (!hub) {
        Log::error("Shop: no economy service; nothing was bought");
        return;
    }
    // Copied out of the panel state because the answer arrives later, when the panel may already
    // show another gift or amount.
    const std::int32_t giftId = *panelGiftId_;
    const std::int32_t amount = count;
    const BalanceType currency = *panelCurrency_;
    const std::int64_t total = toatlcost;
    const std::string currencyId = currency == BalanceType::cookie ? cookieBalanceID : gemBalanceID;

    Log::info("Shop: buying gift " + std::to_string(giftId) + " x" + std::to_string(amount) + " for " +
              std::to_string(total) + " " + currencyId);
    // The price and the gifts are one operation: a refusal takes nothing and adds nothing. Its
    // answer is taken by the player's ledger, which outlives this screen.
    if (!GiftDataManager::IsInitialized()) {
        Log::error("Purchase of gift " + std::to_string(giftId) + " x" + std::to_string(amount) +
                   " refused: no gift manager is running to add it");
        return;
    }
    auto& gifts = GiftDataManager::Instance();
    PlayerOperation purchase("Shop: gift " + std::to_string(giftId) + " x" + std::to_string(amount));
    purchase.decrement(currencyId, total);
    // Charge and gifts go into the same operation before it is sent. If the gifts cannot be
    // staged, returning here means the charge is never applied.
    if (!gifts.StageGifts(purchase, giftId, amount)) return;
    Ref<ShopViewController> self(this);
    // Tells the gift manager the outcome with the same id and amount that were staged. This does
    // not depend on the screen: only the redraw at the end needs it, and only while the panel is
    // open. The manager is looked up again because it may have stopped in the meantime.
    auto settled = [self, giftId, amount, total, currencyId](const ServiceTask<OperationResult>& task) {
        if (GiftDataManager::IsInitialized()) {
            if (task.succeeded()) {
                GiftDataManager::Instance().GiftsGranted(giftId, amount);
            } else {
                GiftDataManager::Instance().GiftsRefused(giftId, amount);
            }
        }
        if (task.succeeded()) Vellum::Toast::Show(Vellum::Key("Toast.Purchased"));
        if (!task.succeeded()) {
            Log::error("Shop: the charge of " + std::to_string(total) + " " + currencyId + " for gift " +
                       std::to_string(giftId) + " was refused (" + task.errorMessage() + "); nothing was bought");
        }
        if (self && self->PanelOpen()) self->amountUpdate();
    };
    PlayerDataManager::Instance().Apply(purchase).then(settled);
    // Redraws without waiting for the answer, so the panel takes account of the charge just sent.
    amountUpdate();
}

void ShopViewController::onCurrencyUpdate(EventArgs&) {
    // A closed panel can be skipped, since BuyConfirm recalculates everything when it opens.
    if (PanelOpen()) amountUpdate();
}

// The amount, total and affordability keep their last values after the panel closes, so read them
// together with "open". The gift is null before the first BuyConfirm, and the tab is null when no
// ShopCanvasCtrl is found.
nlohmann::json ShopViewController::dumpState() const {
    nlohmann::json daily = nlohmann::json::array();
    for (const auto& offer : dailyOffers_) daily.push_back({{"id", offer.id}, {"price", offer.price}});
    nlohmann::json panel = {{"open", PanelOpen()},
                            {"gift", panelGiftId_ ? nlohmann::json(*panelGiftId_) : nlohmann::json()},
                            {"amount", count},
                            {"total", toatlcost},
                            {"affordable", tradeCheck}};
    const auto* tabs = engine().findObjectOfType<ShopCanvasCtrl>();
    return {{"tab", tabs ? nlohmann::json(tabs->CurrentTabName()) : nlohmann::json()},
            {"daily", daily},
            {"buyPanel", panel}};
}
