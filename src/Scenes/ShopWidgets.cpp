#include "Scenes/ShopWidgets.hpp"

#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/ModalPanel.hpp"
#include "Platform/UI/RectMask2D.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/ScrollRect.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/ScreenButtons.hpp"
#include "Shop/ShopWallet.hpp"

#include <algorithm>

namespace Vellum::Scenes::ShopUi {

using namespace Platform;

std::string uiArt(const std::string& file) { return std::string(kUiArt) + file; }

SceneObject& element(Engine& engine, const std::string& name, SceneObject& parent, Vec2 position, Vec2 size) {
    SceneObject& object = engine.createObject(name, &parent);
    auto& rect = object.addComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

SceneObject& filling(Engine& engine, const std::string& name, SceneObject& parent) {
    SceneObject& object = engine.createObject(name, &parent);
    object.addComponent<RectTransform>().stretch();
    return object;
}

Text& label(Engine& engine, const std::string& name, SceneObject& parent, Vec2 position, Vec2 size, std::string text,
            int fontSize, Color color) {
    auto& t = element(engine, name, parent, position, size).addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.raycastTarget = false;
    return t;
}

Image& picture(Engine& engine, const std::string& name, SceneObject& parent, Vec2 position, Vec2 size,
               std::string path) {
    auto& image = element(engine, name, parent, position, size).addComponent<Image>();
    image.spritePath = std::move(path);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

Button& pictureButton(Engine& engine, const std::string& name, SceneObject& parent, Vec2 position, Vec2 size,
                      std::string path, std::string caption, int fontSize, Color captionColor) {
    SceneObject& object = element(engine, name, parent, position, size);
    auto& image = object.addComponent<Image>();
    image.spritePath = std::move(path);
    auto& button = object.addComponent<Button>();
    button.targetGraphic = &image;
    label(engine, "Label", object, {0, 2}, {size.x - 16, size.y}, std::move(caption), fontSize, captionColor);
    return button;
}

SceneObject& modal(Engine& engine, const std::string& name, SceneObject& parent, const std::string& title, Vec2 size) {
    SceneObject& root = filling(engine, name, parent);
    root.addComponent<Image>().color = {0.2f, 0.14f, 0.1f, 0.55f};
    root.addComponent<ModalPanel>();
    SceneObject& frame = element(engine, "Frame", root, {0, 0}, size);
    frame.addComponent<Image>().spritePath = uiArt("panel_frame.png");
    label(engine, "Title", frame, {0, size.y / 2 - 74}, {size.x - 80, 56}, title, 34);
    root.SetActive(false);
    return root;
}

Button& tabButton(Engine& engine, const std::string& name, SceneObject& parent, Vec2 position, Vec2 size,
                  std::string caption) {
    Button& tab = pictureButton(engine, name, parent, position, size, uiArt("tab_on.png"), std::move(caption), 24);
    // The chosen tab is the one that cannot be pressed: it stays bright, the others are softer.
    tab.disabledColor = {1, 1, 1, 1};
    tab.normalColor = {0.86f, 0.8f, 0.78f, 1};
    return tab;
}

Button& topBar(Engine& engine, SceneObject& screen, const std::string& title, const std::string& backName) {
    SceneObject& bar = element(engine, "TopBar", screen, {0, 0}, {0, 120});
    auto& barRect = *bar.getComponent<RectTransform>();
    barRect.anchorMin = {0, 1};
    barRect.anchorMax = {1, 1};
    barRect.pivot = {0.5f, 1};
    bar.addComponent<Image>().color = {0.98f, 0.86f, 0.72f, 1};

    label(engine, "Title", bar, {-70, -6}, {200, 60}, title, 36);

    auto& wallet = bar.addComponent<ShopWallet>();
    const struct {
        const char* name;
        const char* icon;
        float y;
    } purses[] = {{"ShopCookieBalance", "cookie.png", 22}, {"ShopGemBalance", "gem.png", -30}};
    for (const auto& purse : purses) {
        SceneObject& pill = element(engine, std::string(purse.name) + "Pill", bar, {150, purse.y - 6}, {210, 44});
        pill.addComponent<Image>().color = {1, 1, 1, 0.85f};
        picture(engine, "Icon", pill, {-84, 0}, {40, 40}, std::string(kPriceIcons) + purse.icon);
        auto& amount = label(engine, purse.name, pill, {18, 0}, {150, 40}, "0", 26);
        amount.alignment = TextAnchor::MiddleRight;
        (std::string(purse.icon) == "cookie.png" ? wallet.cookies : wallet.gems) = &amount;
    }
    return addBackButton(engine, screen, backName);
}

SceneObject& scrollGrid(Engine& engine, const std::string& name, SceneObject& parent, Vec2 position, Vec2 size,
                        int columns, Vec2 cell, Vec2 gap, ScrollRect** scroll) {
    SceneObject& view = element(engine, name, parent, position, size);
    view.addComponent<Image>().color = {1, 1, 1, 0};
    view.addComponent<RectMask2D>();
    auto& scrollRect = view.addComponent<ScrollRect>();
    scrollRect.horizontal = false;

    SceneObject& content = engine.createObject(name + "Content", &view);
    auto& rect = content.addComponent<RectTransform>();
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {0, size.y};
    auto& grid = content.addComponent<CardGrid>();
    grid.columns = columns;
    grid.cell = cell;
    grid.gap = gap;
    scrollRect.content = &rect;
    if (scroll) *scroll = &scrollRect;
    return content;
}

void CardGrid::LateUpdate() {
    auto* own = getComponent<RectTransform>();
    if (!own || columns < 1) return;
    const float rowWidth = columns * cell.x + (columns - 1) * gap.x;
    int index = 0;
    for (SceneObject* child : sceneObject().children()) {
        if (!child->activeSelf()) continue;
        auto* rect = child->getComponent<RectTransform>();
        if (!rect) continue;
        const int row = index / columns;
        const int column = index % columns;
        rect->anchorMin = rect->anchorMax = {0.5f, 1};
        rect->pivot = {0.5f, 0.5f};
        rect->sizeDelta = cell;
        rect->anchoredPosition = {-rowWidth / 2 + cell.x / 2 + column * (cell.x + gap.x),
                                  -padding - cell.y / 2 - row * (cell.y + gap.y)};
        ++index;
    }
    const int rows = (index + columns - 1) / columns;
    const float height = 2 * padding + rows * cell.y + std::max(0, rows - 1) * gap.y;
    // Never shorter than the view, so a short list sits at the top.
    float viewHeight = 0;
    if (auto* parent = sceneObject().parent()) {
        if (auto* parentRect = parent->getComponent<RectTransform>()) viewHeight = parentRect->rect().h;
    }
    own->sizeDelta.y = std::max(height, viewHeight);
}

}  // namespace Vellum::Scenes::ShopUi
