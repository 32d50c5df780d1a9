#pragma once

#include "Framework/LocalizedText.hpp"
#include "Platform/Math.hpp"

#include <string>

namespace Vellum::Platform {
class Button;
class Engine;
class Image;
class SceneObject;
class Text;
}  // namespace Vellum::Platform

// Small builders for the reward panel and the summon screen: elements placed in their
// parent's rectangle, labels, pictures, buttons with a caption, modal panels.
namespace Vellum::Scenes::SummonWidgets {

inline constexpr Platform::Color kInk{0.36f, 0.24f, 0.18f, 1};
inline constexpr Platform::Color kWhite{1, 1, 1, 1};
// Captions on the light pill buttons are ink: white on peach or sky blue reads poorly.
inline constexpr Platform::Color kCaption = kInk;

std::string uiArt(const char* file);

Platform::SceneObject& element(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent,
                               Platform::Vec2 position, Platform::Vec2 size);
Platform::SceneObject& filling(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent);
Platform::Text& label(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent,
                      Platform::Vec2 position, Platform::Vec2 size, LocalText text, int fontSize,
                      Platform::Color color = kInk);
Platform::Image& picture(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent,
                         Platform::Vec2 position, Platform::Vec2 size, std::string path);
// A picture button with a caption; `size` defaults to the 300 x 84 pill.
Platform::Button& button(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent,
                         Platform::Vec2 position, const char* picture, LocalText caption,
                         Platform::Color captionColor = kCaption, Platform::Vec2 size = {300, 84}, int fontSize = 30);
// A modal panel (inactive): a shade over the screen and a framed card "Frame" with a title "Title".
Platform::SceneObject& modal(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent,
                             LocalText title, Platform::Vec2 size,
                             const char* frameArt = "panel_frame.png");

}  // namespace Vellum::Scenes::SummonWidgets
