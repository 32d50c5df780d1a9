#include "Shop/ShopWallet.hpp"

#include "Account/PlayerDataManager.hpp"
#include "Framework/LocalizedText.hpp"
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
    if (!listening_) return;
    NotificationCenter::DetachListener(Events::CurrencyUpdate, EventCallback::Bind<&ShopWallet::onCurrencyUpdate>(this));
    listening_ = false;
}

void ShopWallet::redraw() {
    if (!PlayerDataManager::IsInitialized()) return;
    const auto& balances = PlayerDataManager::Instance();
    // The whole figure, grouped in thousands so that it reads at a glance.
    if (cookies) SetPlainText(*cookies, GroupedNumber(balances.Cookies()));
    if (gems) SetPlainText(*gems, GroupedNumber(balances.Gems()));
}
