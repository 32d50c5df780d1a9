/*
 * Builds the gem store: three tabbed pages of goods, the price, shortfall and loading panels, and
 * the advertisement components. A DailyStore on the screen object is the centre: the page builders
 * write pointers to their widgets into its fields and bind the purchase buttons to its methods. It
 * must therefore be added before the pages are filled, and the page objects must exist before
 * their contents. One list of gifts, read once from the catalogue, supplies the store's item
 * pictures and the goods of the second and third pages.
 */
#include "Scenes/GemStoreScene.hpp"

#include "Cats/CatDataManager.hpp"
#include "Cats/GiftDataManager.hpp"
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
#include "Shop/ADs.hpp"
#include "Shop/AdsReward.hpp"
#include "Shop/DailyStore.hpp"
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
using namespace ShopUi;

namespace {

constexpr const char* kClickSound = "Assets/Resources/SoundEffect/ButtonClick.wav";
// Below the tabs, clear of the banner strip at the bottom.
constexpr Vec2 kPagePosition{0, -70};
// Centred at -70 and 700 high, a page covers 280 down to -420, just below the tab row, which ends
// at 318 - 36 = 282. The first page's content is 740 high, so 40 of it has to be scrolled to.
constexpr Vec2 kPageSize{520, 700};
constexpr float kOffersHeight = 740;

// Returns null when there is no texture cache; the scene is still built, with empty sprite fields
// in the store.
std::shared_ptr<Sprite> sprite(const std::string& path) {
    auto* cache = textureCache();
    return cache ? cache->loadSprite(path).sprite : nullptr;
}

std::string giftPicture(const std::string& name) { return "Assets/Resources_moved/禮物/" + name + ".png"; }

// The ordinary gifts of the catalogue, in its order: the store's goods are drawn from them.
std::vector<GiftModel*> goods() {
    // The pointers are borrowed from the catalogue, so they must not be deleted or used after it
    // is gone. Without an initialized manager the list is empty, and the pages fall back to
    // computed prices.
    std::vector<GiftModel*> list;
    if (!GiftDataManager::IsInitialized()) return list;
    for (const auto& gift : GiftDataManager::Instance().GiftDatabase()) {
        if (gift->giftType == "N") list.push_back(gift.get());
    }
    return list;
}

// A price button: the currency's icon and the price text (returned through `price`).
Button& priceButton(Engine& engine, const std::string& name, SceneObject& parent, Vec2 position, Vec2 size,
                    const char* currencyIcon, const std::string& text, Text** price) {
    // The price is the button's own caption, taken to be child 0; the icon is added afterwards, so
    // the index still holds. The caption is narrowed and shifted to make room: on a button 136
    // wide it becomes 86 wide and moves 14 to the right, while the icon's centre lies at -68 + 24
    // = -44.
    Button& button = pictureButton(engine, name, parent, position, size, uiArt("button_primary.png"), text, 24);
    auto* caption = button.sceneObject().child(0)->getComponent<RectTransform>();
    caption->anchoredPosition = {14, 2};
    caption->sizeDelta = {size.x - 50, size.y - 8};
    picture(engine, "CostIcon", button.sceneObject(), {-size.x / 2 + 24, 2}, {32, 32},
            std::string(kPriceIcons) + currencyIcon);
    if (price) *price = button.sceneObject().child(0)->getComponent<Text>();
    return button;
}

SceneObject& card(Engine& engine, const std::string& name, SceneObject& parent, Vec2 position, Vec2 size,
                  const char* background = "card.png") {
    SceneObject& c = element(engine, name, parent, position, size);
    c.addComponent<Image>().spritePath = std::string(kShopArt) + background;
    return c;
}

// A price panel: the price with its currency, a note that sales open soon, and a close button.
SceneObject& pricePanel(Engine& engine, SceneObject& parent, const std::string& name, const char* currencyIcon,
                        const std::string& closeName, Text** price, Button** close) {
    // Unlike in priceButton, price and close are written without a null test, so both must point
    // to real variables. The price starts empty and is reached later through the pointer the
    // caller stores.
    SceneObject& panel = modal(engine, name, parent, "商品資訊", {440, 420});
    SceneObject& frame = *panel.findChild("Frame");
    picture(engine, "CurrencyIcon", frame, {-70, 60}, {56, 56}, std::string(kPriceIcons) + currencyIcon);
    *price = &label(engine, "Price", frame, {30, 60}, {160, 60}, "", 40);
    label(engine, "Note", frame, {0, -30}, {360, 80}, "此商品即將開賣，\n敬請期待！", 26);
    *close = &pictureButton(engine, closeName, frame, {0, -130}, {200, 76}, uiArt("button_secondary.png"), "關閉");
    return panel;
}

// A shortfall panel: what is missing, a close button and a button to the ad on the first page.
SceneObject& errorPanel(Engine& engine, SceneObject& parent, const std::string& name, const std::string& text,
                        const std::string& closeName, const std::string& goName, Button** close, Button** go) {
    // Both buttons come back unbound; the caller connects them to the store methods that fit the
    // currency.
    SceneObject& panel = modal(engine, name, parent, "餘額不足", {440, 400});
    SceneObject& frame = *panel.findChild("Frame");
    label(engine, "Message", frame, {0, 30}, {360, 80}, text, 28);
    *close = &pictureButton(engine, closeName, frame, {-100, -110}, {170, 72}, uiArt("button_secondary.png"), "關閉");
    *go = &pictureButton(engine, goName, frame, {100, -110}, {170, 72}, uiArt("button_primary.png"), "前往");
    return panel;
}

// The store plays its own click: its buttons stay silent themselves.
void bind(Button& button, DailyStore& store, void (DailyStore::*method)()) {
    button.clickSound.clear();
    button.onClick.AddListener(store, method);
}

// Turns a method that takes a number into a click listener by copying the method pointer and n
// into the lambda. The numbers passed in this scene count from 1 for pages, slots and goods, while
// the store's price and page arrays count from 0.
void bindIndexed(Button& button, DailyStore& store, void (DailyStore::*method)(int), int n) {
    button.clickSound.clear();
    button.onClick.AddListener(store, [method, n](DailyStore& s) { (s.*method)(n); });
}

// The first page: the crystal offer, the five drawn items and the rewarded ad.
void offersPage(Engine& engine, SceneObject& page, DailyStore& store, Button*& watchAd) {
    ScrollRect* scroll = nullptr;
    SceneObject& content = scrollGrid(engine, "StoreOffers", page, {-8, 0}, {500, kPageSize.y}, 1, {500, 0}, {0, 0},
                                      &scroll);
    // Left on, the grid would place the cards itself and override the positions below. The height
    // is then set by hand too: the ad card, centred at -662 and 130 high, ends at 727, so 740
    // leaves 13 below it.
    content.getComponent<CardGrid>()->setEnabled(false);  // placed by hand below
    content.getComponent<RectTransform>()->sizeDelta.y = kOffersHeight;

    SceneObject& crystal = card(engine, "StoreCrystalOffer", content, {0, -85}, {490, 150}, "card_gem.png");
    auto& crystalRect = *crystal.getComponent<RectTransform>();
    // Anchored to the top centre of the content, so y counts down from its top edge: -85 with a
    // height of 150 covers 10 to 160. The slots and the ad card do the same.
    crystalRect.anchorMin = crystalRect.anchorMax = {0.5f, 1};
    picture(engine, "CrystalPicture", crystal, {-170, 4}, {110, 110}, "Resources/獎勵卡/水晶");
    label(engine, "CrystalTitle", crystal, {-30, 34}, {170, 40}, "今日水晶", 26);
    store.yback_text = &label(engine, "CrystalAmount", crystal, {-30, -16}, {170, 56}, "000", 44, {0.2f, 0.35f, 0.7f, 1});
    Button& crystalButton = pictureButton(engine, "StoreCrystalButton", crystal, {150, 0}, {150, 64},
                                          uiArt("button_primary.png"), "預約", 26);
    // Index 0 belongs to the crystal offer; the drawn items follow from 1, which is also the
    // number their buttons pass to buy.
    store.buttons[0] = &crystalButton;
    bind(crystalButton, store, &DailyStore::buyCrystal);

    for (int i = 0; i < DailyStore::kSlots; ++i) {
        // Three slots go in the first row and two in the second, each row centred. Slots 0 to 2
        // land at x -164, 0 and 164, slots 3 and 4 at -82 and 82; the float rowWidth keeps the
        // half step of 0.5. The row centres are -270 and -480, so the second row ends at 580,
        // above the ad card's top at 597.
        const int row = i / 3;
        const int column = i % 3;
        const float rowWidth = row == 0 ? 3 : 2;
        const float x = (column - (rowWidth - 1) / 2) * 164;
        SceneObject& slot = card(engine, "StoreSlot" + std::to_string(i + 1), content, {x, -270 - row * 210.0f},
                                 {156, 200});
        auto& rect = *slot.getComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.5f, 1};
        Image& itemPicture = picture(engine, "Item", slot, {0, 28}, {104, 104}, "");
        // The store gets the picture's scene object here, not its Image component.
        store.yback[i] = &itemPicture.sceneObject();
        Text* price = nullptr;
        Button& buy = priceButton(engine, "StoreSlot" + std::to_string(i + 1) + "Button", slot, {0, -60}, {136, 54},
                                  "gem.png", "", &price);
        store.Price[i] = price;
        store.buttons[i + 1] = &buy;
        bindIndexed(buy, store, &DailyStore::buy, i + 1);
    }

    SceneObject& ad = card(engine, "StoreAdCard", content, {0, -662}, {490, 130}, "card_sale.png");
    auto& adRect = *ad.getComponent<RectTransform>();
    adRect.anchorMin = adRect.anchorMax = {0.5f, 1};
    picture(engine, "AdIcon", ad, {-190, 2}, {76, 76}, std::string(kPriceIcons) + "gem.png");
    label(engine, "AdText", ad, {-40, 2}, {220, 80}, "看廣告\n領 100 水晶", 26);
    watchAd = &pictureButton(engine, "WatchAdButton", ad, {150, 0}, {150, 64}, uiArt("button_primary.png"), "看廣告", 26);

    // The page's scroll bar, on the right edge.
    SceneObject& bar = element(engine, "StoreOffersScrollbar", page, {252, 0}, {10, kPageSize.y - 20});
    bar.addComponent<Image>().color = {0.85f, 0.78f, 0.7f, 0.6f};
    auto& scrollbar = bar.addComponent<Scrollbar>();
    SceneObject& handle = filling(engine, "Handle", bar);
    handle.addComponent<Image>().color = {0.7f, 0.55f, 0.45f, 0.9f};
    scrollbar.handleRect = handle.getComponent<RectTransform>();
    scroll->verticalScrollbar = &scrollbar;
    store.page1slider = &scrollbar;
}

// The second page: nine goods, each priced in cookies and in gems.
void pinkPage(Engine& engine, SceneObject& page, DailyStore& store, const std::vector<GiftModel*>& list) {
    // Fills three rows of three from the front of the list; i = 5, for instance, is column 2 of
    // row 1, at x 168 and y 0.
    for (int i = 0; i < 9; ++i) {
        const int n = i + 1;
        const float x = (i % 3 - 1) * 168.0f;
        const float y = 232 - (i / 3) * 232.0f;
        SceneObject& cell = card(engine, "PinkItem" + std::to_string(n), page, {x, y}, {160, 224});
        // A card is built even when the list is too short: it has no gift picture and costs 100
        // times its number, so card 4 shows 400 cookies.
        const GiftModel* gift = i < static_cast<int>(list.size()) ? list[i] : nullptr;
        picture(engine, "Item", cell, {0, 54}, {92, 92}, gift ? giftPicture(gift->name) : "");
        Text* cookies = nullptr;
        Text* gems = nullptr;
        const int cookiePrice = gift ? gift->cost : 100 * n;
        Button& byCookies = priceButton(engine, "Pink" + std::to_string(n) + "SButton", cell, {0, -26}, {140, 50},
                                        "cookie.png", std::to_string(cookiePrice), &cookies);
        // Integer division rounds down, and the minimum of 1 keeps cheap goods from showing a
        // price of 0: 100 cookies give 3 gems, 20 give 1.
        Button& byGems = priceButton(engine, "Pink" + std::to_string(n) + "DButton", cell, {0, -82}, {140, 50},
                                     "gem.png", std::to_string(std::max(1, cookiePrice / 30)), &gems);
        store.PinkScore[i] = cookies;
        store.PinkDaimond[i] = gems;
        bindIndexed(byCookies, store, &DailyStore::PinkS, n);
        bindIndexed(byGems, store, &DailyStore::PinkD, n);
    }
}

// The third page: three goods priced in gems, and the banner's buttons.
void purplePage(Engine& engine, SceneObject& page, DailyStore& store, const std::vector<GiftModel*>& list,
                banner& bannerAd) {
    for (int i = 0; i < 3; ++i) {
        const int n = i + 1;
        SceneObject& cell = card(engine, "PurpleItem" + std::to_string(n), page, {(i - 1) * 168.0f, 232}, {160, 224},
                                 "card_gem.png");
        // Takes the last three gifts. The size is cast to int before the subtraction, so a short
        // list gives a negative index and not a huge unsigned one. Ten gifts lead to 7, 8 and 9;
        // with two, the first card gets -1 and falls back to a price of 100.
        const int index = static_cast<int>(list.size()) - 3 + i;
        const GiftModel* gift = index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
        picture(engine, "Item", cell, {0, 40}, {110, 110}, gift ? giftPicture(gift->name) : "");
        Text* price = nullptr;
        Button& buy = priceButton(engine, "Purple" + std::to_string(n) + "Button", cell, {0, -70}, {140, 56},
                                  "gem.png", std::to_string(gift ? gift->cost * 5 : 100 * n), &price);
        store.PurpleScore[i] = price;
        bindIndexed(buy, store, &DailyStore::Purple, n);
    }

    label(engine, "BannerTitle", page, {0, 50}, {480, 44}, "橫幅廣告", 28);
    const struct {
        const char* name;
        const char* caption;
        float x;
    } buttons[] = {{"LoadBannerButton", "載入", -160}, {"ShowBannerButton", "顯示", 0}, {"HideBannerButton", "隱藏", 160}};
    Button* made[3] = {};
    for (int i = 0; i < 3; ++i) {
        made[i] = &pictureButton(engine, buttons[i].name, page, {buttons[i].x, -10}, {150, 64},
                                 uiArt("button_secondary.png"), buttons[i].caption, 26);
    }
    // The order follows the table above: load, show, hide. No click listener is bound here; the
    // banner component receives the buttons as pointers.
    bannerAd._loadBannerButton = made[0];
    bannerAd._showBannerButton = made[1];
    bannerAd._hideBannerButton = made[2];
}

}  // namespace

void buildGemStoreScene(Engine& engine) {
    auto& root = engine.createObject("GemStore");
    root.addComponent<GameFlowSystem::BottomNavigator>();
    root.addComponent<Canvas>();

    SceneObject& screen = filling(engine, "StoreScreen", root);
    screen.addComponent<Image>().color = kCream;
    topBar(engine, screen, "寶石商城", kBackButton);

    auto& store = screen.addComponent<DailyStore>();
    auto& sound = screen.addComponent<AudioSource>();
    sound.outputAudioMixerGroup = "sfx";
    store.audioSource = &sound;
    store.Click = AudioClip::Load(kClickSound);
    screen.addComponent<ShopOperate>();

    const auto list = goods();
    // Stops at the shorter of the store's array and the list; entries beyond the list are left
    // untouched.
    for (int k = 0; k < DailyStore::kItems; ++k) {
        if (k < static_cast<int>(list.size())) store.Items[k] = sprite(giftPicture(list[k]->name));
    }
    if (CatDataManager::IsInitialized()) {
        const auto& cats = CatDataManager::Instance().CatDatabase();
        for (int k = 0; k < DailyStore::kCatItems && k < static_cast<int>(cats.size()); ++k) {
            store.CatItem[k] = sprite("Assets/Resources_moved/頭貼/" + cats[k]->name + ".png");
        }
    }

    // The advertisements: the service start, the rewarded unit, an interstitial and the banner.
    SceneObject& adsObject = engine.createObject("Ads", &root);
    auto& rewarded = adsObject.addComponent<AdsReward>();
    adsObject.addComponent<asd>();
    auto& bannerAd = adsObject.addComponent<banner>();

    SceneObject& tabRow = element(engine, "StoreTabs", screen, {0, 318}, {520, 72});
    const std::array<const char*, 3> tabNames{"StorePage1Button", "StorePage2Button", "StorePage3Button"};
    const std::array<const char*, 3> tabCaptions{"今日精選", "餅乾價目", "水晶價目"};
    std::array<Button*, 3> tabs{};
    // The pages start as empty objects in the store's page array; the page builders below fill
    // them, so this loop has to come first.
    for (int i = 0; i < 3; ++i) {
        tabs[i] = &tabButton(engine, tabNames[i], tabRow, {(i - 1) * 170.0f, 0}, {160, 66}, tabCaptions[i]);
        store.page[i] = &element(engine, "StorePage" + std::to_string(i + 1), screen, kPagePosition, kPageSize);
    }
    // The chosen tab is the one that cannot be pressed.
    std::array<Ref<Button>, 3> tabRefs{tabs[0], tabs[1], tabs[2]};
    // A second loop, because the listeners copy an array that needs all three buttons. Each tab
    // gets two listeners: one passes the page number to the store, the other updates the tabs.
    // Pressing the middle one means i = 1, so tabs 0 and 2 can be pressed and tab 1 cannot.
    for (int i = 0; i < 3; ++i) {
        bindIndexed(*tabs[i], store, &DailyStore::showPage, i + 1);
        tabs[i]->onClick.AddListener([tabRefs, i] {
            for (int j = 0; j < 3; ++j) {
                if (tabRefs[j]) tabRefs[j]->interactable = j != i;
            }
        });
    }
    // The starting state is set by hand, since no press has run the listeners yet.
    tabs[0]->interactable = false;
    store.page[1]->SetActive(false);
    store.page[2]->SetActive(false);

    Button* watchAd = nullptr;
    offersPage(engine, *store.page[0], store, watchAd);
    pinkPage(engine, *store.page[1], store, list);
    purplePage(engine, *store.page[2], store, list, bannerAd);
    rewarded._showAdButton = watchAd;

    // These variables are reused: a later panel overwrites what an earlier one returned, so the
    // price has to be stored and the buttons bound before the next panel is made. A bind moved
    // past the following call would attach to the wrong panel's button.
    Button* close = nullptr;
    Button* go = nullptr;
    Text* price = nullptr;
    store.daimondpanel = &pricePanel(engine, root, "DaimondPanel", "gem.png", "CloseDaimondBuyButton", &price, &close);
    store.DaimondText = price;
    bind(*close, store, &DailyStore::CloseDaimondBuy);
    store.daimondpanel2 =
        &pricePanel(engine, root, "DaimondPanel2", "gem.png", "CloseDaimondBuy2Button", &price, &close);
    store.daimondtext2 = price;
    bind(*close, store, &DailyStore::CloseDaimondBuy2);
    store.cookiespanel =
        &pricePanel(engine, root, "CookiesPanel", "cookie.png", "CloseCookiesBuyButton", &price, &close);
    store.CookiesText = price;
    bind(*close, store, &DailyStore::CloseCookiesBuy);
    store.daimonderror = &errorPanel(engine, root, "DaimondErrorPanel", "水晶不夠了，\n看個廣告領水晶吧！",
                                     "DiamondErrorCloseButton", "DaimondErrorGoButton", &close, &go);
    bind(*close, store, &DailyStore::diamondErrorClose);
    bind(*go, store, &DailyStore::daimonderrorGo);
    store.cookieserror = &errorPanel(engine, root, "CookiesErrorPanel", "餅乾不夠了，\n回家陪喵喵玩吧！",
                                     "CookiesErrorCloseButton", "CookiesErrorGoButton", &close, &go);
    bind(*close, store, &DailyStore::cookiesErrorClose);
    bind(*go, store, &DailyStore::CookieserrorGo);

    // Left active when the build ends; the store receives the pointer it needs to hide it.
    SceneObject& loading = filling(engine, "StoreLoading", root);
    loading.addComponent<Image>().color = {0.99f, 0.95f, 0.88f, 0.9f};
    label(engine, "LoadingText", loading, {0, 0}, {300, 60}, "商品準備中…", 30);
    store.Loading = &loading;

    // AdsReward is given the panel's scene object, not the controller component.
    RewardController& rewards = buildRewardPanel(engine);
    rewarded.rewardControl = &rewards.sceneObject();
    buildHouseAdOverlay(engine);

    // Starts the service, which then has the rewarded ad on this object loaded.
    adsObject.addComponent<ADs>();
}

}  // namespace Vellum::Scenes
