#include "Scenes/CatMarketScene.hpp"

#include "Cats/CatStage.hpp"
#include "Cats/GiftDisplay.hpp"
#include "Collection/CatDataInfoController.hpp"
#include "GameFlowSystem/BottomNavigator.hpp"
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
#include "Shop/ShopCanvasCtrl.hpp"
#include "Shop/ShopViewController.hpp"
#include "Summon/RewardController.hpp"

#include <string>

namespace Vellum::Scenes {

using namespace Platform;
using namespace ShopUi;

namespace {

constexpr Vec2 kCardSize{250, 132};
constexpr Vec2 kCardGap{12, 8};
// The pages fill the screen below the top bar and the tab row.
constexpr Vec2 kPagePosition{0, -105};
constexpr Vec2 kPageSize{520, 740};

// One card layout for all three lists; the controller finds its parts by position:
// 0 the name, 1 the icon, 2 a decoration, 3 the buy button (0 its price, 1 its cost icon).
SceneObject& cardTemplate(Engine& engine, const std::string& name, SceneObject& parent, const std::string& background,
                          const std::string& defaultIcon, bool saleBadge) {
    SceneObject& card = element(engine, name, parent, {0, 0}, kCardSize);
    card.addComponent<Image>().spritePath = std::string(kShopArt) + background;
    label(engine, "Name", card, {42, 32}, {156, 40}, "", 25);
    picture(engine, "Icon", card, {-68, 4}, {96, 96}, defaultIcon);
    if (saleBadge) {
        picture(engine, "SaleBadge", card, {-90, 42}, {66, 40}, std::string(kShopArt) + "sale_badge.png");
    } else {
        element(engine, "Decoration", card, {0, 0}, {0, 0});
    }
    Button& buy = pictureButton(engine, "BuyButton", card, {42, -28}, {150, 56}, uiArt("button_primary.png"), "", 26);
    auto* price = buy.sceneObject().child(0)->getComponent<RectTransform>();
    price->anchoredPosition = {16, 2};
    price->sizeDelta = {100, 44};
    picture(engine, "CostIcon", buy.sceneObject(), {-46, 2}, {38, 38}, defaultIcon);
    buy.interactable = false;
    card.SetActive(false);
    return card;
}

SceneObject& page(Engine& engine, const std::string& name, SceneObject& parent) {
    return element(engine, name, parent, kPagePosition, kPageSize);
}

// The buy panel: the gift, the amount, the total, and confirm or cancel.
SceneObject& buyPanel(Engine& engine, SceneObject& parent, ShopViewController& shop) {
    SceneObject& panel = modal(engine, "BuyPanel", parent, "購買禮物", {460, 640});
    SceneObject& frame = *panel.findChild("Frame");
    shop.shopIcon = &picture(engine, "BuyGiftIcon", frame, {0, 150}, {150, 150}, "");
    shop.shopName = &label(engine, "BuyGiftName", frame, {0, 52}, {360, 48}, "", 32);

    Button& minus = pictureButton(engine, "BuyMinusButton", frame, {-130, -30}, {80, 80}, uiArt("button_minus.png"), "");
    SceneObject& amountBox = element(engine, "BuyAmount", frame, {0, -30}, {130, 66});
    amountBox.addComponent<Image>().color = {1, 1, 1, 1};
    shop.buyNun = &label(engine, "BuyAmountText", amountBox, {0, 0}, {120, 60}, "1", 36);
    Button& plus = pictureButton(engine, "BuyPlusButton", frame, {130, -30}, {80, 80}, uiArt("button_plus.png"), "");

    label(engine, "BuyTotalLabel", frame, {-150, -122}, {90, 50}, "總計", 28);
    SceneObject& totalBox = element(engine, "BuyTotal", frame, {45, -122}, {250, 58});
    totalBox.addComponent<Image>().color = {0.13f, 0.09f, 0.1f, 1};
    shop.costTyprIcon = &picture(engine, "BuyCostIcon", totalBox, {-96, 0}, {42, 42}, "");
    auto& total = label(engine, "BuyTotalText", totalBox, {22, 0}, {180, 52}, "0", 32, {1, 1, 1, 1});
    total.alignment = TextAnchor::MiddleRight;
    shop.total_amount = &total;

    Button& cancel =
        pictureButton(engine, "BuyCancelButton", frame, {-105, -220}, {190, 80}, uiArt("button_secondary.png"), "取消");
    Button& confirm = pictureButton(engine, ShopViewController::kConfirmationButton, frame, {105, -220}, {190, 80},
                                    std::string(kPriceIcons) + "購買.png", "確認購買");
    shop.buy_button = &confirm;
    shop.BuyConfirmPanel = &panel;

    minus.onClick.AddListener(shop, &ShopViewController::MinusBuyCount);
    plus.onClick.AddListener(shop, &ShopViewController::PlusBuyCount);
    confirm.onClick.AddListener(shop, &ShopViewController::BuyItem);
    Ref<SceneObject> panelRef(&panel);
    cancel.onClick.AddListener([panelRef] {
        if (panelRef) panelRef->SetActive(false);
    });
    return panel;
}

}  // namespace

void buildCatMarketScene(Engine& engine) {
    // The world behind the screen: the cream backdrop, and the cat on the gift-box tab.
    SceneObject& cameraObject = engine.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.addComponent<Camera>();
    camera.orthographicSize = 5;
    camera.backgroundColor = kCream;

    auto& root = engine.createObject("CatMarket");
    root.addComponent<GameFlowSystem::BottomNavigator>();
    root.addComponent<Canvas>();

    SceneObject& screen = filling(engine, "ShopScreen", root);
    // The market's way home is at the bottom left, where the market lesson tells the player to
    // look for it ("點擊左下角回去草原").
    Button& back = topBar(engine, screen, "喵喵市集", "BackToMain");
    auto& backRect = *back.sceneObject().getComponent<RectTransform>();
    backRect.anchorMin = backRect.anchorMax = {0, 0};
    backRect.anchoredPosition = {54, 130};

    auto& tabs = screen.addComponent<ShopCanvasCtrl>();
    SceneObject& tabRow = element(engine, "ShopTabs", screen, {0, 318}, {520, 72});
    tabs.Shop1Button = &tabButton(engine, "ShopTabDaily", tabRow, {-195, 0}, {124, 66}, "每日特價");
    tabs.Shop2Button = &tabButton(engine, "ShopTabCookie", tabRow, {-65, 0}, {124, 66}, "餅乾專區");
    tabs.Shop3Button = &tabButton(engine, "ShopTabGem", tabRow, {65, 0}, {124, 66}, "水晶專區");
    tabs.Shop4Button = &tabButton(engine, "ShopTabGiftBox", tabRow, {195, 0}, {124, 66}, "禮物盒");
    tabs.Shop1Button->onClick.AddListener(tabs, &ShopCanvasCtrl::ShopOpen1);
    tabs.Shop2Button->onClick.AddListener(tabs, &ShopCanvasCtrl::ShopOpen2);
    tabs.Shop3Button->onClick.AddListener(tabs, &ShopCanvasCtrl::ShopOpen3);
    tabs.Shop4Button->onClick.AddListener(tabs, &ShopCanvasCtrl::ShopOpen4);

    auto& shop = screen.addComponent<ShopViewController>();

    SceneObject& daily = page(engine, "DailyPage", screen);
    label(engine, "DailyHeader", daily, {0, 345}, {500, 44}, "今日特價 · 全部 8 折", 28, {0.75f, 0.2f, 0.16f, 1});
    SceneObject& dailyList = scrollGrid(engine, "DailyList", daily, {0, -25}, {520, 690}, 2, kCardSize, kCardGap);
    SceneObject& cookiePage = page(engine, "CookiePage", screen);
    SceneObject& cookieList = scrollGrid(engine, "CookieList", cookiePage, {0, 0}, kPageSize, 2, kCardSize, kCardGap);
    SceneObject& gemPage = page(engine, "GemPage", screen);
    SceneObject& gemList = scrollGrid(engine, "GemList", gemPage, {0, 0}, kPageSize, 2, kCardSize, kCardGap);
    SceneObject& giftBoxPage = page(engine, "GiftBoxPage", screen);
    // The cat stands on this tab to receive the gift box, below the gift panel.
    auto& stage = element(engine, "GiftBoxCatStage", giftBoxPage, {0, 0}, {0, 0}).addComponent<CatStage>();
    stage.catPosition.y = -3.4f;
    tabs.Shop1 = &daily;
    tabs.Shop2 = &cookiePage;
    tabs.Shop3 = &gemPage;
    tabs.Shop4 = &giftBoxPage;

    SceneObject& templates = engine.createObject("CardTemplates", &root);
    const std::string cookieIcon = std::string(kPriceIcons) + "cookie.png";
    const std::string gemIcon = std::string(kPriceIcons) + "gem.png";
    shop.DailyItemTemplate = &cardTemplate(engine, "DailyItemTemplate", templates, "card_sale.png", gemIcon, true);
    shop.GiftItemTemplate = &cardTemplate(engine, "GiftItemTemplate", templates, "card.png", cookieIcon, false);
    shop.gemItemTemplate = &cardTemplate(engine, "GemItemTemplate", templates, "card_gem.png", gemIcon, false);
    shop.DailyShopView = &dailyList;
    shop.GiftShopView = &cookieList;
    shop.gemItemView = &gemList;

    buyPanel(engine, root, shop);

    RewardController& rewards = buildRewardPanel(engine);
    // The gift box tab: the gift panel, open while the tab shows, and the levels a box brings.
    // Laid out as over the home screen, shifted below the tabs.
    constexpr float kBelowTabs = 100;
    SceneObject& careView =
        element(engine, "GiftBoxCare", giftBoxPage, {-kPagePosition.x, -kPagePosition.y - kBelowTabs}, {540, 960});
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
    // Over the pages: the lists scroll under the way home.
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
