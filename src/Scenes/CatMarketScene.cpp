#include "Scenes/CatMarketScene.hpp"

#include "Cats/CatStage.hpp"
#include "Cats/GiftDisplay.hpp"
#include "Collection/CatDataInfoController.hpp"
#include "GameFlowSystem/BottomNavigator.hpp"
#include "Framework/LocalizedText.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/CatCarePanels.hpp"
#include "Scenes/RewardPanel.hpp"
#include "Scenes/ShopWidgets.hpp"
#include "Scenes/Widgets.hpp"
#include "Shop/ShopCanvasCtrl.hpp"
#include "Shop/ShopViewController.hpp"
#include "Summon/RewardController.hpp"

#include <string>

namespace Vellum::Scenes {

using namespace Platform;
using namespace Widgets;
using ShopUi::kPriceIcons;
using ShopUi::kShopArt;

namespace {

constexpr Vec2 kCardSize{250, 132};
constexpr Vec2 kCardGap{12, 8};
// The lists fill the screen between the tab row and the strip along the bottom that holds
// the way home; the gift box tab (the cat on its stage) takes the screen down to the bottom.
constexpr float kPageTop = 215;
constexpr float kFooterHeight = 118;
constexpr Vec2 kPageSize{520, 960 - kPageTop - kFooterHeight};
constexpr Vec2 kGiftBoxPageSize{520, 740};
constexpr Vec2 kTabSize{124, 66};  // four tabs across the page

// A text of a card at a point of it (the card's parts are found by their position).
Text& cardText(SceneObject& card, const char* name, Vec2 anchor, Vec2 offset, Vec2 size, int fontSize) {
    Text& text = lineLabel(card, name, std::string(), TextStyle::Body);
    text.fontSize = fontSize;
    pin(text.sceneObject(), anchor, offset).getComponent<RectTransform>()->sizeDelta = size;
    return text;
}

// One card layout for all three lists; the controller finds its parts by position:
// 0 the name, 1 the icon, 2 a decoration, 3 the buy button (0 its price, 1 its cost icon).
// Icon on the left, name and button on the right, the sale badge on the top left corner.
SceneObject& cardTemplate(const std::string& name, SceneObject& parent, const std::string& background,
                          const std::string& defaultIcon, bool saleBadge) {
    SceneObject& card = element(parent, name, kCardSize);
    card.addComponent<Image>().spritePath = std::string(kShopArt) + background;
    // The name over the button, clear of the icon.
    cardText(card, "Name", Anchor::TopRight, {-8, -14}, {128, 40}, 25);
    pin(picture(card, "Icon", defaultIcon, {96, 96}).sceneObject(), Anchor::Left, {9, 4});
    if (saleBadge) {
        Image& badge = picture(card, "SaleBadge", std::string(kShopArt) + "sale_badge.png", {66, 40});
        pin(badge.sceneObject(), Anchor::TopLeft, {2, -4});
        // The discount in the player's language over the ribbon's art.
        auto& discount = filling(badge.sceneObject(), "SaleBadgeText", {4, 12, 6, 8}).addComponent<Text>();
        SetText(discount, "Shop.SaleBadge");
        discount.fontSize = 18;
        discount.color = theme(card).white;
        discount.wrap = false;
        discount.fit = TextFit::Shrink;
        discount.minFontSize = 10;
        discount.raycastTarget = false;
    } else {
        element(card, "Decoration", {0, 0});
    }
    Button& buy = ShopUi::priceButton(card, "BuyButton", {150, 56}, defaultIcon, std::string());
    pin(buy.sceneObject(), Anchor::BottomRight, {-8, 10});
    buy.interactable = false;
    card.SetActive(false);
    return card;
}

// A page under the tabs; `list` (when named) is a scroll view of cards filling what the page leaves.
SceneObject& page(SceneObject& screen, const std::string& name) {
    SceneObject& page = pinned(screen, name, Anchor::Top, {0, -kPageTop}, kPageSize);
    stack(page, Axis::Vertical, 6, {0, 0, 3, 0});
    return page;
}

SceneObject& cardList(SceneObject& page, const std::string& name) {
    return scrollCells(page, name, name + "Content", 2, kCardSize, kCardGap, {0, 0, 8, 8});
}

// The buy panel: the gift, the amount, the total, and confirm or cancel.
SceneObject& buyPanel(SceneObject& parent, ShopViewController& shop) {
    Modal panel = modal(parent, "BuyPanel", Key("Shop.BuyGifts"), {460, 640});
    shop.shopIcon = &picture(panel.body, "BuyGiftIcon", std::string(), {150, 150});
    shop.shopName = &lineLabel(panel.body, "BuyGiftName", std::string(), TextStyle::Title);
    shop.shopName->fontSize = 32;

    SceneObject& amount = row(panel.body, "BuyAmountRow", 20);
    Button& minus = iconButton(amount, "BuyMinusButton", "button_minus.png", {80, 80});
    SceneObject& amountBox = element(amount, "BuyAmount", {130, 66});
    fixedSize(amountBox, {130, 66});
    panelBacking(amountBox, theme(parent).white);
    stack(amountBox, Axis::Vertical, 0, {}, TextAnchor::MiddleCenter);
    shop.buyNun = &lineLabel(amountBox, "BuyAmountText", std::string("1"), TextStyle::Title);
    shop.buyNun->fontSize = 36;
    Button& plus = iconButton(amount, "BuyPlusButton", "button_plus.png", {80, 80});

    SceneObject& totalRow = row(panel.body, "BuyTotalRow", 16);
    lineLabel(totalRow, "BuyTotalLabel", Key("Shop.Total"), TextStyle::Heading);
    SceneObject& totalBox = element(totalRow, "BuyTotal", {250, 58});
    fixedSize(totalBox, {250, 58});
    panelBacking(totalBox, {0.13f, 0.09f, 0.1f, 1});
    stack(totalBox, Axis::Horizontal, 8, {8, 14, 0, 0}, TextAnchor::MiddleLeft).stretchAcross = false;
    shop.costTyprIcon = &picture(totalBox, "BuyCostIcon", std::string(), {42, 42});
    auto& total = lineLabel(totalBox, "BuyTotalText", std::string("0"), TextStyle::Title, theme(parent).white);
    total.fontSize = 32;
    total.alignment = TextAnchor::MiddleRight;
    flexible(preferSize(total.sceneObject(), {0, 52}).sceneObject(), 1, 0);
    shop.total_amount = &total;

    spacer(panel.body);
    SceneObject& buttons = dialogButtons(panel);
    Button& cancel = button(buttons, "BuyCancelButton", Key("Common.Cancel"), ButtonArt::Secondary, {190, 80});
    Button& confirm = button(buttons, ShopViewController::kConfirmationButton, Key("Common.ConfirmPurchase"),
                             ButtonArt::Primary, {190, 80});
    confirm.sceneObject().getComponent<Image>()->spritePath = std::string(kPriceIcons) + "購買.png";
    shop.buy_button = &confirm;
    shop.BuyConfirmPanel = &panel.root;

    minus.onClick.AddListener(shop, &ShopViewController::MinusBuyCount);
    plus.onClick.AddListener(shop, &ShopViewController::PlusBuyCount);
    confirm.onClick.AddListener(shop, &ShopViewController::BuyItem);
    Ref<SceneObject> panelRef(&panel.root);
    cancel.onClick.AddListener([panelRef] {
        if (panelRef) panelRef->SetActive(false);
    });
    return panel.root;
}

}  // namespace

void buildCatMarketScene(Engine& engine) {
    // The world behind the screen: the cream backdrop, and the cat on the gift-box tab.
    SceneObject& cameraObject = engine.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.addComponent<Camera>();
    camera.orthographicSize = 5;

    auto& root = engine.createObject("CatMarket");
    root.addComponent<GameFlowSystem::BottomNavigator>();
    root.addComponent<Canvas>();
    camera.backgroundColor = theme(root).cream;

    SceneObject& screen = filling(root, "ShopScreen");
    // The market's way home is at the bottom left, where the market lesson tells the player to
    // look for it ("點擊左下角回去草原").
    Button& back = ShopUi::topBar(screen, Key("Shop.Title"), "BackToMain");
    SceneObject& footer = pinned(screen, "ShopFooter", Anchor::Bottom, {0, 0}, {540, kFooterHeight});
    panelBacking(footer, theme(screen).bar);
    pin(back.sceneObject(), Anchor::BottomLeft, {54, (kFooterHeight - 80) / 2});

    auto& tabs = screen.addComponent<ShopCanvasCtrl>();
    SceneObject& tabRow = pinned(screen, "ShopTabs", Anchor::Top, {0, -126}, {520, 72});
    stack(tabRow, Axis::Horizontal, 6, {}, TextAnchor::MiddleCenter).stretchAcross = false;
    tabs.Shop1Button = &ShopUi::tabButton(tabRow, "ShopTabDaily", Key("Shop.DailyTab"), kTabSize);
    tabs.Shop2Button = &ShopUi::tabButton(tabRow, "ShopTabCookie", Key("Shop.CookieTab"), kTabSize);
    tabs.Shop3Button = &ShopUi::tabButton(tabRow, "ShopTabGem", Key("Shop.GemTab"), kTabSize);
    tabs.Shop4Button = &ShopUi::tabButton(tabRow, "ShopTabGiftBox", Key("Home.GiftBox"), kTabSize);
    tabs.Shop1Button->onClick.AddListener(tabs, &ShopCanvasCtrl::ShopOpen1);
    tabs.Shop2Button->onClick.AddListener(tabs, &ShopCanvasCtrl::ShopOpen2);
    tabs.Shop3Button->onClick.AddListener(tabs, &ShopCanvasCtrl::ShopOpen3);
    tabs.Shop4Button->onClick.AddListener(tabs, &ShopCanvasCtrl::ShopOpen4);

    auto& shop = screen.addComponent<ShopViewController>();

    SceneObject& daily = page(screen, "DailyPage");
    lineLabel(daily, "DailyHeader", Key("Shop.DailyHeader"), TextStyle::Heading, Color{0.75f, 0.2f, 0.16f, 1});
    SceneObject& dailyList = cardList(daily, "DailyList");
    SceneObject& cookiePage = page(screen, "CookiePage");
    SceneObject& cookieList = cardList(cookiePage, "CookieList");
    SceneObject& gemPage = page(screen, "GemPage");
    SceneObject& gemList = cardList(gemPage, "GemList");
    SceneObject& giftBoxPage = pinned(screen, "GiftBoxPage", Anchor::Top, {0, -kPageTop}, kGiftBoxPageSize);
    // The cat stands on this tab to receive the gift box, below the gift panel.
    auto& stage = element(giftBoxPage, "GiftBoxCatStage", {0, 0}).addComponent<CatStage>();
    stage.catPosition.y = -3.4f;
    tabs.Shop1 = &daily;
    tabs.Shop2 = &cookiePage;
    tabs.Shop3 = &gemPage;
    tabs.Shop4 = &giftBoxPage;

    SceneObject& templates = engine.createObject("CardTemplates", &root);
    const std::string cookieIcon = std::string(kPriceIcons) + "cookie.png";
    const std::string gemIcon = std::string(kPriceIcons) + "gem.png";
    shop.DailyItemTemplate = &cardTemplate("DailyItemTemplate", templates, "card_sale.png", gemIcon, true);
    shop.GiftItemTemplate = &cardTemplate("GiftItemTemplate", templates, "card.png", cookieIcon, false);
    shop.gemItemTemplate = &cardTemplate("GemItemTemplate", templates, "card_gem.png", gemIcon, false);
    shop.DailyShopView = &dailyList;
    shop.GiftShopView = &cookieList;
    shop.gemItemView = &gemList;

    buyPanel(root, shop);

    RewardController& rewards = buildRewardPanel(engine);
    // The gift box tab: the gift panel, open while the tab shows, and the levels a box brings.
    // Laid out as over the home screen, shifted below the tabs.
    // (The page's centre is 105 below the screen's; the panel sits 100 further down.)
    SceneObject& careView = pinned(giftBoxPage, "GiftBoxCare", Anchor::Centre, {0, 5}, {540, 960});
    GiftDisplay& giftPanel = buildGiftPanel(engine, careView, &rewards.sceneObject(), nullptr);
    giftPanel.catStatController = &buildCatLevelPanel(engine, careView);
    // The box and its hint sit a little higher than at home, clear of the back button below.
    if (SceneObject* boxPlace = giftPanel.sceneObject().findChild("GiftBoxPlace")) {
        boxPlace->getComponent<RectTransform>()->anchoredPosition.y += 130;
    }
    giftPanel.sceneObject().SetActive(true);
    Ref<SceneObject> giftPanelRef(&giftPanel.sceneObject());
    tabs.Shop4Button->onClick.AddListener([giftPanelRef] {
        if (giftPanelRef) giftPanelRef->SetActive(true);  // closed on an earlier visit of the tab
    });
    // The way home on its strip, over the pages.
    back.sceneObject().setParent(nullptr, false);
    back.sceneObject().setParent(&screen, false);
    Ref<RewardController> rewardRef(&rewards);
    shop.onShortfall = [rewardRef](BalanceType currency, std::int64_t total) {
        if (!rewardRef) return;
        if (currency == BalanceType::cookie) {
            rewardRef->ShowInsufficientCookiePanel();
        } else {
            rewardRef->ShowInsufficientGemPanel(static_cast<std::int32_t>(total));
        }
    };
}

}  // namespace Vellum::Scenes
