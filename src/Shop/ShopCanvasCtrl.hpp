#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <string>

namespace Vellum::Platform {
class Button;
}

// The shop's tabs: each shows its page, hides the others and greys out its own button.
// The fourth page (the gift box) is optional.
class ShopCanvasCtrl : public Vellum::Platform::Component {
public:
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> Shop1;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> Shop2;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> Shop3;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> Shop4;
    Vellum::Platform::Ref<Vellum::Platform::Button> Shop1Button;
    Vellum::Platform::Ref<Vellum::Platform::Button> Shop2Button;
    Vellum::Platform::Ref<Vellum::Platform::Button> Shop3Button;
    Vellum::Platform::Ref<Vellum::Platform::Button> Shop4Button;

    void ShopOpen1() { open(1); }
    void ShopOpen2() { open(2); }
    void ShopOpen3() { open(3); }
    void ShopOpen4() { open(4); }

    // 1 to 4; 0 before the first frame.
    int CurrentTab() const { return current_; }
    // "daily", "cookie", "gem" or "giftBox"; empty before the first frame.
    std::string CurrentTabName() const;

protected:
    void Start() override { ShopOpen1(); }

private:
    void open(int page);
    int current_ = 0;
};
