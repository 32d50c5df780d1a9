/*
 * Creates scene objects under a given parent, adds UI components to them and hands back a
 * reference to the object or component for further setup. `element` and `filling` do the placing;
 * `label`, `picture`, `button` and `modal` build on them. The functions keep no state of their
 * own: what they make hangs in the scene tree under the parent. A modal comes back inactive, so
 * its caller has to activate it before it shows.
 */
#include "Scenes/SummonWidgets.hpp"

#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/ModalPanel.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"

#include <algorithm>

namespace Vellum::Scenes::SummonWidgets {

using namespace Platform;

std::string uiArt(const char* file) { return std::string("Assets/Resources_moved/UI/") + file; }

// Sets only the position and size of the new RectTransform; its anchors and pivot keep the
// component's defaults.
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

Text& label(Engine& engine, const std::string& name, SceneObject& parent, Vec2 position, Vec2 size, LocalText text,
            int fontSize, Color color) {
    auto& t = element(engine, name, parent, position, size).addComponent<Text>();
    SetText(t, std::move(text));
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

// A caption or a title stays on its line in either language: it shrinks to its box.
static Text& oneLine(Text& text) {
    text.wrap = false;
    text.fit = TextFit::Shrink;
    // Shrinking stops at three fifths of the font size, in whole numbers, but not below 12: 30
    // gives 18, 34 gives 20, and 15 would give 9 and so takes 12. The font size must be set before
    // this call.
    text.minFontSize = std::max(12, text.fontSize * 3 / 5);
    return text;
}

Image& picture(Engine& engine, const std::string& name, SceneObject& parent, Vec2 position, Vec2 size,
               std::string path) {
    auto& image = element(engine, name, parent, position, size).addComponent<Image>();
    image.spritePath = std::move(path);
    image.preserveAspect = true;
    return image;
}

Button& button(Engine& engine, const std::string& name, SceneObject& parent, Vec2 position, const char* art,
               LocalText caption, Color captionColor, Vec2 size, int fontSize) {
    SceneObject& object = element(engine, name, parent, position, size);
    auto& image = object.addComponent<Image>();
    image.spritePath = uiArt(art);
    auto& b = object.addComponent<Button>();
    b.targetGraphic = &image;
    if (!caption.empty()) {
        // The caption is 24 narrower than the button, 276 on the default 300, and raised by 4.
        // With an empty caption no "Label" child exists at all, so code that looks for it must
        // allow for that.
        oneLine(label(engine, "Label", object, {0, 4}, {size.x - 24, size.y}, std::move(caption), fontSize, captionColor));
    }
    return b;
}

SceneObject& modal(Engine& engine, const std::string& name, SceneObject& parent, LocalText title,
                   Vec2 size, const char* frameArt) {
    SceneObject& root = filling(engine, name, parent);
    root.addComponent<Image>().color = {0.2f, 0.14f, 0.1f, 0.55f};
    root.addComponent<ModalPanel>();
    SceneObject& frame = element(engine, "Frame", root, {0, 0}, size);
    frame.addComponent<Image>().spritePath = uiArt(frameArt);
    // The title's place follows the frame's height: a frame 600 high puts it at 300 - 76 = 224
    // above the middle, so it keeps its distance from the upper edge at any height.
    oneLine(label(engine, "Title", frame, {0, size.y / 2 - 76}, {size.x - 80, 56}, std::move(title), 34));
    root.SetActive(false);
    return root;
}

}  // namespace Vellum::Scenes::SummonWidgets
