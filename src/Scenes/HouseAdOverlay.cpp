#include "Scenes/HouseAdOverlay.hpp"

#include "Framework/LocalizedText.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/Widgets.hpp"
#include "Shop/HouseAdScreen.hpp"

namespace Vellum::Scenes {

using namespace Platform;
using namespace Widgets;

namespace {
constexpr int kAdCanvasOrder = 450;      // above the reward panel, below the loading overlays
constexpr int kBannerCanvasOrder = 300;  // above the screen, below its panels
constexpr const char* kShopArt = "Assets/Resources_moved/寶石商城/";
}  // namespace

void buildHouseAdOverlay(Engine& engine) {
    SceneObject& root = engine.createObject("HouseAds");
    root.addComponent<Canvas>().sortingOrder = kAdCanvasOrder;
    auto& screen = root.addComponent<HouseAdScreen>();

    // The poster, the countdown under it and the close button; skip on the top right corner.
    SceneObject& ad = filling(root, "AdScreen");
    panelBacking(ad, {0.12f, 0.09f, 0.14f, 0.96f});
    SceneObject& layout = column(ad, "AdLayout", 16, {0, 0, 120, 30}, TextAnchor::UpperCenter);
    picture(layout, "AdPoster", std::string(kShopArt) + "house_ad.png", {460, 613});
    screen.countdown = &lineLabel(layout, "AdCountdown", std::string(), TextStyle::Heading, theme(root).white);
    spacer(layout);
    screen.closeButton = &button(layout, "AdCloseButton", Key("Common.Close"), ButtonArt::Primary, {220, 76});
    screen.skipButton = &button(ad, "AdSkipButton", Key("Common.Skip"), ButtonArt::Secondary, {130, 60});
    pin(screen.skipButton->sceneObject(), {1, 1}, {-15, -30});
    screen.adScreen = &ad;

    // The banner along the bottom edge.
    SceneObject& bannerCanvas = engine.createObject("HouseBanner");
    bannerCanvas.addComponent<Canvas>().sortingOrder = kBannerCanvasOrder;
    SceneObject& strip = pinned(bannerCanvas, "AdBanner", {0.5f, 0}, {0, 5}, {320, 50});
    strip.addComponent<Image>().spritePath = std::string(kShopArt) + "house_banner.png";
    screen.bannerStrip = &strip;
}

}  // namespace Vellum::Scenes
