/*
 * Builds the gem store: three tabbed pages of goods, the panels that confirm or refuse a purchase,
 * and the advertisement objects. Most price buttons have two listeners, one on DailyStore for the
 * click and the panel, one on StoreCheckout to note which offer was pressed. The page builders
 * collect their offers in one vector, keyed by button name, and the checkout receives it once all
 * three pages exist. Components are created first and their pointers filled in as the widgets
 * appear, so the store can name panels that are built after the buttons opening them. The ad
 * service component is added last, when the rewarded ad already has its button and reward panel.
 */
#include "Scenes/GemStoreScene.hpp"

#include "Cats/CatDataManager.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Framework/LocalizedText.hpp"
#include "GameFlowSystem/BottomNavigator.hpp"
#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Render/TextureCache.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/ScrollRect.hpp"
#include "Platform/UI/Scrollbar.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/HouseAdOverlay.hpp"
#include "Scenes/RewardPanel.hpp"
#include "Scenes/ScreenButtons.hpp"
#include "Scenes/ShopWidgets.hpp"
#include "Scenes/Widgets.hpp"
#include "Shop/ADs.hpp"
#include "Shop/AdsReward.hpp"
#include "Shop/DailyStore.hpp"
#include "Shop/StoreCheckout.hpp"
#include "Shop/StorePrices.hpp"
#include "Shop/ShopOperate.hpp"
#include "Shop/asd.hpp"
#include "Shop/banner.hpp"
#include "Summon/RewardController.hpp"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Vellum::Scenes {

using namespace Platform;
using namespace Widgets;
using ShopUi::kPriceIcons;
using ShopUi::kShopArt;

namespace {

constexpr const char* kClickSound = "Assets/Resources/SoundEffect/ButtonClick.wav";
// Below the tabs, clear of the banner strip at the bottom.
constexpr float kPageTop = 200;
constexpr Vec2 kPageSize{520, 700};

// Three cards of 160 with two gaps of 8 take 496, which fits the page width of 520. Widening a
// card past 168 would overflow a row of three.
constexpr Vec2 kItemCardSize{160, 224};  // a cell of the offers grid and of the gem goods
constexpr Vec2 kSmallButtonSize{150, 64};  // the watch-ad button and the page controls

// Gives null when there is no texture cache, so whoever shows the sprite has to accept a null one.
std::shared_ptr<Sprite> sprite(const std::string& path) {
    auto* cache = textureCache();
    return cache ? cache->loadSprite(path).sprite : nullptr;
}

std::string giftPicture(const std::string& name) { return "Assets/Resources_moved/禮物/" + name + ".png"; }

// The ordinary gifts of the catalogue, in its order: the store's goods are drawn from them.
std::vector<GiftModel*> goods() {
    std::vector<GiftModel*> list;
    // Without a loaded catalogue the list is empty. The screen is still built, with ticket cards
    // and blank daily slots but no gift cards.
    if (!GiftDataManager::IsInitialized()) return list;
    for (const auto& gift : GiftDataManager::Instance().GiftDatabase()) {
        // The pointers are borrowed, and the database keeps ownership. They are used only while
        // the scene is built: the click handlers capture button names and numbers, not gifts.
        if (gift->giftType == "N") list.push_back(gift.get());
    }
    return list;
}

// A price button: the currency's icon and the price text (returned through `price`).
Button& priceButton(SceneObject& parent, const std::string& name, Vec2 size, const char* currencyIcon,
                    const std::string& text, Text** price) {
    Button& button = ShopUi::priceButton(parent, name, size, std::string(kPriceIcons) + currencyIcon, text);
    // Relies on the price text being the first child of the button that ShopUi makes. If that
    // child order changes, the store would get the wrong text or none. Callers that don't need the
    // text may pass null for `price`.
    if (price) *price = button.sceneObject().child(0)->getComponent<Text>();
    return button;
}

// A card of the store: its backdrop, `size` in the container that places it.
SceneObject& card(SceneObject& parent, const std::string& name, Vec2 size, const char* background = "card.png") {
    SceneObject& c = element(parent, name, size);
    fixedSize(c, size);
    c.addComponent<Image>().spritePath = std::string(kShopArt) + background;
    return c;
}

// A confirmation panel: the goods with their amount, the price with its currency, "StoreBuyButton"
// that buys them, and a close button.
struct PricePanel {
    SceneObject* root = nullptr;
    Text* price = nullptr;
    Button* close = nullptr;
};
// Wires one panel to both owners. The checkout gets the goods name, picture and buy button here,
// while the root, price and close button are returned so that the caller can attach them to
// DailyStore. Name and picture start empty because the same panel serves many offers.
PricePanel pricePanel(SceneObject& parent, const std::string& name, const char* currencyIcon,
                      const std::string& closeName, StoreCheckout& checkout, StoreCheckout::Panel which) {
    Modal panel = modal(parent, name, Key("Shop.ItemInfo"), {460, 500});
    Image& goods = picture(panel.body, "Goods", std::string(), {130, 130});
    goods.preserveAspect = true;
    Text& goodsName = lineLabel(panel.body, "GoodsName", std::string(), TextStyle::Heading);
    SceneObject& figure = row(panel.body, "PriceRow", 12);
    picture(figure, "CurrencyIcon", std::string(kPriceIcons) + currencyIcon, {56, 56});
    Text& price = lineLabel(figure, "Price", std::string(), TextStyle::Title);
    price.fontSize = 40;
    spacer(panel.body);
    SceneObject& buttons = dialogButtons(panel);
    Button& close = button(buttons, closeName, Key("Common.Close"), ButtonArt::Secondary);
    Button& buy = button(buttons, StoreCheckout::kBuyButton, Key("Store.Buy"), ButtonArt::Primary);
    // `which` is captured by value, since the parameter is long gone when the button is pressed.
    buy.onClick.AddListener(checkout, [which](StoreCheckout& c) { c.Buy(which); });
    // The enum value is the index into four parallel arrays of the checkout, so each Panel value
    // may be built only once. A second panel with the same value would replace the first one's
    // pointers.
    const int index = static_cast<int>(which);
    checkout.panels[index] = &panel.root;
    checkout.goodsTexts[index] = &goodsName;
    checkout.goodsPictures[index] = &goods;
    checkout.buyButtons[index] = &buy;
    return {&panel.root, &price, &close};
}

// A shortfall panel: what is missing, a close button and a button to the ad on the first page.
SceneObject& errorPanel(SceneObject& parent, const std::string& name, const char* textKey, const std::string& closeName,
                        const std::string& goName, Button** close, Button** go) {
    // Both out-pointers are written without a test, so callers must pass real addresses. The
    // buttons come back unbound, and the caller decides what closing and going do.
    Modal panel = modal(parent, name, Key("Common.NotEnoughBalance"), {440, 400});
    auto& message = label(panel.body, "Message", Key(textKey), TextStyle::Heading);
    message.alignment = TextAnchor::MiddleCenter;
    flexible(message.sceneObject(), 1, 1);
    SceneObject& buttons = dialogButtons(panel);
    *close = &button(buttons, closeName, Key("Common.Close"), ButtonArt::Secondary);
    *go = &button(buttons, goName, Key("Common.Go"), ButtonArt::Primary);
    return panel.root;
}

// The store plays its own click: its buttons stay silent themselves.
void bind(Button& button, DailyStore& store, void (DailyStore::*method)()) {
    button.clickSound.clear();
    button.onClick.AddListener(store, method);
}

// Binds a method that takes a number, fixing the number at build time. Method and number are
// copied into the listener, so a loop variable can be passed without worry. The callers pass
// numbers counted from 1.
void bindIndexed(Button& button, DailyStore& store, void (DailyStore::*method)(int), int n) {
    button.clickSound.clear();
    button.onClick.AddListener(store, [method, n](DailyStore& s) { (s.*method)(n); });
}

// A card selling summon tickets: the ticket, how many, and a price button that opens the gem
// panel of the price lists ("DaimondPanel2") on them.
void ticketCard(SceneObject& parent, const std::string& name, const std::string& buttonName, std::int32_t amount,
                DailyStore& store, StoreCheckout& checkout, std::vector<Shop::StoreOffer>& offers) {
    SceneObject& c = card(parent, name, {490, 150}, "card_gem.png");
    stack(c, Axis::Horizontal, 12, {20, 16, 0, 0}, TextAnchor::MiddleLeft).stretchAcross = false;
    picture(c, "TicketPicture", std::string(kPriceIcons) + "summonTicket.png", {96, 96}).preserveAspect = true;
    SceneObject& words = element(c, "TicketWords", {190, 110});
    fixedSize(words, {190, 110});
    stack(words, Axis::Vertical, 2, {}, TextAnchor::MiddleCenter);
    lineLabel(words, "TicketTitle", Key("Store.GoodsCount", Key("Currency.SummonTickets"), amount), TextStyle::Heading)
        .fontSize = 26;
    // The note depends on the amount alone: 10 tickets get the ten-draw wording, and a single one
    // gets the one-draw wording.
    lineLabel(words, "TicketNote", Key(amount >= 10 ? "Store.TicketsTenDraw" : "Store.TicketsOneDraw"),
              TextStyle::Caption);
    spacer(c);
    // The price grows in a straight line with the amount, so ten tickets cost exactly ten times
    // one ticket, with no bulk discount. The same value goes on the button and into the offer,
    // which keeps the shown and the charged figure equal.
    const std::int32_t price = amount * Shop::kGemsPerSummonTicket;
    Text* priceText = nullptr;
    Button& buy = priceButton(c, buttonName, {150, 60}, "gem.png", std::to_string(price), &priceText);
    // The button name is the offer's key: the checkout listener below passes the same name to
    // `choose`. It must therefore be unique across all pages. The 0 stands where gift offers carry
    // their gift id.
    offers.push_back({buttonName, Shop::StoreGoods::SummonTickets, 0, amount, price, BalanceType::gem});
    buy.clickSound.clear();
    Ref<Text> shown(priceText);
    // The panel and its price text are read from the store at click time, not captured, because
    // the scene creates them only after the pages. The price is copied from the pressed button's
    // own label, so both show the same figure.
    buy.onClick.AddListener(store, [shown](DailyStore& s) {
        if (s.daimondtext2 && shown) s.daimondtext2->text = shown->text;
        s.CloseDaimondBuy2();  // the click, and a panel left open by another offer closes first
        if (s.daimondpanel2) s.daimondpanel2->SetActive(true);
    });
    // The second listener on the same click: the one above prepares and opens the panel, and this
    // one records which offer the panel's buy button will act on.
    buy.onClick.AddListener(checkout, [buttonName](StoreCheckout& k) { k.choose(StoreCheckout::Panel::Gems, buttonName); });
}

// The first page: ten summon tickets, the five drawn items (three, then two) and the rewarded
// ad, in a column that scrolls, with its scroll bar on the right edge.
void offersPage(SceneObject& page, DailyStore& store, StoreCheckout& checkout, std::vector<Shop::StoreOffer>& offers,
                Button*& watchAd) {
    // Fills the scrolling page and hands the watch-ad button back through `watchAd`, because the
    // rewarded ad component belongs to another object that the caller connects.
    ScrollRect* scroll = nullptr;
    SceneObject& content = scrollColumn(page, "StoreOffers", "StoreOffersContent", 10, {0, 16, 10, 10}, &scroll);

    ticketCard(content, "StoreTicketOffer", "StoreTicketsButton", 10, store, checkout, offers);

    // Three to the first row, two to the second.
    SceneObject* rows[2] = {&row(content, "StoreSlotsTop", 8), &row(content, "StoreSlotsBottom", 8)};
    // A row of three slots needs 3 x 156 plus two gaps of 8, or 484, which stays within the 490 of
    // the ticket and ad cards. The preferred height equals the slot height of 200.
    for (SceneObject* line : rows) preferSize(*line, {0, 200});
    // Two ways of counting meet here. Pictures, prices and `chooseSlot` count from 0, while object
    // names, `store.buttons` and `buy` count from 1. For i = 2 the slot is "StoreSlot3" in the top
    // row, its price sits in Price[2], its button in buttons[3], and a click calls buy(3) and
    // chooseSlot(2).
    for (int i = 0; i < DailyStore::kSlots; ++i) {
        SceneObject& slot = card(*rows[i < 3 ? 0 : 1], "StoreSlot" + std::to_string(i + 1), {156, 200});
        stack(slot, Axis::Vertical, 8, {10, 10, 22, 14}, TextAnchor::UpperCenter);
        // Built without a picture, and the price button below without a text, because the item for
        // the slot isn't known here. The store gets pointers to both so it can fill them.
        Image& itemPicture = picture(slot, "Item", std::string(), {104, 104});
        store.yback[i] = &itemPicture.sceneObject();
        Text* price = nullptr;
        Button& buy = priceButton(slot, "StoreSlot" + std::to_string(i + 1) + "Button", {136, 54}, "gem.png", "", &price);
        store.Price[i] = price;
        store.buttons[i + 1] = &buy;
        bindIndexed(buy, store, &DailyStore::buy, i + 1);
        buy.onClick.AddListener(checkout, [i](StoreCheckout& k) { k.chooseSlot(i); });
    }

    SceneObject& ad = card(content, "StoreAdCard", {490, 130}, "card_sale.png");
    stack(ad, Axis::Horizontal, 12, {22, 16, 0, 0}, TextAnchor::MiddleLeft).stretchAcross = false;
    picture(ad, "AdIcon", std::string(kPriceIcons) + "gem.png", {76, 76});
    auto& adText = label(ad, "AdText", Key("Store.AdOffer"), TextStyle::Heading);
    adText.fontSize = 26;
    flexible(adText.sceneObject(), 1, 0);
    watchAd = &button(ad, "WatchAdButton", Key("Common.WatchAd"), ButtonArt::Primary, kSmallButtonSize);

    // The page's scroll bar, on the right edge.
    SceneObject& bar = pinned(page, "StoreOffersScrollbar", Anchor::Right, {-3, 0}, {10, kPageSize.y - 20});
    panelBacking(bar, {0.85f, 0.78f, 0.7f, 0.6f});
    auto& scrollbar = bar.addComponent<Scrollbar>();
    SceneObject& handle = filling(bar, "Handle");
    panelBacking(handle, {0.7f, 0.55f, 0.45f, 0.9f});
    scrollbar.handleRect = handle.getComponent<RectTransform>();
    // Links the column to the bar. The store gets the same bar through `page1slider`, so it too
    // can reach the scroll position of this page.
    scroll->verticalScrollbar = &scrollbar;
    store.page1slider = &scrollbar;
}

// The second page: nine goods, each priced in cookies and in gems by the one price rule, three
// to a row.
void pinkPage(SceneObject& page, DailyStore& store, StoreCheckout& checkout, const std::vector<GiftModel*>& list,
              std::vector<Shop::StoreOffer>& offers) {
    cells(page, 3, kItemCardSize, {8, 8}, {0, 0, 4, 0});
    // Takes the first nine goods of the list, or fewer when the list is shorter. Array positions
    // use i and everything named or bound uses n, so the first gift is PinkScore[0],
    // "Pink1SButton" and PinkS(1).
    for (int i = 0; i < 9 && i < static_cast<int>(list.size()); ++i) {
        const int n = i + 1;
        const GiftModel& gift = *list[i];
        SceneObject& cell = card(page, "PinkItem" + std::to_string(n), kItemCardSize);
        stack(cell, Axis::Vertical, 6, {10, 10, 14, 10}, TextAnchor::UpperCenter);
        picture(cell, "Item", giftPicture(gift.name), {92, 92});
        Text* cookies = nullptr;
        Text* gems = nullptr;
        const std::string byCookiesName = "Pink" + std::to_string(n) + "SButton";
        const std::string byGemsName = "Pink" + std::to_string(n) + "DButton";
        // Each gift is priced in one currency by the catalogue. A cookie gift shows its own cost
        // in cookies plus a gem price from the shared rule, while other gifts are offered in gems
        // only.
        const bool cookieGift = gift.costType == "cookie";
        const std::int32_t gemPrice = Shop::giftGemPrice(gift);
        Button& byCookies = priceButton(cell, byCookiesName, {140, 50}, "cookie.png",
                                        cookieGift ? std::to_string(gift.cost) : std::string(), &cookies);
        Button& byGems = priceButton(cell, byGemsName, {140, 50}, "gem.png", std::to_string(gemPrice), &gems);
        // Both texts are stored even when one of the buttons is hidden below, so the two arrays
        // stay in step with the card index.
        store.PinkScore[i] = cookies;
        store.PinkDaimond[i] = gems;
        if (cookieGift) {
            // Offer, store listener and checkout listener go together: the listener passes a name
            // that the checkout can find only if the offer was pushed under that very name.
            offers.push_back({byCookiesName, Shop::StoreGoods::Gift, gift.id, 1, gift.cost, BalanceType::cookie});
            bindIndexed(byCookies, store, &DailyStore::PinkS, n);
            byCookies.onClick.AddListener(checkout, [byCookiesName](StoreCheckout& k) {
                k.choose(StoreCheckout::Panel::Cookies, byCookiesName);
            });
        } else {
            byCookies.sceneObject().SetActive(false);  // a gem gift has no cookie price
        }
        // Only a positive gem price becomes an offer, so no gift is put on sale for zero gems.
        if (gemPrice > 0) {
            offers.push_back({byGemsName, Shop::StoreGoods::Gift, gift.id, 1, gemPrice, BalanceType::gem});
            bindIndexed(byGems, store, &DailyStore::PinkD, n);
            byGems.onClick.AddListener(checkout, [byGemsName](StoreCheckout& k) {
                k.choose(StoreCheckout::Panel::Gems, byGemsName);
            });
        }
    }
}

// The third page: the last three goods, priced in gems, and single summon tickets. The banner's
// load/show/hide buttons are kept off the player's screen (their row is never shown).
void purplePage(SceneObject& page, DailyStore& store, StoreCheckout& checkout, const std::vector<GiftModel*>& list,
                banner& bannerAd, std::vector<Shop::StoreOffer>& offers) {
    stack(page, Axis::Vertical, 16, {0, 0, 4, 0});
    SceneObject& goods = row(page, "PurpleItems", 8);
    preferSize(goods, {0, 224});
    for (int i = 0; i < 3; ++i) {
        const int n = i + 1;
        // Counts back from the end of the list. With 12 goods the cards show positions 9, 10 and
        // 11, directly after the nine of the second page. With 10 goods they show 7, 8 and 9, so
        // two gifts appear on both pages, kept apart by their button names. With 2 goods the first
        // position is -1 and is skipped.
        const int index = static_cast<int>(list.size()) - 3 + i;
        if (index < 0) continue;
        const GiftModel& gift = *list[index];
        SceneObject& cell = card(goods, "PurpleItem" + std::to_string(n), kItemCardSize, "card_gem.png");
        stack(cell, Axis::Vertical, 10, {10, 10, 18, 10}, TextAnchor::UpperCenter);
        picture(cell, "Item", giftPicture(gift.name), {110, 110});
        Text* price = nullptr;
        const std::string name = "Purple" + std::to_string(n) + "Button";
        const std::int32_t gemPrice = Shop::giftGemPrice(gift);
        Button& buy = priceButton(cell, name, {140, 56}, "gem.png", std::to_string(gemPrice), &price);
        store.PurpleScore[i] = price;
        // Same rule as on the second page: without a positive gem price there is no offer and no
        // listener. The price text has already been stored by then, so PurpleScore keeps its
        // position for the card.
        if (gemPrice <= 0) continue;
        offers.push_back({name, Shop::StoreGoods::Gift, gift.id, 1, gemPrice, BalanceType::gem});
        bindIndexed(buy, store, &DailyStore::Purple, n);
        buy.onClick.AddListener(checkout, [name](StoreCheckout& k) { k.choose(StoreCheckout::Panel::Gems, name); });
    }

    ticketCard(page, "StoreTicketSingle", "StoreTicketButton", 1, store, checkout, offers);

    SceneObject& controls = row(page, "BannerButtons", 10);
    const struct {
        const char* name;
        const char* captionKey;
    } buttons[] = {{"LoadBannerButton", "Store.Load"}, {"ShowBannerButton", "Common.Show"}, {"HideBannerButton", "Common.Hide"}};
    Button* made[3] = {};
    for (int i = 0; i < 3; ++i) {
        made[i] = &button(controls, buttons[i].name, Key(buttons[i].captionKey), ButtonArt::Secondary, kSmallButtonSize);
    }
    controls.SetActive(false);
    // The banner component needs its three buttons even though the row is inactive, so they are
    // created and handed over all the same. The order follows the table above: load, show, hide.
    bannerAd._loadBannerButton = made[0];
    bannerAd._showBannerButton = made[1];
    bannerAd._hideBannerButton = made[2];
}

}  // namespace

void buildGemStoreScene(Engine& engine) {
    auto& root = engine.createObject("GemStore");
    root.addComponent<GameFlowSystem::BottomNavigator>();
    root.addComponent<Canvas>();

    SceneObject& screen = filling(root, "StoreScreen");
    panelBacking(screen, theme(root).cream);
    ShopUi::topBar(screen, Key("Home.GemStore"), kBackButton);

    // Created before any page, because the page builders write their pictures, texts and buttons
    // straight into it. The checkout below is needed early for the same reason.
    auto& store = screen.addComponent<DailyStore>();
    auto& sound = screen.addComponent<AudioSource>();
    sound.outputAudioMixerGroup = "sfx";
    store.audioSource = &sound;
    store.Click = AudioClip::Load(kClickSound);
    screen.addComponent<ShopOperate>();

    auto& checkout = screen.addComponent<StoreCheckout>();
    checkout.store = &store;

    // One list serves the daily items and both gift pages, so an index means the same gift
    // everywhere in this builder.
    const auto list = goods();
    for (int k = 0; k < DailyStore::kItems; ++k) {
        // Positions past the end of the list keep their default sprite and price. Items[k] and
        // itemPrices[k] always describe the same gift, so they have to be filled together.
        if (k >= static_cast<int>(list.size())) continue;
        store.Items[k] = sprite(giftPicture(list[k]->name));
        // The daily offers' prices: the one rule's gem price at the shop's daily discount.
        store.itemPrices[k] = std::to_string(Shop::dailyPrice(Shop::giftGemPrice(*list[k])));
    }
    store.catItemPrice = std::to_string(Shop::kCatOfferGems);
    if (CatDataManager::IsInitialized()) {
        const auto& cats = CatDataManager::Instance().CatDatabase();
        // Bounded by the slots of the store and by the cats that exist, whichever runs out first.
        for (int k = 0; k < DailyStore::kCatItems && k < static_cast<int>(cats.size()); ++k) {
            store.CatItem[k] = sprite("Assets/Resources_moved/頭貼/" + cats[k]->name + ".png");
        }
    }

    // The advertisements: the service start, the rewarded unit, an interstitial and the banner.
    SceneObject& adsObject = engine.createObject("Ads", &root);
    // The ad components are made before the widgets they use. Their buttons and the reward panel
    // are filled in further down, once those exist.
    auto& rewarded = adsObject.addComponent<AdsReward>();
    adsObject.addComponent<asd>();
    auto& bannerAd = adsObject.addComponent<banner>();

    SceneObject& tabRow = pinned(screen, "StoreTabs", Anchor::Top, {0, -126}, {520, 72});
    stack(tabRow, Axis::Horizontal, 10, {}, TextAnchor::MiddleCenter).stretchAcross = false;
    const std::array<const char*, 3> tabNames{"StorePage1Button", "StorePage2Button", "StorePage3Button"};
    const std::array<const char*, 3> tabCaptions{"Shop.TodaysPicks", "Store.CookiePrices", "Store.GemPrices"};
    std::array<Button*, 3> tabs{};
    for (int i = 0; i < 3; ++i) {
        tabs[i] = &ShopUi::tabButton(tabRow, tabNames[i], Key(tabCaptions[i]), {160, 66});
        store.page[i] = &pinned(screen, "StorePage" + std::to_string(i + 1), Anchor::Top, {0, -kPageTop}, kPageSize);
    }
    // The chosen tab is the one that cannot be pressed.
    std::array<Ref<Button>, 3> tabRefs{tabs[0], tabs[1], tabs[2]};
    // Every tab gets two listeners: the store switches the page, counted from 1, and the second
    // one updates which tabs can be pressed.
    for (int i = 0; i < 3; ++i) {
        bindIndexed(*tabs[i], store, &DailyStore::showPage, i + 1);
        // The references are copied into the listener because the local array ends with this
        // function. Pressing the second tab (i = 1) enables the first and third and disables the
        // second.
        tabs[i]->onClick.AddListener([tabRefs, i] {
            for (int j = 0; j < 3; ++j) {
                if (tabRefs[j]) tabRefs[j]->interactable = j != i;
            }
        });
    }
    // No click has happened yet, so the starting state is set by hand: first tab disabled, first
    // page shown, the other two hidden. All three lines have to name the same starting page.
    tabs[0]->interactable = false;
    store.page[1]->SetActive(false);
    store.page[2]->SetActive(false);

    Button* watchAd = nullptr;
    // Shared by the three page builders, which only append to it. It is moved into the checkout
    // after the last one, so an offer pushed later than that would never reach the checkout.
    std::vector<Shop::StoreOffer> offers;
    offersPage(*store.page[0], store, checkout, offers, watchAd);
    pinkPage(*store.page[1], store, checkout, list, offers);
    purplePage(*store.page[2], store, checkout, list, bannerAd, offers);
    checkout.setOffers(std::move(offers));
    // Set by `offersPage`, so this has to stay below that call.
    rewarded._showAdButton = watchAd;

    using Panel = StoreCheckout::Panel;
    // The three panels differ in currency icon and Panel value. Both the daily and the second
    // panel are priced in gems, but they are separate objects with separate close methods, because
    // the daily slots and the fixed price lists are chosen in different ways.
    PricePanel daily = pricePanel(root, "DaimondPanel", "gem.png", "CloseDaimondBuyButton", checkout, Panel::Daily);
    store.daimondpanel = daily.root;
    store.DaimondText = daily.price;
    bind(*daily.close, store, &DailyStore::CloseDaimondBuy);
    PricePanel byGems = pricePanel(root, "DaimondPanel2", "gem.png", "CloseDaimondBuy2Button", checkout, Panel::Gems);
    store.daimondpanel2 = byGems.root;
    store.daimondtext2 = byGems.price;
    bind(*byGems.close, store, &DailyStore::CloseDaimondBuy2);
    PricePanel byCookies =
        pricePanel(root, "CookiesPanel", "cookie.png", "CloseCookiesBuyButton", checkout, Panel::Cookies);
    store.cookiespanel = byCookies.root;
    store.CookiesText = byCookies.price;
    bind(*byCookies.close, store, &DailyStore::CloseCookiesBuy);
    Button* close = nullptr;
    Button* go = nullptr;
    store.daimonderror = &errorPanel(root, "DaimondErrorPanel", "Store.NoGems",
                                     "DiamondErrorCloseButton", "DaimondErrorGoButton", &close, &go);
    // `close` and `go` are reused for the cookie panel, so they must be bound before the next
    // `errorPanel` call overwrites them.
    bind(*close, store, &DailyStore::diamondErrorClose);
    bind(*go, store, &DailyStore::daimonderrorGo);
    store.cookieserror = &errorPanel(root, "CookiesErrorPanel", "Store.NoCookies",
                                     "CookiesErrorCloseButton", "CookiesErrorGoButton", &close, &go);
    bind(*close, store, &DailyStore::cookiesErrorClose);
    bind(*go, store, &DailyStore::CookieserrorGo);

    // Fills the whole root, not just the store screen. It is left active here, and the store
    // receives it through `Loading` to control it from then on.
    SceneObject& loading = filling(root, "StoreLoading");
    panelBacking(loading, {0.99f, 0.95f, 0.88f, 0.9f});
    stack(loading, Axis::Vertical, 0, {}, TextAnchor::MiddleCenter);
    lineLabel(loading, "LoadingText", Key("Store.Preparing"), TextStyle::Heading).fontSize = 30;
    store.Loading = &loading;

    // One reward panel serves both sources of rewards: the rewarded ad refers to its scene object,
    // the checkout to the controller itself.
    RewardController& rewards = buildRewardPanel(engine);
    rewarded.rewardControl = &rewards.sceneObject();
    checkout.rewards = &rewards;
    buildHouseAdOverlay(engine);

    // Starts the service, which then has the rewarded ad on this object loaded.
    adsObject.addComponent<ADs>();
}

}  // namespace Vellum::Scenes
