/*
 * Builds the full-screen ad and the banner strip as two separate canvases, both run by one
 * HouseAdScreen on the first root. The builder registers no click handlers and sets no visibility;
 * it hands the countdown, the buttons and both pictures' objects to that component through its
 * pointers.
 */
#include "Scenes/HouseAdOverlay.hpp"

#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/ShopWidgets.hpp"
#include "Shop/HouseAdScreen.hpp"

namespace Vellum::Scenes {

using namespace Platform;
using namespace ShopUi;

namespace {
constexpr int kAdCanvasOrder = 450;      // above the reward panel, below the loading overlays
constexpr int kBannerCanvasOrder = 300;  // above the screen, below its panels
}

void buildHouseAdOverlay(Engine& engine) {
    SceneObject& root = engine.createObject("HouseAds");
    root.addComponent<Canvas>().sortingOrder = kAdCanvasOrder;
    auto& screen = root.addComponent<HouseAdScreen>();

    SceneObject& ad = filling(engine, "AdScreen", root);
    // The dark layer fills the canvas behind the poster; at 0.96 alpha the screen below barely
    // shows through.
    ad.addComponent<Image>().color = {0.12f, 0.09f, 0.14f, 0.96f};
    picture(engine, "AdPoster", ad, {0, 40}, {460, 613}, std::string(kShopArt) + "house_ad.png");
    screen.countdown = &label(engine, "AdCountdown", ad, {0, -330}, {460, 50}, "", 28, {1, 1, 1, 1});
    screen.skipButton = &pictureButton(engine, "AdSkipButton", ad, {190, 420}, {130, 60}, uiArt("button_secondary.png"),
                                       "跳過", 26);
    screen.closeButton = &pictureButton(engine, "AdCloseButton", ad, {0, -410}, {220, 76}, uiArt("button_primary.png"),
                                        "關閉", 30);
    screen.adScreen = &ad;

    // The strip needs its own canvas because the sorting order is set per canvas: under "HouseAds"
    // it would be drawn at 450, not 300.
    SceneObject& bannerCanvas = engine.createObject("HouseBanner");
    bannerCanvas.addComponent<Canvas>().sortingOrder = kBannerCanvasOrder;
    SceneObject& strip = element(engine, "AdBanner", bannerCanvas, {0, 30}, {320, 50});
    auto& rect = *strip.getComponent<RectTransform>();
    // Anchors the strip to the bottom centre, so its offset of 30 counts up from the lower edge
    // whatever the screen's height.
    rect.anchorMin = rect.anchorMax = {0.5f, 0};
    strip.addComponent<Image>().spritePath = std::string(kShopArt) + "house_banner.png";
    screen.bannerStrip = &strip;
}

}  // namespace Vellum::Scenes
