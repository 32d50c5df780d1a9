/*
 * Shows the cookie and gem balances and repaints them on each currency event. Start() subscribes
 * and draws once, and OnDestroy() unsubscribes.
 */
#include "Shop/ShopWallet.hpp"

#include "Account/PlayerDataManager.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/UI/Text.hpp"

#include <string>

using namespace Vellum;

void ShopWallet::Start() {
    NotificationCenter::AttachListener(Events::CurrencyUpdate, EventCallback::Bind<&ShopWallet::onCurrencyUpdate>(this));
    listening_ = true;
    redraw();
}

void ShopWallet::OnDestroy() {
    // Nothing to detach if Start() never ran.
    if (!listening_) return;
    NotificationCenter::DetachListener(Events::CurrencyUpdate, EventCallback::Bind<&ShopWallet::onCurrencyUpdate>(this));
    listening_ = false;
}

void ShopWallet::redraw() {
    // Until the player data exists the labels keep their text; a later event fills them.
    if (!PlayerDataManager::IsInitialized()) return;
    const auto& balances = PlayerDataManager::Instance();
    if (cookies) cookies->text = std::to_string(balances.Cookies());
    if (gems) gems->text = std::to_string(balances.Gems());
}
