#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

namespace Vellum {
class EventArgs;
}
namespace Vellum::Platform {
class Text;
}

// The cookie and gem balances on a shop screen's top bar, redrawn on every balance change.
class ShopWallet : public Vellum::Platform::Component {
public:
    Vellum::Platform::Ref<Vellum::Platform::Text> cookies;
    Vellum::Platform::Ref<Vellum::Platform::Text> gems;

    ShopWallet() = default;
    ShopWallet(const ShopWallet&) = delete;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void redraw();
    void onCurrencyUpdate(Vellum::EventArgs&) { redraw(); }
    bool listening_ = false;
};
