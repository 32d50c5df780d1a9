/*
 * Reads the UI theme once per engine and builds themed widgets from it: placed elements, layout
 * containers, scroll views, texts, buttons, input fields and modal dialogs. `theme` fetches the
 * shared Theme, and the widget builders take colours, font sizes, art and default sizes from it.
 * Most builders create an object under a parent and return a reference, and larger widgets are
 * made out of the smaller ones. A dialog starts with `modal`, whose result then goes to
 * `dialogButtons` and `closeButton`.
 */
#include "Scenes/Widgets.hpp"

#include "Framework/LocalizedText.hpp"

#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/InputField.hpp"
#include "Platform/UI/ModalPanel.hpp"
#include "Platform/UI/RectMask2D.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/ScrollRect.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace Vellum::Scenes::Widgets {

using namespace Platform;

namespace {

constexpr const char* kThemeFile = "Assets/UI/theme.json";

// Accepts "#" followed by six or eight digits, two for each channel. Alpha starts at 255, so a
// six-digit colour is opaque: "#FF8000" becomes {1, 0.502, 0, 1}. `out` is written only on
// success, so a refused value leaves the old colour standing.
bool readColour(const nlohmann::json& value, Color& out) {
    if (!value.is_string()) return false;
    const std::string s = value.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    unsigned parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        if (std::sscanf(s.c_str() + 1 + 2 * i, "%2x", &parts[i]) != 1) return false;
    }
    out = {parts[0] / 255.f, parts[1] / 255.f, parts[2] / 255.f, parts[3] / 255.f};
    return true;
}

// The theme kept by the engine once read.
struct LoadedTheme {
    // Its default values are the built-in look that remains in use when the theme file cannot be
    // read.
    Theme theme;
};

}  // namespace

// Lays the values found in the JSON text over `theme`. Entries that are absent keep the value they
// had, so a file may name only what it changes. The work is done on a copy that is assigned at the
// very end: one bad entry refuses the whole file and leaves `theme` untouched.
bool parseTheme(const std::string& text, Theme& theme, std::string& error) {
    // The last argument turns exceptions off; text that does not parse gives a discarded value,
    // which the next line tests.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "it is not a JSON object";
        return false;
    }
    Theme read = theme;
    // Holds one name only. Reading goes on after a bad entry, so with several of them the error
    // names the last one read.
    std::string bad;
    auto colour = [&](const char* name, Color& out) {
        // A missing group counts as an empty object, so its names are simply not found. `value`
        // returns a temporary, which the const reference keeps alive until the lambda ends.
        const auto& colours = json.value("colours", nlohmann::json::object());
        if (colours.contains(name) && !readColour(colours[name], out)) bad = std::string("colour ") + name;
    };
    auto number = [&](const char* group, const char* name, auto& out) {
        const auto& g = json.value(group, nlohmann::json::object());
        if (!g.contains(name)) return;
        if (!g[name].is_number() || g[name].get<double>() < 0 || g[name].get<double>() > 1000) {
            bad = std::string(group) + "." + name;
            return;
        }
        // Converts to the type of the field it fills, so a whole-number field such as the button
        // font size reads 30.6 as 30. Numbers outside 0 to 1000 were refused above.
        out = g[name].get<std::remove_reference_t<decltype(out)>>();
    };
    auto file = [&](const char* name, std::string& out) {
        const auto& art = json.value("art", nlohmann::json::object());
        if (!art.contains(name)) return;
        // The name has to be a string and pass the AssetLoader's check on relative paths;
        // otherwise the entry is marked bad and the field keeps its value.
        if (!art[name].is_string() || !AssetLoader::isSafeRelativePath(art[name].get<std::string>())) {
            bad = std::string("art.") + name;
            return;
        }
        out = art[name].get<std::string>();
    };
    auto size = [&](const char* name, Vec2& out) {
        const auto& sizes = json.value("sizes", nlohmann::json::object());
        if (!sizes.contains(name)) return;
        const auto& v = sizes[name];
        // A size is an array of exactly two numbers, width first: [300, 84] becomes {300, 84}.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            bad = std::string("sizes.") + name;
            return;
        }
        out = {v[0].get<float>(), v[1].get<float>()};
    };
    colour("ink", read.ink);
    colour("buttonInk", read.buttonInk);
    colour("muted", read.muted);
    colour("hint", read.hint);
    colour("cream", read.cream);
    colour("plate", read.plate);
    colour("card", read.card);
    colour("field", read.field);
    colour("shade", read.shade);
    colour("white", read.white);
    colour("warning", read.warning);
    colour("bar", read.bar);
    number("type", "title", read.type.title);
    number("type", "heading", read.type.heading);
    number("type", "body", read.type.body);
    number("type", "caption", read.type.caption);
    number("type", "small", read.type.small);
    number("type", "button", read.type.button);
    number("spacing", "panel", read.panelPadding);
    number("spacing", "card", read.cardPadding);
    number("spacing", "gap", read.gap);
    number("spacing", "titleTop", read.titleTop);
    number("spacing", "titleHeight", read.titleHeight);
    number("spacing", "line", read.lineHeight);
    file("folder", read.artFolder);
    file("panelFrame", read.panelFrame);
    file("card", read.cardArt);
    file("primaryButton", read.primaryButton);
    file("secondaryButton", read.secondaryButton);
    file("closeButton", read.closeButton);
    file("counter", read.counterArt);
    size("button", read.buttonSize);
    size("wideButton", read.wideButtonSize);
    size("iconButton", read.iconButtonSize);
    size("closeButton", read.closeButtonSize);
    if (!bad.empty()) {
        error = "bad " + bad;
        return false;
    }
    // "UI/Art" becomes "UI/Art/", so the file can give the folder with or without its last slash.
    // An empty folder stays empty.
    if (!read.artFolder.empty() && read.artFolder.back() != '/') read.artFolder += '/';
    theme = read;
    return true;
}

// The first call for an engine reads the file and hands the result to the engine; later calls find
// it there. A failed read is stored too, with the built-in values, so the file is not tried again
// and the error is not logged for every widget. The reference points into the object the engine
// keeps.
const Theme& theme(Engine& engine) {
    if (auto* loaded = engine.facility<LoadedTheme>()) return loaded->theme;
    auto loaded = std::make_shared<LoadedTheme>();
    const TextAssetResult file = engine.assets().readText(kThemeFile);
    std::string error = file.error;
    // Parsing is skipped when the read failed, so `error` then still carries the read error;
    // otherwise parseTheme fills it in. Either way a failure leaves the defaults in loaded->theme.
    if (!file.success || !parseTheme(file.text, loaded->theme, error)) {
        Log::error(std::string("Cannot read the UI theme ") + kThemeFile + ": " + error + " (the built-in look is used)");
    }
    return engine.provide(std::move(loaded)).theme;
}

const Theme& theme(const SceneObject& anyObject) { return theme(anyObject.engine()); }

int fontSize(const Theme& t, TextStyle style) {
    switch (style) {
        case TextStyle::Title: return t.type.title;
        case TextStyle::Heading: return t.type.heading;
        case TextStyle::Body: return t.type.body;
        case TextStyle::Caption: return t.type.caption;
        case TextStyle::Small: return t.type.small;
        case TextStyle::Button: return t.type.button;
    }
    // Reached only by a value outside the named styles; it falls back to body size.
    return t.type.body;
}

// Gives the object a size but no position: the anchors keep their defaults until a layout or `pin`
// places it.
SceneObject& element(SceneObject& parent, const std::string& name, Vec2 size) {
    SceneObject& object = parent.engine().createObject(name, &parent);
    object.addComponent<RectTransform>().sizeDelta = size;
    return object;
}

// Stretches over the parent and then draws the edges in. An inset of left 12, right 12, top 4,
// bottom 8 gives a sizeDelta of {-24, -12} and a shift of {0, 2}, so a 300 x 84 parent leaves 276
// x 72, moved up by 2 because the bottom inset is larger.
SceneObject& filling(SceneObject& parent, const std::string& name, Padding inset) {
    SceneObject& object = parent.engine().createObject(name, &parent);
    auto& rect = object.addComponent<RectTransform>();
    rect.stretch();
    rect.sizeDelta = {-(inset.left + inset.right), -(inset.top + inset.bottom)};
    rect.anchoredPosition = {(inset.left - inset.right) / 2, (inset.bottom - inset.top) / 2};
    return object;
}

SceneObject& pinned(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
    SceneObject& object = parent.engine().createObject(name, &parent);
    auto& rect = object.addComponent<RectTransform>();
    // The pivot equals the anchor, so the same point of both rectangles is matched up. At the top
    // right corner, an offset of {-10, -10} puts the object's own corner 10 inside the parent's.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.anchoredPosition = offset;
    rect.sizeDelta = size;
    return object;
}

// Does for an existing object what `pinned` does for a new one, but leaves its size alone. A
// RectTransform is added only if the object has none.
SceneObject& pin(SceneObject& object, Vec2 anchor, Vec2 offset) {
    auto* rect = object.getComponent<RectTransform>();
    if (!rect) rect = &object.addComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->anchoredPosition = offset;
    return object;
}

// Changes the LayoutElement already there, or adds one, so it can be combined with `flexible` in
// either order. {0, 48} sets a height of 48 and stores -1, meaning unset, for the width.
LayoutElement& preferSize(SceneObject& object, Vec2 preferred) {
    auto* element = object.getComponent<LayoutElement>();
    if (!element) element = &object.addComponent<LayoutElement>();
    // 0 leaves that axis to what the element holds.
    element->preferredWidth = preferred.x > 0 ? preferred.x : -1;
    element->preferredHeight = preferred.y > 0 ? preferred.y : -1;
    return *element;
}

LayoutElement& preferLineHeight(SceneObject& object) {
    return preferSize(object, {0, theme(object).lineHeight});
}

// Sets only how the object shares in spare room; preferred sizes set earlier are kept.
LayoutElement& flexible(SceneObject& object, float width, float height) {
    auto* element = object.getComponent<LayoutElement>();
    if (!element) element = &object.addComponent<LayoutElement>();
    element->flexible(width, height);
    return *element;
}

LayoutElement& fixedSize(SceneObject& object, Vec2 size) {
    LayoutElement& element = preferSize(object, size);
    // With no flexible share the object asks for none of the room left over in its container,
    // where `preferSize` alone would leave an earlier share in force.
    element.flexibleWidth = element.flexibleHeight = 0;
    return element;
}

SceneObject& spacer(SceneObject& parent, const std::string& name) {
    SceneObject& object = element(parent, name, {0, 0});
    auto& e = object.addComponent<LayoutElement>();
    // Asks for no room itself but takes a share of what is left, so a spacer between two children
    // of a row pushes them apart.
    e.preferred({0, 0});
    e.flexible(1, 1);
    return object;
}

// A negative spacing stands for the theme's gap, while 0 really means no space between the
// children.
BoxLayout& stack(SceneObject& object, Axis axis, float spacing, Padding padding, TextAnchor alignment) {
    auto& box = object.addComponent<BoxLayout>();
    box.axis = axis;
    box.spacing = spacing >= 0 ? spacing : theme(object).gap;
    box.padding = padding;
    box.childAlignment = alignment;
    return box;
}

SceneObject& column(SceneObject& parent, const std::string& name, float spacing, Padding padding,
                    TextAnchor alignment) {
    SceneObject& object = filling(parent, name);
    stack(object, Axis::Vertical, spacing, padding, alignment);
    return object;
}

SceneObject& row(SceneObject& parent, const std::string& name, float spacing, Padding padding, TextAnchor alignment) {
    SceneObject& object = filling(parent, name);
    auto& box = stack(object, Axis::Horizontal, spacing, padding, alignment);
    // Without this the children would be stretched across the row's height; buttons and pictures
    // in a row keep their own.
    box.stretchAcross = false;
    return object;
}

// Puts fixed-size cells in a set number of columns. The grid is centred at the top, so room left
// over in the width is split between both sides.
GridLayout& cells(SceneObject& object, int columns, Vec2 cell, Vec2 spacing, Padding padding) {
    auto& grid = object.addComponent<GridLayout>();
    grid.columns = columns;
    grid.cellSize = cell;
    grid.spacing = spacing;
    grid.padding = padding;
    grid.childAlignment = TextAnchor::UpperCenter;
    return grid;
}

namespace {

// A vertical scroll view filling `parent`, and its content, as tall as it needs (at least the view).
SceneObject& scrollView(SceneObject& parent, const std::string& viewName, const std::string& contentName,
                        ScrollRect** scroll) {
    SceneObject& view = filling(parent, viewName);
    flexible(view, 1, 1);  // in a container, the view takes the room left
    view.addComponent<Image>().color = {1, 1, 1, 0.01f};  // catches drags between the entries
    view.addComponent<RectMask2D>();
    auto& scrollRect = view.addComponent<ScrollRect>();
    scrollRect.horizontal = false;
    SceneObject& content = pinned(view, contentName, Anchor::Top, {0, 0}, {0, 0});
    auto& rect = *content.getComponent<RectTransform>();
    // Spreads the anchors along the view's upper edge, so with a zero width delta the content is
    // as wide as the view. The pivot stays at the top from `pinned`, so the content grows
    // downwards as entries are added.
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    auto& fitter = content.addComponent<ContentFitter>();
    fitter.vertical = ContentFitter::Fit::Preferred;
    fitter.atLeastParent = true;
    scrollRect.content = &rect;
    // The ScrollRect is handed out only if the caller passed a place for it; null is allowed.
    if (scroll) *scroll = &scrollRect;
    return content;
}

}  // namespace

// Returns the content, not the view: entries must be added to the returned object to be stacked
// and scrolled. Reach the view through its ScrollRect or its name.
SceneObject& scrollColumn(SceneObject& parent, const std::string& viewName, const std::string& contentName,
                          float spacing, Padding padding, ScrollRect** scroll) {
    SceneObject& content = scrollView(parent, viewName, contentName, scroll);
    stack(content, Axis::Vertical, spacing, padding);
    return content;
}

// The grid counterpart of `scrollColumn`: the content holds cells instead of a stack, and entries
// likewise go under the returned object.
SceneObject& scrollCells(SceneObject& parent, const std::string& viewName, const std::string& contentName, int columns,
                         Vec2 cell, Vec2 spacing, Padding padding, ScrollRect** scroll) {
    SceneObject& content = scrollView(parent, viewName, contentName, scroll);
    cells(content, columns, cell, spacing, padding);
    return content;
}

Text& label(SceneObject& parent, const std::string& name, LocalText text, TextStyle style,
            std::optional<Color> colour) {
    const Theme& t = theme(parent);
    // The label starts with no size of its own, so the parent's layout or the caller has to give
    // it a box. Without a given colour it takes the theme's ink.
    auto& label = element(parent, name, {0, 0}).addComponent<Text>();
    SetText(label, std::move(text));
    label.fontSize = fontSize(t, style);
    label.color = colour.value_or(t.ink);
    label.raycastTarget = false;
    return label;
}

Text& lineLabel(SceneObject& parent, const std::string& name, LocalText text, TextStyle style,
                std::optional<Color> colour) {
    Text& line = label(parent, name, std::move(text), style, colour);
    line.wrap = false;
    line.fit = TextFit::Shrink;
    // The text may shrink to two thirds of its size but not below 12: 24 goes down to 16, while 15
    // would reach 10 and stops at 12. A caller that changes fontSize afterwards has to set this
    // again.
    line.minFontSize = std::max(12, line.fontSize * 2 / 3);
    return line;
}

Image& picture(SceneObject& parent, const std::string& name, std::string path, Vec2 size) {
    auto& image = element(parent, name, size).addComponent<Image>();
    image.spritePath = std::move(path);
    image.preserveAspect = true;
    // A picture takes no touches, so one laid over a button does not block it.
    image.raycastTarget = false;
    return image;
}

Image& panelBacking(SceneObject& object, Color colour) {
    auto& image = object.addComponent<Image>();
    image.color = colour;
    return image;
}

Button& button(SceneObject& parent, const std::string& name, LocalText caption, ButtonArt art, Vec2 size) {
    const Theme& t = theme(parent);
    // If either side is zero or negative the whole size is replaced, so {200, 0} gives the theme's
    // button size and not a button 200 wide.
    if (size.x <= 0 || size.y <= 0) size = t.buttonSize;
    SceneObject& object = element(parent, name, size);
    auto& image = object.addComponent<Image>();
    image.spritePath = t.art(art == ButtonArt::Primary ? t.primaryButton : t.secondaryButton);
    auto& b = object.addComponent<Button>();
    b.targetGraphic = &image;
    // The caption sits a little above the middle: the art's shadow is at its bottom.
    SceneObject& caption_ = filling(object, "Label", {12, 12, 4, 8});
    auto& text = caption_.addComponent<Text>();
    SetText(text, std::move(caption));
    // A low button gets smaller text: a height of 50 allows 21, while 84 allows 35, where a theme
    // size of 30 would win. The smallest size below is derived from this result, so the order
    // matters.
    text.fontSize = std::min(t.type.button, static_cast<int>(size.y * 0.42f));
    text.color = t.buttonInk;
    text.raycastTarget = false;
    text.wrap = false;
    text.fit = TextFit::Shrink;
    text.minFontSize = std::max(12, text.fontSize * 3 / 5);
    return b;
}

// A button that shows only its picture, in its own proportions, with no caption child. As in
// `button`, an incomplete size is replaced as a whole, here by the theme's icon size.
Button& iconButton(SceneObject& parent, const std::string& name, const std::string& artFile, Vec2 size) {
    const Theme& t = theme(parent);
    if (size.x <= 0 || size.y <= 0) size = t.iconButtonSize;
    SceneObject& object = element(parent, name, size);
    auto& image = object.addComponent<Image>();
    image.spritePath = t.art(artFile);
    image.preserveAspect = true;
    auto& b = object.addComponent<Button>();
    b.targetGraphic = &image;
    return b;
}

// Builds the field from a plain backing and two texts, one for what is typed and one for the hint.
// Both have the same inset, font size and alignment, so typed words appear exactly where the hint
// stood. Only the hint shrinks to fit.
InputField& inputField(SceneObject& parent, const std::string& name, LocalText hint, Vec2 size) {
    const Theme& t = theme(parent);
    SceneObject& field = element(parent, name, size);
    field.addComponent<Image>().color = t.white;
    auto& input = field.addComponent<InputField>();
    const Padding inset{15, 15, 4, 4};
    auto& text = filling(field, "Text", inset).addComponent<Text>();
    text.fontSize = t.type.body + 2;
    text.color = t.ink;
    text.alignment = TextAnchor::MiddleLeft;
    text.raycastTarget = false;
    auto& placeholder = filling(field, "Placeholder", inset).addComponent<Text>();
    SetText(placeholder, std::move(hint));
    placeholder.fontSize = t.type.body + 2;
    placeholder.color = t.hint;
    placeholder.alignment = TextAnchor::MiddleLeft;
    placeholder.raycastTarget = false;
    placeholder.wrap = false;
    placeholder.fit = TextFit::Shrink;
    // The InputField refers to both children by pointer, so neither may be destroyed while the
    // field is in use.
    input.textComponent = &text;
    input.placeholder = &placeholder;
    return input;
}

// Builds a shade over the parent, a framed card on it, a title and a "Body" column for the
// caller's content. An empty `frameArt` means the theme's panel frame. The result gives access to
// all four parts, and the root is inactive until the caller shows it.
Modal modal(SceneObject& parent, const std::string& name, LocalText title, Vec2 size, const std::string& frameArt) {
    const Theme& t = theme(parent);
    SceneObject& root = filling(parent, name);
    root.addComponent<Image>().color = t.shade;
    root.addComponent<ModalPanel>();  // it holds the screen while it shows
    SceneObject& frame = element(root, "Frame", size);
    frame.addComponent<Image>().spritePath = t.art(frameArt.empty() ? t.panelFrame : frameArt);
    // Room for a close button is taken off both sides, though it stands only on the right, so that
    // the title stays centred and clear of it. With a width of 600, padding 30 and a button 60
    // wide, 600 - 60 - 120 = 420 is left.
    SceneObject& titleObject = pinned(frame, "Title", Anchor::Top, {0, -t.titleTop}, {size.x - 2 * t.panelPadding - 2 * t.closeButtonSize.x, t.titleHeight});
    auto& titleText = titleObject.addComponent<Text>();
    SetText(titleText, std::move(title));
    titleText.fontSize = t.type.title;
    titleText.color = t.ink;
    titleText.raycastTarget = false;
    titleText.wrap = false;
    titleText.fit = TextFit::Shrink;
    titleText.minFontSize = t.type.heading - 4;
    // The body begins below the title: titleTop 20, titleHeight 50 and gap 10 would put its upper
    // edge 80 below the frame's.
    const float top = t.titleTop + t.titleHeight + t.gap;
    SceneObject& body = filling(frame, "Body", {t.panelPadding, t.panelPadding, top, t.panelPadding});
    stack(body, Axis::Vertical, t.gap, {}, TextAnchor::UpperCenter);
    root.SetActive(false);
    return {root, frame, body, titleText};
}

SceneObject& dialogButtons(Modal& modal, const std::string& name) {
    // Leaves at least 10 under the buttons: a padding of 0 becomes 10, and one of 16 stays.
    // Calling this twice does not add up.
    if (auto* box = modal.body.getComponent<BoxLayout>()) box->padding.bottom = std::max(box->padding.bottom, 10.f);
    return row(modal.body, name);
}

Button& closeButton(Modal& modal, const std::string& name) {
    const Theme& t = theme(modal.root);
    // The vertical offset lines the button's middle up with the title's, whatever their heights.
    // With titleTop 20, titleHeight 50 and a button 64 high, the upper edge is at -20 + 7 = -13
    // and the middle at -13 - 32 = -45, the same as the title's -20 - 25.
    SceneObject& corner = pinned(modal.frame, name, Anchor::TopRight, {-t.panelPadding / 2, -t.titleTop + (t.closeButtonSize.y - t.titleHeight) / 2}, t.closeButtonSize);
    auto& image = corner.addComponent<Image>();
    image.spritePath = t.art(t.closeButton);
    image.preserveAspect = true;
    auto& b = corner.addComponent<Button>();
    b.targetGraphic = &image;
    // The listener can run long after the Modal value is gone, so it captures a Ref to the root by
    // value and tests it before use. Closing only deactivates the panel, so it can be shown again.
    Ref<SceneObject> panel(&modal.root);
    b.onClick.AddListener([panel] {
        if (panel) panel->SetActive(false);
    });
    return b;
}

}  // namespace Vellum::Scenes::Widgets
