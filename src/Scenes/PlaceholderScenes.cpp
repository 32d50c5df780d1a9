/*
 * Registers a simple titled card for each branch screen that has no builder yet. One table
 * supplies the names and titles, and one function builds whichever screen is asked for. The check
 * for an existing screen runs once, at registration, so real screens must be registered before
 * this is called.
 */
#include "Scenes/PlaceholderScenes.hpp"

#include "Platform/Engine.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/ScreenButtons.hpp"
#include "Scenes/UiParts.hpp"

#include <string>

namespace Vellum::Scenes {

using namespace Platform;

namespace {

struct Placeholder {
    const char* scene;
    const char* title;
};

// The scene names match the branch names in the home navigation's table; change them together.
constexpr Placeholder kPlaceholders[] = {
    {"Collections", "喵喵收藏冊"}, {"Adventure", "探險"}, {"CatMarket", "喵喵市集"},
    {"GemStore", "寶石商城"},      {"Gacha", "召喚"},     {"Arena", "競技場"},
};

void buildPlaceholder(Engine& engine, const Placeholder& screen) {
    auto& root = engine.createObject(screen.scene);
    root.addComponent<Canvas>().referenceResolution = {540, 960};
    Ui::filling(engine, "Backdrop", root).addComponent<Image>().color = Ui::kCream;
    SceneObject& card = Ui::element(engine, "Card", root, {0.5f, 0.5f}, {0, 40}, {460, 360});
    card.addComponent<Image>().spritePath = Ui::uiArt("panel_frame.png");
    Ui::label(engine, "Title", card, {0.5f, 0.5f}, {0, 60}, {400, 70}, screen.title, 44);
    Ui::label(engine, "Notice", card, {0.5f, 0.5f}, {0, -40}, {380, 60}, "敬請期待！", 30);
    addBackButton(engine, root);
}

}  // namespace

void registerPlaceholderScenes(SceneManager& scenes) {
    for (const Placeholder& screen : kPlaceholders) {
        if (scenes.isRegistered(screen.scene)) continue;
        // The entry is captured by value because the builder runs later, after this loop has
        // ended.
        scenes.registerScene(screen.scene, [screen](Engine& engine) { buildPlaceholder(engine, screen); });
    }
}

}  // namespace Vellum::Scenes
