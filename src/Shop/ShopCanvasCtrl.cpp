/*
 * Switches the shop between its four pages. The tab changes only in open(), and CurrentTabName()
 * turns the number stored there into a name.
 */
#include "Shop/ShopCanvasCtrl.hpp"

#include "Platform/UI/Button.hpp"

#include <array>

using namespace Vellum::Platform;

void ShopCanvasCtrl::open(int page) {
    const std::array<Ref<SceneObject>*, 4> pages{&Shop1, &Shop2, &Shop3, &Shop4};
    const std::array<Ref<Button>*, 4> buttons{&Shop1Button, &Shop2Button, &Shop3Button, &Shop4Button};
    for (int i = 0; i < 4; ++i) {
        // Pages count from 1 and the arrays from 0, so page 3 matches i = 2.
        const bool chosen = i + 1 == page;
        if (*pages[i]) (*pages[i])->SetActive(chosen);
        if (*buttons[i]) (*buttons[i])->interactable = !chosen;
    }
    current_ = page;
}

std::string ShopCanvasCtrl::CurrentTabName() const {
    switch (current_) {
        case 1: return "daily";
        case 2: return "cookie";
        case 3: return "gem";
        case 4: return "giftBox";
        default: return {};
    }
}
