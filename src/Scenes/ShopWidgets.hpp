#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"

#include <string>

namespace Vellum::Platform {
class Button;
class Engine;
class Image;
class ScrollRect;
class Text;
}  // namespace Vellum::Platform

// The building blocks the shop and the gem store screens share.
namespace Vellum::Scenes::ShopUi {

inline constexpr Platform::Color kInk{0.36f, 0.24f, 0.18f, 1};
inline constexpr Platform::Color kCream{0.99f, 0.95f, 0.88f, 1};
inline constexpr const char* kUiArt = "Assets/Resources_moved/UI/";
inline constexpr const char* kShopArt = "Assets/Resources_moved/寶石商城/";
inline constexpr const char* kPriceIcons = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/";

std::string uiArt(const std::string& file);

Platform::SceneObject& element(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent,
                               Platform::Vec2 position, Platform::Vec2 size);
Platform::SceneObject& filling(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent);
Platform::Text& label(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent,
                      Platform::Vec2 position, Platform::Vec2 size, std::string text, int fontSize,
                      Platform::Color color = kInk);
Platform::Image& picture(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent,
                         Platform::Vec2 position, Platform::Vec2 size, std::string path);
// A button drawn with a picture, with its caption as child 0.
Platform::Button& pictureButton(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent,
                                Platform::Vec2 position, Platform::Vec2 size, std::string path, std::string caption,
                                int fontSize = 28, Platform::Color captionColor = kInk);
// A modal panel (inactive): a shade over the screen and a framed card "Frame" with a title.
Platform::SceneObject& modal(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent,
                             const std::string& title, Platform::Vec2 size);
// A tab: bright while chosen (not interactable), soft otherwise.
Platform::Button& tabButton(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent,
                            Platform::Vec2 position, Platform::Vec2 size, std::string caption);

// The top bar: the title and the cookie and gem balances, and the back button `backName`
// at the top left, which returns to the home screen.
Platform::Button& topBar(Platform::Engine& engine, Platform::SceneObject& screen, const std::string& title,
                         const std::string& backName);

// A vertical scroll view filling `parent` at `position`/`size`; its content lays its
// active children out in a grid (CardGrid). Returns the content.
Platform::SceneObject& scrollGrid(Platform::Engine& engine, const std::string& name, Platform::SceneObject& parent,
                                  Platform::Vec2 position, Platform::Vec2 size, int columns, Platform::Vec2 cell,
                                  Platform::Vec2 gap, Platform::ScrollRect** scroll = nullptr);

// Lays the active children of its object out in rows of `columns` cells from the top,
// and makes the object as tall as its rows: a container that template copies go into.
class CardGrid : public Platform::Component {
public:
    int columns = 2;
    Platform::Vec2 cell{240, 140};
    Platform::Vec2 gap{12, 12};
    float padding = 8;

protected:
    void LateUpdate() override;
};

}  // namespace Vellum::Scenes::ShopUi
