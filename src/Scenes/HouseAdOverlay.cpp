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

namespace {

// Words written over a picture: one line filling `place`, shrinking to it.
Text& wordsOn(SceneObject& place, LocalText words, int size, Color colour) {
    auto& text = place.addComponent<Text>();
    SetText(text, std::move(words));
    text.fontSize = size;
    text.color = colour;
    text.wrap = false;
    text.fit = TextFit::Shrink;
    text.minFontSize = 10;
    text.raycastTarget = false;
    return text;
}

}  // namespace

void buildHouseAdOverlay(Engine& engine) {
    SceneObject& root = engine.createObject("HouseAds");
    root.addComponent<Canvas>().sortingOrder = kAdCanvasOrder;
    auto& screen = root.addComponent<HouseAdScreen>();

    // The poster, the countdown under it and the close button; skip on the top right corner.
    SceneObject& ad = filling(root, "AdScreen");
    panelBacking(ad, {0.12f, 0.09f, 0.14f, 0.96f});
    SceneObject& layout = column(ad, "AdLayout", 16, {0, 0, 120, 30}, TextAnchor::UpperCenter);
    Image& poster = picture(layout, "AdPoster", std::string(kShopArt) + "house_ad.png", {460, 613});
    // The poster's two lines, on the plate at its foot.
    wordsOn(pinned(poster.sceneObject(), "AdBrand", Anchor::Bottom, {0, 104}, {390, 60}), Key("HouseAd.Brand"), 50,
            {1.0f, 0.95f, 0.65f, 1});
    wordsOn(pinned(poster.sceneObject(), "AdTagline", Anchor::Bottom, {0, 44}, {390, 42}), Key("HouseAd.Tagline"), 28,
            theme(root).white);
    screen.countdown = &lineLabel(layout, "AdCountdown", std::string(), TextStyle::Heading, theme(root).white);
    spacer(layout);
    screen.closeButton = &button(layout, "AdCloseButton", Key("Common.Close"), ButtonArt::Primary, {220, 76});
    // Wide enough for its second caption ("Skip anyway") at a readable size.
    screen.skipButton = &button(ad, "AdSkipButton", Key("Common.Skip"), ButtonArt::Secondary, {180, 60});
    pin(screen.skipButton->sceneObject(), Anchor::TopRight, {-15, -30});
    screen.adScreen = &ad;

    // The banner along the bottom edge; its words between the diamond and the star of its art.
    SceneObject& bannerCanvas = engine.createObject("HouseBanner");
    bannerCanvas.addComponent<Canvas>().sortingOrder = kBannerCanvasOrder;
    SceneObject& strip = pinned(bannerCanvas, "AdBanner", Anchor::Bottom, {0, 5}, {320, 50});
    strip.addComponent<Image>().spritePath = std::string(kShopArt) + "house_banner.png";
    wordsOn(filling(strip, "AdBannerText", Padding::symmetric(48, 6)), Key("HouseAd.Banner"), 17, theme(root).buttonInk);
    screen.bannerStrip = &strip;
}

}  // namespace Vellum::Scenes
