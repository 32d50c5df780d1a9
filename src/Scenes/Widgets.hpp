#pragma once

// The one widget kit every screen is built from: the house style (assets/UI/theme.json)
// and builders that read like the picture: containers and what they hold, not coordinates.
//
//     Modal dialog = modal(canvas, "ChangeNamePanel", Key("Profile.ChangeName"), {460, 380});
//     inputField(dialog.body, "ProfileNameField", Key("Profile.NotePlaceholder"));
//     SceneObject& buttons = row(dialog.body, "Buttons");
//     button(buttons, "CancelChangeNamePanel", Key("Common.Cancel"), ButtonArt::Secondary);
//     button(buttons, "ConfirmChangeNameButton", Key("Common.OK"));
//
// Every text a player reads is given by a key of the localization table (`Key`, see
// Framework/LocalizedText.hpp) and follows a change of language; a `std::string` is data
// (a name, a figure) and is shown as it is.
//
// A container places its children in order (a template copied under it takes its place in
// the row), so the few coordinates left are those of a picture's own composition: what sits
// on a corner of the screen, a badge on a card.

#include "Framework/LocalizedText.hpp"
#include "Platform/Math.hpp"
#include "Platform/UI/Layout.hpp"
#include "Platform/UI/Text.hpp"

#include <optional>
#include <string>

namespace Vellum::Platform {
class Button;
class Engine;
class Image;
class InputField;
class ScrollRect;
class SceneObject;
}  // namespace Vellum::Platform

namespace Vellum::Scenes::Widgets {

using Platform::Axis;
using Platform::Color;
using Platform::Padding;
using Platform::SceneObject;
using Platform::TextAnchor;
using Platform::Vec2;

// The house style, read once per engine from "Assets/UI/theme.json".
struct Theme {
    Color ink{0.36f, 0.24f, 0.18f, 1};
    // Button captions: darker, so they read on the peach and blue art pressed and disabled too.
    Color buttonInk{0.24f, 0.15f, 0.1f, 1};
    Color muted{0.5f, 0.4f, 0.34f, 1};
    Color hint{0.45f, 0.36f, 0.3f, 1};
    Color cream{0.99f, 0.95f, 0.88f, 1};
    Color plate{1.0f, 0.97f, 0.9f, 0.94f};
    Color card{1.0f, 0.97f, 0.92f, 1};
    Color field{1.0f, 0.93f, 0.85f, 1};
    Color shade{0.2f, 0.14f, 0.1f, 0.55f};
    Color white{1, 1, 1, 1};
    Color warning{0.62f, 0.16f, 0.12f, 1};
    Color bar{0.98f, 0.86f, 0.72f, 1};
    struct {
        int title = 34;
        int heading = 28;
        int body = 24;
        int caption = 20;
        int small = 17;
        int button = 28;
    } type;
    float panelPadding = 36;  // inside a modal's frame
    float cardPadding = 14;   // inside a card
    float gap = 12;           // between the parts of a container
    float titleTop = 34;      // from a modal's top edge to its title
    float titleHeight = 56;
    float lineHeight = 44;    // a line of text in a column
    std::string artFolder = "Assets/Resources_moved/UI/";
    std::string panelFrame = "panel_frame.png";
    std::string cardArt = "mail_card.png";
    std::string primaryButton = "button_primary.png";
    std::string secondaryButton = "button_secondary.png";
    std::string closeButton = "button_close.png";
    std::string counterArt = "counter_pill.png";
    Vec2 buttonSize{170, 72};
    Vec2 wideButtonSize{300, 84};
    Vec2 iconButtonSize{56, 56};
    Vec2 closeButtonSize{64, 64};

    std::string art(const std::string& file) const { return artFolder + file; }
};

// The theme in `json`; what it leaves out keeps the defaults above. False (and `error`)
// when it is not a theme, leaving `theme` as it was.
bool parseTheme(const std::string& json, Theme& theme, std::string& error);
// The engine's theme (read on first use; a missing or damaged file is one error line,
// and the defaults hold).
const Theme& theme(Platform::Engine& engine);
const Theme& theme(const SceneObject& anyObject);

enum class TextStyle { Title, Heading, Body, Caption, Small, Button };
int fontSize(const Theme& theme, TextStyle style);

enum class ButtonArt { Primary, Secondary };

// ---- Elements placed by their parent's container (or centred in a plain parent).

// An element of `size` (a container keeps it as its preferred size).
SceneObject& element(SceneObject& parent, const std::string& name, Vec2 size);
// An element covering its parent, `inset` inside its edges.
SceneObject& filling(SceneObject& parent, const std::string& name, Padding inset = {});
// The nine points of a parent a part is pinned to (y grows upwards: 1 is the top edge).
namespace Anchor {
inline constexpr Vec2 BottomLeft{0, 0};
inline constexpr Vec2 Bottom{0.5f, 0};
inline constexpr Vec2 BottomRight{1, 0};
inline constexpr Vec2 Left{0, 0.5f};
inline constexpr Vec2 Centre{0.5f, 0.5f};
inline constexpr Vec2 Right{1, 0.5f};
inline constexpr Vec2 TopLeft{0, 1};
inline constexpr Vec2 Top{0.5f, 1};
inline constexpr Vec2 TopRight{1, 1};
}  // namespace Anchor

// An element at a point of its parent: `anchor` (0..1 each way) is both the point of the
// parent and the point of the element put there, `offset` units away (a corner badge, a
// bar along an edge). These are the coordinates a picture needs.
SceneObject& pinned(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size);
// Puts an element already made (a button, a picture) at a point of its parent, as `pinned`.
SceneObject& pin(SceneObject& object, Vec2 anchor, Vec2 offset);
// The size a container gives an element: preferred (0: what it holds decides), and a
// share of the room left over.
Platform::LayoutElement& preferSize(SceneObject& object, Vec2 preferred);
// One line of text high (the theme's line height), as wide as what it holds.
Platform::LayoutElement& preferLineHeight(SceneObject& object);
Platform::LayoutElement& flexible(SceneObject& object, float width = 1, float height = 0);
// Exactly `size` in a container, whatever it holds (a container's flexible children do not
// make it stretch).
Platform::LayoutElement& fixedSize(SceneObject& object, Vec2 size);
// An empty element that takes the room left over in a row or column.
SceneObject& spacer(SceneObject& parent, const std::string& name = "Spacer");

// ---- Containers.

// Makes `object` lay its children out in a column (or row), `spacing` apart (theme gap by default).
Platform::BoxLayout& stack(SceneObject& object, Axis axis, float spacing = -1, Padding padding = {},
                           TextAnchor alignment = TextAnchor::UpperCenter);
// A new column (row) under `parent`, filling it unless a container places it.
SceneObject& column(SceneObject& parent, const std::string& name, float spacing = -1, Padding padding = {},
                    TextAnchor alignment = TextAnchor::UpperCenter);
SceneObject& row(SceneObject& parent, const std::string& name, float spacing = -1, Padding padding = {},
                 TextAnchor alignment = TextAnchor::MiddleCenter);
// Makes `object` lay its children out in cells, `columns` to a row, the last row centred.
Platform::GridLayout& cells(SceneObject& object, int columns, Vec2 cell, Vec2 spacing, Padding padding = {});
// A vertical scroll view filling `parent`; its content (returned) grows with what it holds
// and is never shorter than the view. Its children go in a column (or cells with `cells`).
SceneObject& scrollColumn(SceneObject& parent, const std::string& viewName, const std::string& contentName,
                          float spacing = -1, Padding padding = {}, Platform::ScrollRect** scroll = nullptr);
// The same with the content's children in cells, `columns` to a row.
SceneObject& scrollCells(SceneObject& parent, const std::string& viewName, const std::string& contentName, int columns,
                         Vec2 cell, Vec2 spacing, Padding padding = {}, Platform::ScrollRect** scroll = nullptr);

// ---- Leaves.

// A text in the house style, as tall as its lines (it wraps at the width it is given).
Platform::Text& label(SceneObject& parent, const std::string& name, LocalText text, TextStyle style = TextStyle::Body,
                      std::optional<Color> colour = std::nullopt);
// A text on one line that shrinks to its box, then is cut with "…".
Platform::Text& lineLabel(SceneObject& parent, const std::string& name, LocalText text,
                          TextStyle style = TextStyle::Body, std::optional<Color> colour = std::nullopt);
Platform::Image& picture(SceneObject& parent, const std::string& name, std::string path, Vec2 size);
Platform::Image& panelBacking(SceneObject& object, Color colour);
// A button drawn by the theme's button art, its caption (child 0, "Label") on one line
// shrinking to fit; `size` defaults to the theme's button.
Platform::Button& button(SceneObject& parent, const std::string& name, LocalText caption,
                         ButtonArt art = ButtonArt::Primary, Vec2 size = {});
// A button drawn by a picture of the UI art folder, without a caption.
Platform::Button& iconButton(SceneObject& parent, const std::string& name, const std::string& artFile, Vec2 size = {});
// A text field with its "Text" and "Placeholder" (hint) children.
Platform::InputField& inputField(SceneObject& parent, const std::string& name, LocalText hint, Vec2 size);

// ---- Modal panels.

// A shade over the screen (`root`, inactive until shown) holding a framed card (`frame`,
// named "Frame") with its title at the top ("Title") and a column below it (`body`).
struct Modal {
    SceneObject& root;
    SceneObject& frame;
    SceneObject& body;
    Platform::Text& title;
};
Modal modal(SceneObject& parent, const std::string& name, LocalText title, Vec2 size,
            const std::string& frameArt = {});
// A row of buttons along the bottom of a dialog's body, clear of the frame's corner art.
SceneObject& dialogButtons(Modal& modal, const std::string& name = "Buttons");
// A close button on the frame's top right corner, hiding `panel` when pressed.
Platform::Button& closeButton(Modal& modal, const std::string& name);

}  // namespace Vellum::Scenes::Widgets
