#pragma once

#include "Platform/Math.hpp"

#include <string>

namespace Vellum {
class LocalText;
}

namespace Vellum::Platform {
class Button;
class SceneObject;
}  // namespace Vellum::Platform

// What the market and the gem store share, built from the widget kit (Scenes/Widgets.hpp).
namespace Vellum::Scenes::ShopUi {

inline constexpr const char* kShopArt = "Assets/Resources_moved/寶石商城/";
inline constexpr const char* kPriceIcons = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/";

// A tab: bright while chosen (not interactable), soft otherwise.
Platform::Button& tabButton(Platform::SceneObject& parent, const std::string& name, const LocalText& caption,
                            Platform::Vec2 size);

// A price button: the currency's icon (child 1, "CostIcon") on its left, the price (child 0,
// the caption) beside it.
Platform::Button& priceButton(Platform::SceneObject& parent, const std::string& name, Platform::Vec2 size,
                              const std::string& iconPath, const LocalText& price);

// The top bar along the screen's top edge: the title, and the cookie and gem balances on the
// right; the back button `backName` at the top left returns to the home screen.
Platform::Button& topBar(Platform::SceneObject& screen, const LocalText& title, const std::string& backName);

}  // namespace Vellum::Scenes::ShopUi
