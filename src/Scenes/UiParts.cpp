/*
 * Creates UI objects under a parent at a chosen anchor point and returns the object or component
 * for the caller to adjust. `label`, `picture` and `pictureButton` all go through `element` for
 * their place and size, while `filling` stretches an object over its parent instead. A picture
 * button is an Image and a Button on one object, with a caption child only when there is text for
 * it. No state is kept between calls.
 */
#include "Scenes/UiParts.hpp"

#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"

#include <algorithm>

namespace Vellum::Scenes::Ui {

using namespace Platform;

std::string uiArt(const char* file) { return std::string(kUiArt) + file; }

SceneObject& element(Engine& engine, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                     Vec2 size) {
    SceneObject& object = engine.createObject(name, &parent);
    auto& rect = object.addComponent<RectTransform>();
    // Both anchors meet in one point, so sizeDelta is the element's full size and does not change
    // with the parent's. {0.5, 0.5} holds it to the parent's middle and {0, 1} to the upper left
    // corner.
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

SceneObject& filling(Engine& engine, const std::string& name, SceneObject& parent) {
    SceneObject& object = engine.createObject(name, &parent);
    object.addComponent<RectTransform>().stretch();
    return object;
}

Text& label(Engine& engine, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
            LocalText text, int fontSize, Color color) {
    auto& t = element(engine, name, parent, anchor, position, size).addComponent<Text>();
    SetText(t, std::move(text));
    t.fontSize = fontSize;
    t.color = color;
    // Text takes no touches, so a caption lying over a button lets the press through to the
    // button's picture.
    t.raycastTarget = false;
    return t;
}

// A caption or a title stays on its line in either language: it shrinks to its box.
static Text& oneLine(Text& text) {
    text.wrap = false;
    text.fit = TextFit::Shrink;
    // The floor is worked out from the font size already set, in whole numbers: 28 gives 84 / 5 =
    // 16, while 15 would give 9 and is held at 12.
    text.minFontSize = std::max(12, text.fontSize * 3 / 5);
    return text;
}

Image& picture(Engine& engine, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
               std::string spritePath) {
    auto& image = element(engine, name, parent, anchor, position, size).addComponent<Image>();
    image.spritePath = std::move(spritePath);
    image.preserveAspect = true;
    return image;
}

Button& pictureButton(Engine& engine, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                      Vec2 size, std::string spritePath, LocalText caption, int fontSize, Color captionColor) {
    SceneObject& object = element(engine, name, parent, anchor, position, size);
    auto& image = object.addComponent<Image>();
    image.spritePath = std::move(spritePath);
    auto& button = object.addComponent<Button>();
    // The Button refers to the Image beside it, so the Image is added first and has to stay on the
    // object as long as the button does.
    button.targetGraphic = &image;
    if (!caption.empty()) {
        // The caption is 16 narrower than the button, which leaves 8 free on each side, and sits 2
        // above the middle. An empty caption makes no "Label" child.
        oneLine(label(engine, "Label", object, {0.5f, 0.5f}, {0, 2}, {size.x - 16, size.y}, std::move(caption), fontSize,
                      captionColor));
    }
    return button;
}

}  // namespace Vellum::Scenes::Ui
