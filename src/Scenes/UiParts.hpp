#pragma once

#include "Framework/LocalizedText.hpp"
#include "Platform/Math.hpp"

#include <string>

namespace Vellum::Platform {
class Engine;
class SceneObject;
class Text;
class Image;
class Button;
}  // namespace Vellum::Platform

// Small builders the game's screens share: UI elements placed by anchor, labels and
// picture buttons in the house style (warm ink on cream, outlined pictures).
namespace Vellum::Scenes::Ui {

inline constexpr Platform::Color kInk{0.36f, 0.24f, 0.18f, 1};
inline constexpr Platform::Color kCream{0.99f, 0.95f, 0.88f, 1};
inline constexpr Platform::Color kWhite{1, 1, 1, 1};
inline constexpr const char* kUiArt = "Assets/Resources_moved/UI/";

std::string uiArt(const char* file);

// A UI element under `parent`, anchored at `anchor` (0..1 of the parent), its centre
// `position` away from the anchor, `size` logical pixels.
Platform::SceneObject& element(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent,
                               Platform::Vec2 anchor, Platform::Vec2 position, Platform::Vec2 size);
// An element covering its parent.
Platform::SceneObject& filling(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent);

Platform::Text& label(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent,
                      Platform::Vec2 anchor, Platform::Vec2 position, Platform::Vec2 size, LocalText text,
                      int fontSize, Platform::Color color = kInk);

Platform::Image& picture(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent,
                         Platform::Vec2 anchor, Platform::Vec2 position, Platform::Vec2 size, std::string spritePath);

// A button drawn by a picture, with an optional caption on it.
Platform::Button& pictureButton(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent,
                                Platform::Vec2 anchor, Platform::Vec2 position, Platform::Vec2 size,
                                std::string spritePath, LocalText caption = {}, int fontSize = 28,
                                Platform::Color captionColor = kWhite);

}  // namespace Vellum::Scenes::Ui
