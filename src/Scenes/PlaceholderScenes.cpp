/*
 * Registers a simple "coming soon" scene for each branch in a table. registerPlaceholderScenes
 * skips a name that is already taken, so it has to run after the finished screens are registered.
 * The registered function calls buildPlaceholder only when the scene is built, with its own copy
 * of the table entry.
 */
#include "Scenes/PlaceholderScenes.hpp"

#include "Framework/LocalizedText.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Scenes/ScreenButtons.hpp"
#include "Scenes/Widgets.hpp"

#include <string>

namespace Vellum::Scenes {

using namespace Platform;
using namespace Widgets;

namespace {

struct Placeholder {
    const char* scene;
    const char* titleKey;
};

constexpr Placeholder kPlaceholders[] = {
    {"Collections", "Home.Collection"}, {"Adventure", "Home.Adventure"}, {"CatMarket", "Shop.Title"},
    {"GemStore", "Home.GemStore"},      {"Gacha", "Home.Summon"},       {"Arena", "Home.Arena"},
};

// A screen not built yet: its name and "coming soon" on a card, and the way back.
void buildPlaceholder(Engine& engine, const Placeholder& screen) {
    auto& root = engine.createObject(screen.scene);
    root.addComponent<Canvas>().referenceResolution = {540, 960};
    panelBacking(filling(root, "Backdrop"), theme(root).cream);
    SceneObject& card = element(root, "Card", {460, 360});
    preferSize(card, {460, 360});
    card.addComponent<Image>().spritePath = theme(root).art("panel_frame.png");
    stack(card, Axis::Vertical, 24, Padding::all(theme(root).panelPadding), TextAnchor::MiddleCenter);
    lineLabel(card, "Title", Key(screen.titleKey), TextStyle::Title).fontSize = 44;
    lineLabel(card, "Notice", Key("Common.ComingSoon"), TextStyle::Heading).fontSize = 30;
    addBackButton(engine, root);
}

}  // namespace

void registerPlaceholderScenes(SceneManager& scenes) {
    for (const Placeholder& screen : kPlaceholders) {
        if (scenes.isRegistered(screen.scene)) continue;
        // The entry is captured by value, as the function outlives the loop.
        scenes.registerScene(screen.scene, [screen](Engine& engine) { buildPlaceholder(engine, screen); });
    }
}

}  // namespace Vellum::Scenes
