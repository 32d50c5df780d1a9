/*
 * Sells the gem store's goods in two steps: a price button stores an offer in chosen_ under its
 * panel's index, and that panel's buy button turns the stored offer into one operation. The daily
 * slots' offers are built afresh from the catalogues each time they are asked for, while the fixed
 * ones come from offers_. Buy stages the price and the goods on a local operation, so a return
 * before Apply charges nothing. The answer goes to the data managers first and to the reward panel
 * last, because only the panel needs this screen to be still there.
 */
#include "Shop/StoreCheckout.hpp"

#include "Account/PlayerDataManager.hpp"
#include "Cats/CatDataManager.hpp"
#include "Cats/DisplayNames.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Framework/LocalizedText.hpp"
#include "Framework/Toast.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Text.hpp"
#include "Shop/DailyStore.hpp"
#include "Summon/RewardController.hpp"

#include <nlohmann/json.hpp>

#include <map>

using namespace Vellum;
using namespace Vellum::Platform;
using Vellum::Shop::StoreGoods;
using Vellum::Shop::StoreOffer;

namespace {

// present appends the record's name and ".png", so a gift or cat renamed in the catalogue needs
// its picture renamed with it.
constexpr const char* kGiftPictures = "Assets/Resources_moved/禮物/";
constexpr const char* kCatPictures = "Assets/Resources_moved/頭貼/";
constexpr const char* kTicketPicture = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/summonTicket.png";

// Star fragments a cat the player holds already gives instead, by tier.
const std::map<std::string, std::int32_t> kFragmentsByTier{{"S", 15}, {"A", 10}, {"B", 5}, {"C", 3}, {"D", 2}};

// Anything other than cookies is taken as gems, for the charge itself as well as for the log and
// the dump.
const char* paidIn(BalanceType currency) {
    return currency == BalanceType::cookie ? PlayerDataManager::cookieBalanceID : PlayerDataManager::gemBalanceID;
}

// Keeps the catalogue's own order, because a daily slot names its cat by position in this list,
// not by id. The pointers still belong to CatDataManager. Before that manager exists the list is
// empty, so slotOffer gives no cat offer.
std::vector<CatModel*> catItems() {
    std::vector<CatModel*> cats;
    if (!CatDataManager::IsInitialized()) return cats;
    for (const auto& cat : CatDataManager::Instance().CatDatabase()) cats.push_back(cat.get());
    return cats;
}

// A slot's item number is a place in this filtered list, counted from 1: with types N, S, N, item
// 2 is the third gift. Changing the filter would therefore change what a given item number sells.
std::vector<GiftModel*> ordinaryGifts() {
    std::vector<GiftModel*> gifts;
    if (!GiftDataManager::IsInitialized()) return gifts;
    for (const auto& gift : GiftDataManager::Instance().GiftDatabase()) {
        if (gift->giftType == "N") gifts.push_back(gift.get());
    }
    return gifts;
}

std::string describe(const StoreOffer& offer) {
    return std::string(Shop::storeGoodsName(offer.goods)) + " " + std::to_string(offer.goodsId) + " x" +
           std::to_string(offer.amount) + " for " + std::to_string(offer.price) + " " + paidIn(offer.currency);
}

}  // namespace

void StoreCheckout::Start() {
    Ref<StoreCheckout> self(this);
    // The dump can be asked for after this component is gone; the Ref then tests false and the
    // entry reads "null".
    stateDump(engine()).add(kDumpKey, [self] { return self ? self->dumpState().dump() : std::string("null"); });
    dumpRegistered_ = true;
}

std::optional<StoreOffer> StoreCheckout::slotOffer(int slot) const {
    if (!store || slot < 0 || slot >= DailyStore::kSlots) return std::nullopt;
    StoreOffer offer;
    offer.button = "StoreSlot" + std::to_string(slot + 1) + "Button";
    offer.currency = BalanceType::gem;
    // A cat index of 0 or more makes this a cat slot, and a negative one sends it on to its gift.
    // Cat positions count from 0 and item numbers from 1, hence the different bounds and the item
    // - 1 below.
    if (const std::int32_t cat = store->SlotCat(slot); cat >= 0) {
        const auto cats = catItems();
        if (cat >= static_cast<std::int32_t>(cats.size())) return std::nullopt;
        offer.goods = StoreGoods::Cat;
        // The list position becomes a catalogue id here, so present and Buy can look the goods up
        // without the slot lists.
        offer.goodsId = cats[cat]->id;
        offer.price = Shop::kCatOfferGems;
        return offer;
    }
    const std::int32_t item = store->SlotItem(slot);
    const auto gifts = ordinaryGifts();
    if (item < 1 || item > static_cast<std::int32_t>(gifts.size())) return std::nullopt;
    offer.goods = StoreGoods::Gift;
    offer.goodsId = gifts[item - 1]->id;
    // A gift costing 1500 cookies comes to 10 gems and sells here for 8. A gift that is not sold
    // stays at 0 through both calls, and the next line drops it rather than offering it for
    // nothing.
    offer.price = Shop::dailyPrice(Shop::giftGemPrice(*gifts[item - 1]));
    if (offer.price <= 0) return std::nullopt;
    return offer;
}

std::vector<StoreOffer> StoreCheckout::shownOffers() const {
    std::vector<StoreOffer> shown;
    for (int slot = 0; slot < DailyStore::kSlots; ++slot) {
        // A slot without an offer is left out, so a position in the result is not a slot number;
        // the button name identifies the slot.
        if (auto offer = slotOffer(slot)) shown.push_back(*offer);
    }
    shown.insert(shown.end(), offers_.begin(), offers_.end());
    return shown;
}

void StoreCheckout::chooseSlot(int slot) {
    // The offer is fixed at this press: Buy sells this copy at this price even if the slots change
    // while the panel is open. An empty slot stores no offer, which closes the buy button.
    chosen_[static_cast<int>(Panel::Daily)] = slotOffer(slot);
    present(Panel::Daily);
}

void StoreCheckout::choose(Panel panel, const std::string& button) {
    auto& chosen = chosen_[static_cast<int>(panel)];
    // Cleared first, so a button that matches no offer leaves nothing to buy instead of the
    // panel's previous choice. The loop does not stop at a match, so of two offers naming the same
    // button the later one wins.
    chosen.reset();
    for (const auto& offer : offers_) {
        if (offer.button == button) chosen = offer;
    }
    present(panel);
}

void StoreCheckout::present(Panel panel) {
    const int index = static_cast<int>(panel);
    const auto& offer = chosen_[index];
    if (buyButtons[index]) buyButtons[index]->interactable = offer.has_value();
    Text* name = goodsTexts[index].get();
    Image* image = goodsPictures[index].get();
    if (!offer) {
        if (name) SetPlainText(*name, "");
        return;
    }
    std::string path;
    switch (offer->goods) {
        case StoreGoods::Gift: {
            const GiftModel* gift =
                GiftDataManager::IsInitialized() ? GiftDataManager::Instance().getGiftDatabaseByID(offer->goodsId) : nullptr;
            if (gift) {
                path = kGiftPictures + gift->name + ".png";
                if (name) SetText(*name, "Store.GoodsCount", GiftDisplayName(*gift), offer->amount);
            }
            break;
        }
        case StoreGoods::Cat: {
            const CatModel* cat =
                CatDataManager::IsInitialized() ? CatDataManager::Instance().getCatDatabaseByID(offer->goodsId) : nullptr;
            if (cat) {
                path = kCatPictures + cat->name + ".png";
                if (name) SetText(*name, "Store.GoodsCount", CatDisplayName(*cat), offer->amount);
            }
            break;
        }
        case StoreGoods::SummonTickets:
            path = kTicketPicture;
            if (name) SetText(*name, "Store.GoodsCount", Key("Currency.SummonTickets"), offer->amount);
            break;
    }
    if (image) {
        image->sprite = nullptr;
        image->spritePath = path;
    }
}

void StoreCheckout::Buy(Panel panel) {
    const int index = static_cast<int>(panel);
    if (!chosen_[index] || !PlayerDataManager::IsInitialized()) return;
    // A copy, because the answer arrives later and chosen_ may hold another choice by then.
    const StoreOffer offer = *chosen_[index];
    auto& player = PlayerDataManager::Instance();
    if (player.Available(offer.currency) < offer.price) {
        Log::info("Store: " + describe(offer) + " is out of reach");
        if (panels[index]) panels[index]->SetActive(false);
        if (store) {
            if (offer.currency == BalanceType::cookie) {
                if (store->cookieserror) store->cookieserror->SetActive(true);
            } else if (store->daimonderror) {
                store->daimonderror->SetActive(true);
            }
        }
        return;
    }

    // The price and the goods: one operation, all or nothing.
    PlayerOperation purchase("Store: " + describe(offer));
    // Only noted on the local operation for now: the returns inside the switch drop it before
    // Apply, and the price goes with it.
    purchase.decrement(paidIn(offer.currency), offer.price);
    RewardModel card;
    card.count = offer.amount;
    std::optional<CatModel> cat;
    bool newCat = false;
    switch (offer.goods) {
        case StoreGoods::Gift: {
            if (!GiftDataManager::IsInitialized()) return;
            auto& gifts = GiftDataManager::Instance();
            const GiftModel* gift = gifts.getGiftDatabaseByID(offer.goodsId);
            if (!gift) {
                Log::error("Store: gift " + std::to_string(offer.goodsId) + " is not in the catalogue; nothing was bought");
                return;
            }
            // Staged gifts are answered later by either GiftsGranted or GiftsRefused with the same
            // id and amount, so nothing may return between a successful staging and Apply.
            if (!gifts.StageGifts(purchase, offer.goodsId, offer.amount)) return;
            card.rewardType = RewardType::item;
            card.name = gift->name;
            break;
        }
        case StoreGoods::Cat: {
            if (!CatDataManager::IsInitialized()) return;
            auto& cats = CatDataManager::Instance();
            const CatModel* catalogued = cats.getCatDatabaseByID(offer.goodsId);
            if (!catalogued) {
                Log::error("Store: cat " + std::to_string(offer.goodsId) + " is not in the catalogue; nothing was bought");
                return;
            }
            newCat = !cats.isCatAvailable(offer.goodsId);
            // A new cat starts from its catalogue entry, a held one from the player's own record,
            // so its progress is carried over. Either way this is a copy, and the player's record
            // keeps its old fragments until the operation succeeds. A held tier A cat with 20
            // fragments is staged with 30.
            cat = newCat ? *catalogued : *cats.getAvailableCatByID(offer.goodsId);
            if (!newCat) {
                auto fragments = kFragmentsByTier.find(cat->tier);
                if (fragments == kFragmentsByTier.end()) {
                    Log::error("Store: cat " + cat->name + " is held and its tier gives no star fragments; nothing was bought");
                    return;
                }
                cat->starFragments += fragments->second;
            }
            cats.StageCat(purchase, *cat, newCat);
            card.rewardType = RewardType::cat;
            card.name = cat->name;
            break;
        }
        case StoreGoods::SummonTickets:
            purchase.increment(PlayerDataManager::summonTicketBalanceID, offer.amount);
            card.rewardType = RewardType::balance;
            card.name = "召喚券";
            break;
    }

    Log::info("Store: buying " + describe(offer));
    // Closed before the answer arrives, which takes the buy button off the screen while the
    // purchase is under way.
    if (panels[index]) panels[index]->SetActive(false);
    Ref<StoreCheckout> self(this);
    player.Apply(purchase).then([self, offer, card, cat, newCat](const ServiceTask<OperationResult>& done) {
        // Comes before the failure return below, since staged gifts have to be settled on a
        // refusal too.
        if (offer.goods == StoreGoods::Gift && GiftDataManager::IsInitialized()) {
            if (done.succeeded()) GiftDataManager::Instance().GiftsGranted(offer.goodsId, offer.amount);
            else GiftDataManager::Instance().GiftsRefused(offer.goodsId, offer.amount);
        }
        if (!done.succeeded()) {
            Log::error("Store: the purchase of " + describe(offer) + " was refused (" + done.errorMessage() +
                       "); nothing was bought");
            return;
        }
        const CatModel* shownCat = nullptr;
        if (cat && CatDataManager::IsInitialized()) {
            CatDataManager::Instance().CatGranted(*cat);
            // Looked up after CatGranted, because a new cat is not among the player's cats before
            // it. For a cat already held the pointer stays null and the reward panel gets the card
            // alone.
            if (newCat) shownCat = CatDataManager::Instance().getAvailableCatByID(cat->id);
        }
        Log::info("Store: bought " + describe(offer));
        Toast::Show(Key("Toast.Purchased"));
        if (self && self->rewards) self->rewards->ShowRewards({card}, shownCat);
    });
}

nlohmann::json StoreCheckout::dumpState() const {
    nlohmann::json offers = nlohmann::json::array();
    for (const auto& offer : shownOffers()) {
        offers.push_back({{"button", offer.button},
                          {"kind", Shop::storeGoodsName(offer.goods)},
                          {"id", offer.goodsId},
                          {"amount", offer.amount},
                          {"price", offer.price},
                          {"currency", paidIn(offer.currency)}});
    }
    nlohmann::json chosen = nlohmann::json::object();
    // Indexed by Panel's values, so the order here has to follow Daily, Gems, Cookies.
    const char* names[kPanels] = {"DaimondPanel", "DaimondPanel2", "CookiesPanel"};
    for (int i = 0; i < kPanels; ++i) {
        // chosen_ keeps its offer after a panel closes, so the panel must also be active to count
        // as open.
        if (panels[i] && panels[i]->activeSelf() && chosen_[i]) chosen[names[i]] = chosen_[i]->button;
    }
    return {{"offers", offers}, {"open", chosen}};
}
