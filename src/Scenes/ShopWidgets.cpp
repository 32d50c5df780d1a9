/*
 * Builds the tabs, price buttons and top bar of the shop screens. Each function adds its objects
 * under the parent it is given and returns a Button, with the press listener left to the caller.
 * The top bar also gets a ShopWallet holding pointers to the two balance labels, which read "0"
 * until something writes to them.
 */
#include "Scenes/ShopWidgets.hpp"

#include "Framework/LocalizedText.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/ScreenButtons.hpp"
#include "Scenes/Widgets.hpp"
#include "Shop/ShopWallet.hpp"

namespace Vellum::Scenes::ShopUi {

using namespace Platform;
using namespace Widgets;

Button& tabButton(SceneObject& parent, const std::string& name, const LocalText& caption, Vec2 size) {
    Button& tab = button(parent, name, caption, ButtonArt::Primary, size);
    tab.sceneObject().getComponent<Image>()->spritePath = theme(parent).art("tab_on.png");
    if (auto* text = tab.sceneObject().child(0)->getComponent<Text>()) text->fontSize = 24;
    // The chosen tab is the one that cannot be pressed: it stays bright, the others are softer.
    tab.disabledColor = {1, 1, 1, 1};
    // Since disabledColor is full white, making a tab non-interactable is what brightens it; the
    // caller keeps one tab at a time in that state.
    tab.normalColor = {0.86f, 0.8f, 0.78f, 1};
    return tab;
}

Button& priceButton(SceneObject& parent, const std::string& name, Vec2 size, const std::string& iconPath,
                    const LocalText& price) {
    Button& buy = button(parent, name, price, ButtonArt::Primary, size);
    SceneObject& object = buy.sceneObject();
    // The price takes what the icon leaves.
    if (auto* caption = object.child(0)->getComponent<RectTransform>()) {
        // The negative width is an inset from the button's width. At a height of 60 the caption is
        // 52 narrower (30 + 22) and moves 15 to the right, while the icon is 39.6 square.
        caption->sizeDelta.x = -(size.y * 0.5f + 22);
        caption->anchoredPosition.x = size.y * 0.25f;
    }
    auto& icon = pinned(object, "CostIcon", Anchor::Left, {10, 2}, {size.y * 0.66f, size.y * 0.66f}).addComponent<Image>();
    icon.spritePath = iconPath;
    icon.preserveAspect = true;
    // A press on the icon has to reach the button under it.
    icon.raycastTarget = false;
    return buy;
}

Button& topBar(SceneObject& screen, const LocalText& title, const std::string& backName) {
    SceneObject& bar = pinned(screen, "TopBar", Anchor::Top, {0, 0}, {0, 120});
    auto& barRect = *bar.getComponent<RectTransform>();
    // pinned() gave the bar a width of 0. With the anchors at both edges that width counts from
    // the screen's own, so the bar spans it at any size.
    barRect.anchorMin.x = 0;
    barRect.anchorMax.x = 1;
    panelBacking(bar, theme(screen).bar);
    stack(bar, Axis::Horizontal, 10, {110, 16, 8, 8}, TextAnchor::MiddleLeft).stretchAcross = false;
    auto& heading = lineLabel(bar, "Title", title, TextStyle::Title);
    heading.fontSize = 36;
    // The heading takes the spare width, which pushes the purses to the right end.
    flexible(preferSize(heading.sceneObject(), {0, 60}).sceneObject(), 1, 0);

    auto& wallet = bar.addComponent<ShopWallet>();
    SceneObject& purses = element(bar, "Purses", {210, 100});
    fixedSize(purses, {210, 100});
    stack(purses, Axis::Vertical, 8, {}, TextAnchor::MiddleCenter);
    const struct {
        const char* name;
        const char* icon;
    } kinds[] = {{"ShopCookieBalance", "cookie.png"}, {"ShopGemBalance", "gem.png"}};
    // The last statement of the loop picks the wallet field by icon: "cookie.png" fills cookies,
    // any other fills gems. A third kind would need its own case, or it would replace the gem
    // label.
    for (const auto& kind : kinds) {
        SceneObject& pill = element(purses, std::string(kind.name) + "Pill", {210, 44});
        fixedSize(pill, {210, 44});
        panelBacking(pill, {1, 1, 1, 0.85f});
        stack(pill, Axis::Horizontal, 6, {4, 12, 2, 2}, TextAnchor::MiddleLeft).stretchAcross = false;
        picture(pill, "Icon", std::string(kPriceIcons) + kind.icon, {40, 40});
        auto& amount = lineLabel(pill, kind.name, std::string("0"), TextStyle::Body);
        amount.fontSize = 26;
        amount.alignment = TextAnchor::MiddleRight;
        flexible(preferSize(amount.sceneObject(), {0, 40}).sceneObject(), 1, 0);
        (std::string(kind.icon) == "cookie.png" ? wallet.cookies : wallet.gems) = &amount;
    }
    return addBackButton(screen.engine(), screen, backName);
}

}  // namespace Vellum::Scenes::ShopUi
