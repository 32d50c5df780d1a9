#pragma once

#include "Framework/CountingNumber.hpp"
#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

namespace Vellum {
class EventArgs;
}
namespace Vellum::Platform {
class Text;
}

// The cookie and gem balances on a shop screen's top bar: shown as they are when the screen
// opens, then counting to each new balance (a purchase runs them down, a claim up).
class ShopWallet : public Vellum::Platform::Component {
public:
    Vellum::Platform::Ref<Vellum::Platform::Text> cookies;
    Vellum::Platform::Ref<Vellum::Platform::Text> gems;

    ShopWallet() = default;
    ShopWallet(const ShopWallet&) = delete;

    // The figures shown now (behind the balances while counting).
    std::int64_t shownCookies() const { return cookiesShown_.shown(); }
    std::int64_t shownGems() const { return gemsShown_.shown(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void follow();
    void draw();
    void onCurrencyUpdate(Vellum::EventArgs&) { follow(); }
    bool listening_ = false;
    Vellum::CountingNumber cookiesShown_;
    Vellum::CountingNumber gemsShown_;
};
