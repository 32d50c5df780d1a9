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

std::shared_ptr<Sprite> sprite(const std::string& path) {
    auto* cache = textureCache();
    return cache ? cache->loadSprite(path).sprite : nullptr;
}

std::string giftPicture(const std::string& name) { return "Assets/Resources_moved/禮物/" + name + ".png"; }

// The ordinary gifts of the catalogue, in its order: the store's goods are drawn from them.
std::vector<GiftModel*> goods() {
    std::vector<GiftModel*> list;
    if (!GiftDataManager::IsInitialized()) return list;
    for (const auto& gift : GiftDataManager::Instance().GiftDatabase()) {
        if (gift->giftType == "N") list.push_back(gift.get());
    }
    return list;
}

// A price button: the currency's icon and the price text (returned through `price`).
Button& priceButton(SceneObject& parent, const std::string& name, Vec2 size, const char* currencyIcon,
                    const std::string& text, Text** price) {
    Button& button = ShopUi::priceButton(parent, name, size, std::string(kPriceIcons) + currencyIcon, text);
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

// A price panel: the price with its currency, a note that sales open soon, and a close button.
SceneObject& pricePanel(SceneObject& parent, const std::string& name, const char* currencyIcon,
                        const std::string& closeName, Text** price, Button** close) {
    Modal panel = modal(parent, name, Key("Shop.ItemInfo"), {440, 420});
    SceneObject& figure = row(panel.body, "PriceRow", 12);
    picture(figure, "CurrencyIcon", std::string(kPriceIcons) + currencyIcon, {56, 56});
    *price = &lineLabel(figure, "Price", std::string(), TextStyle::Title);
    (*price)->fontSize = 40;
    label(panel.body, "Note", Key("Store.SoonOnSale"), TextStyle::Heading).alignment = TextAnchor::MiddleCenter;
    spacer(panel.body);
    *close = &button(dialogButtons(panel), closeName, Key("Common.Close"), ButtonArt::Secondary, {200, 76});
    return panel.root;
}

// A shortfall panel: what is missing, a close button and a button to the ad on the first page.
SceneObject& errorPanel(SceneObject& parent, const std::string& name, const char* textKey, const std::string& closeName,
                        const std::string& goName, Button** close, Button** go) {
    Modal panel = modal(parent, name, Key("Common.NotEnoughBalance"), {440, 400});
    auto& message = label(panel.body, "Message", Key(textKey), TextStyle::Heading);
    message.alignment = TextAnchor::MiddleCenter;
    flexible(message.sceneObject(), 1, 1);
    SceneObject& buttons = dialogButtons(panel);
    *close = &button(buttons, closeName, Key("Common.Close"), ButtonArt::Secondary, {170, 72});
    *go = &button(buttons, goName, Key("Common.Go"), ButtonArt::Primary, {170, 72});
    return panel.root;
}

// The store plays its own click: its buttons stay silent themselves.
void bind(Button& button, DailyStore& store, void (DailyStore::*method)()) {
    button.clickSound.clear();
    button.onClick.AddListener(store, method);
}

void bindIndexed(Button& button, DailyStore& store, void (DailyStore::*method)(int), int n) {
    button.clickSound.clear();
    button.onClick.AddListener(store, [method, n](DailyStore& s) { (s.*method)(n); });
}

// The first page: the crystal offer, the five drawn items (three, then two) and the rewarded
// ad, in a column that scrolls, with its scroll bar on the right edge.
void offersPage(SceneObject& page, DailyStore& store, Button*& watchAd) {
    ScrollRect* scroll = nullptr;
    SceneObject& content = scrollColumn(page, "StoreOffers", "StoreOffersContent", 10, {0, 16, 10, 10}, &scroll);

    SceneObject& crystal = card(content, "StoreCrystalOffer", {490, 150}, "card_gem.png");
    stack(crystal, Axis::Horizontal, 12, {20, 16, 0, 0}, TextAnchor::MiddleLeft).stretchAcross = false;
    picture(crystal, "CrystalPicture", "Resources/獎勵卡/水晶", {110, 110});
    SceneObject& words = element(crystal, "CrystalWords", {170, 110});
    fixedSize(words, {170, 110});
    stack(words, Axis::Vertical, 2, {}, TextAnchor::MiddleCenter);
    lineLabel(words, "CrystalTitle", Key("Store.CrystalTitle"), TextStyle::Heading).fontSize = 26;
    store.yback_text = &lineLabel(words, "CrystalAmount", std::string("000"), TextStyle::Title, Color{0.2f, 0.35f, 0.7f, 1});
    store.yback_text->fontSize = 44;
    spacer(crystal);
    Button& crystalButton = button(crystal, "StoreCrystalButton", Key("Store.Reserve"), ButtonArt::Primary, {150, 64});
    store.buttons[0] = &crystalButton;
    bind(crystalButton, store, &DailyStore::buyCrystal);

    // Three to the first row, two to the second.
    SceneObject* rows[2] = {&row(content, "StoreSlotsTop", 8), &row(content, "StoreSlotsBottom", 8)};
    for (SceneObject* line : rows) preferSize(*line, {0, 200});
    for (int i = 0; i < DailyStore::kSlots; ++i) {
        SceneObject& slot = card(*rows[i < 3 ? 0 : 1], "StoreSlot" + std::to_string(i + 1), {156, 200});
        stack(slot, Axis::Vertical, 8, {10, 10, 22, 14}, TextAnchor::UpperCenter);
        Image& itemPicture = picture(slot, "Item", std::string(), {104, 104});
        store.yback[i] = &itemPicture.sceneObject();
        Text* price = nullptr;
        Button& buy = priceButton(slot, "StoreSlot" + std::to_string(i + 1) + "Button", {136, 54}, "gem.png", "", &price);
        store.Price[i] = price;
        store.buttons[i + 1] = &buy;
        bindIndexed(buy, store, &DailyStore::buy, i + 1);
    }

    SceneObject& ad = card(content, "StoreAdCard", {490, 130}, "card_sale.png");
    stack(ad, Axis::Horizontal, 12, {22, 16, 0, 0}, TextAnchor::MiddleLeft).stretchAcross = false;
    picture(ad, "AdIcon", std::string(kPriceIcons) + "gem.png", {76, 76});
    auto& adText = label(ad, "AdText", Key("Store.AdOffer"), TextStyle::Heading);
    adText.fontSize = 26;
    flexible(adText.sceneObject(), 1, 0);
    watchAd = &button(ad, "WatchAdButton", Key("Common.WatchAd"), ButtonArt::Primary, {150, 64});

    // The page's scroll bar, on the right edge.
    SceneObject& bar = pinned(page, "StoreOffersScrollbar", {1, 0.5f}, {-3, 0}, {10, kPageSize.y - 20});
    panelBacking(bar, {0.85f, 0.78f, 0.7f, 0.6f});
    auto& scrollbar = bar.addComponent<Scrollbar>();
    SceneObject& handle = filling(bar, "Handle");
    panelBacking(handle, {0.7f, 0.55f, 0.45f, 0.9f});
    scrollbar.handleRect = handle.getComponent<RectTransform>();
    scroll->verticalScrollbar = &scrollbar;
    store.page1slider = &scrollbar;
}

// The second page: nine goods, each priced in cookies and in gems, three to a row.
void pinkPage(SceneObject& page, DailyStore& store, const std::vector<GiftModel*>& list) {
    cells(page, 3, {160, 224}, {8, 8}, {0, 0, 4, 0});
    for (int i = 0; i < 9; ++i) {
        const int n = i + 1;
        SceneObject& cell = card(page, "PinkItem" + std::to_string(n), {160, 224});
        stack(cell, Axis::Vertical, 6, {10, 10, 14, 10}, TextAnchor::UpperCenter);
        const GiftModel* gift = i < static_cast<int>(list.size()) ? list[i] : nullptr;
        picture(cell, "Item", gift ? giftPicture(gift->name) : "", {92, 92});
        Text* cookies = nullptr;
        Text* gems = nullptr;
        const int cookiePrice = gift ? gift->cost : 100 * n;
        Button& byCookies = priceButton(cell, "Pink" + std::to_string(n) + "SButton", {140, 50}, "cookie.png",
                                        std::to_string(cookiePrice), &cookies);
        Button& byGems = priceButton(cell, "Pink" + std::to_string(n) + "DButton", {140, 50}, "gem.png",
                                     std::to_string(std::max(1, cookiePrice / 30)), &gems);
        store.PinkScore[i] = cookies;
        store.PinkDaimond[i] = gems;
        bindIndexed(byCookies, store, &DailyStore::PinkS, n);
        bindIndexed(byGems, store, &DailyStore::PinkD, n);
    }
}

// The third page: three goods priced in gems, and the banner's buttons.
void purplePage(SceneObject& page, DailyStore& store, const std::vector<GiftModel*>& list, banner& bannerAd) {
    stack(page, Axis::Vertical, 16, {0, 0, 4, 0});
    SceneObject& goods = row(page, "PurpleItems", 8);
    preferSize(goods, {0, 224});
    for (int i = 0; i < 3; ++i) {
        const int n = i + 1;
        SceneObject& cell = card(goods, "PurpleItem" + std::to_string(n), {160, 224}, "card_gem.png");
        stack(cell, Axis::Vertical, 10, {10, 10, 18, 10}, TextAnchor::UpperCenter);
        const int index = static_cast<int>(list.size()) - 3 + i;
        const GiftModel* gift = index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
        picture(cell, "Item", gift ? giftPicture(gift->name) : "", {110, 110});
        Text* price = nullptr;
        Button& buy = priceButton(cell, "Purple" + std::to_string(n) + "Button", {140, 56}, "gem.png",
                                  std::to_string(gift ? gift->cost * 5 : 100 * n), &price);
        store.PurpleScore[i] = price;
        bindIndexed(buy, store, &DailyStore::Purple, n);
    }

    lineLabel(page, "BannerTitle", Key("Store.Banner"), TextStyle::Heading);
    SceneObject& controls = row(page, "BannerButtons", 10);
    const struct {
        const char* name;
        const char* captionKey;
    } buttons[] = {{"LoadBannerButton", "Store.Load"}, {"ShowBannerButton", "Common.Show"}, {"HideBannerButton", "Common.Hide"}};
    Button* made[3] = {};
    for (int i = 0; i < 3; ++i) {
        made[i] = &button(controls, buttons[i].name, Key(buttons[i].captionKey), ButtonArt::Secondary, {150, 64});
    }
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

    auto& store = screen.addComponent<DailyStore>();
    auto& sound = screen.addComponent<AudioSource>();
    sound.outputAudioMixerGroup = "sfx";
    store.audioSource = &sound;
    store.Click = AudioClip::Load(kClickSound);
    screen.addComponent<ShopOperate>();

    const auto list = goods();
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

    SceneObject& tabRow = pinned(screen, "StoreTabs", {0.5f, 1}, {0, -126}, {520, 72});
    stack(tabRow, Axis::Horizontal, 10, {}, TextAnchor::MiddleCenter).stretchAcross = false;
    const std::array<const char*, 3> tabNames{"StorePage1Button", "StorePage2Button", "StorePage3Button"};
    const std::array<const char*, 3> tabCaptions{"Shop.TodaysPicks", "Store.CookiePrices", "Store.GemPrices"};
    std::array<Button*, 3> tabs{};
    for (int i = 0; i < 3; ++i) {
        tabs[i] = &ShopUi::tabButton(tabRow, tabNames[i], Key(tabCaptions[i]), {160, 66});
        store.page[i] = &pinned(screen, "StorePage" + std::to_string(i + 1), {0.5f, 1}, {0, -kPageTop}, kPageSize);
    }
    // The chosen tab is the one that cannot be pressed.
    std::array<Ref<Button>, 3> tabRefs{tabs[0], tabs[1], tabs[2]};
    for (int i = 0; i < 3; ++i) {
        bindIndexed(*tabs[i], store, &DailyStore::showPage, i + 1);
        tabs[i]->onClick.AddListener([tabRefs, i] {
            for (int j = 0; j < 3; ++j) {
                if (tabRefs[j]) tabRefs[j]->interactable = j != i;
            }
        });
    }
    tabs[0]->interactable = false;
    store.page[1]->SetActive(false);
    store.page[2]->SetActive(false);

    Button* watchAd = nullptr;
    offersPage(*store.page[0], store, watchAd);
    pinkPage(*store.page[1], store, list);
    purplePage(*store.page[2], store, list, bannerAd);
    rewarded._showAdButton = watchAd;

    Button* close = nullptr;
    Button* go = nullptr;
    Text* price = nullptr;
    store.daimondpanel = &pricePanel(root, "DaimondPanel", "gem.png", "CloseDaimondBuyButton", &price, &close);
    store.DaimondText = price;
    bind(*close, store, &DailyStore::CloseDaimondBuy);
    store.daimondpanel2 =
        &pricePanel(root, "DaimondPanel2", "gem.png", "CloseDaimondBuy2Button", &price, &close);
    store.daimondtext2 = price;
    bind(*close, store, &DailyStore::CloseDaimondBuy2);
    store.cookiespanel =
        &pricePanel(root, "CookiesPanel", "cookie.png", "CloseCookiesBuyButton", &price, &close);
    store.CookiesText = price;
    bind(*close, store, &DailyStore::CloseCookiesBuy);
    store.daimonderror = &errorPanel(root, "DaimondErrorPanel", "Store.NoGems",
                                     "DiamondErrorCloseButton", "DaimondErrorGoButton", &close, &go);
    bind(*close, store, &DailyStore::diamondErrorClose);
    bind(*go, store, &DailyStore::daimonderrorGo);
    store.cookieserror = &errorPanel(root, "CookiesErrorPanel", "Store.NoCookies",
                                     "CookiesErrorCloseButton", "CookiesErrorGoButton", &close, &go);
    bind(*close, store, &DailyStore::cookiesErrorClose);
    bind(*go, store, &DailyStore::CookieserrorGo);

    SceneObject& loading = filling(root, "StoreLoading");
    panelBacking(loading, {0.99f, 0.95f, 0.88f, 0.9f});
    stack(loading, Axis::Vertical, 0, {}, TextAnchor::MiddleCenter);
    lineLabel(loading, "LoadingText", Key("Store.Preparing"), TextStyle::Heading).fontSize = 30;
    store.Loading = &loading;

    RewardController& rewards = buildRewardPanel(engine);
    rewarded.rewardControl = &rewards.sceneObject();
    buildHouseAdOverlay(engine);

    // Starts the service, which then has the rewarded ad on this object loaded.
    adsObject.addComponent<ADs>();
}

}  // namespace Vellum::Scenes
