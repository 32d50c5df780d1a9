/*
 * Shows the player's cookies and gems as figures that count towards the real balances. follow sets
 * the targets from the player data, Update moves the shown values, and draw writes them to the
 * texts.
 */
#include "Shop/ShopWallet.hpp"

#include "Account/PlayerDataManager.hpp"
#include "Framework/InSight.hpp"
#include "Framework/LocalizedText.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Framework/ShownBalancesDump.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Text.hpp"

#include <string>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {
constexpr const char* kWalletDump = "shopWallet";
}

void ShopWallet::Start() {
    NotificationCenter::AttachListener(Events::CurrencyUpdate, EventCallback::Bind<&ShopWallet::onCurrencyUpdate>(this));
    listening_ = true;
    publishShownBalances<ShopWallet>(engine(), kWalletDump);
    follow();
}

void ShopWallet::OnDestroy() {
    // listening_ is set only by Start, so a wallet destroyed before it started has nothing to
    // withdraw.
    if (!listening_) return;
    NotificationCenter::DetachListener(Events::CurrencyUpdate, EventCallback::Bind<&ShopWallet::onCurrencyUpdate>(this));
    withdrawShownBalances(engine(), kWalletDump, this);
    listening_ = false;
}

void ShopWallet::follow() {
    // Without player data the targets and texts stay as they are.
    if (!PlayerDataManager::IsInitialized()) return;
    const auto& balances = PlayerDataManager::Instance();
    cookiesShown_.countTo(balances.Cookies());
    gemsShown_.countTo(balances.Gems());
    draw();
}

void ShopWallet::Update() {
    // Unscaled time keeps the figures counting while game time is slowed or paused.
    const float seconds = engine().time().unscaledDeltaTime();
    // A figure under a window waits to count until the player sees it again.
    const bool moved = countInSight(cookiesShown_, cookies.get(), sceneObject(), seconds);
    // The gem call stands before moved on purpose: the other way round, || would skip it whenever
    // the cookies moved, and the gems would wait.
    if (countInSight(gemsShown_, gems.get(), sceneObject(), seconds) || moved) draw();
}

void ShopWallet::draw() {
    // The whole figure, grouped in thousands so that it reads at a glance.
    if (cookies) SetPlainText(*cookies, GroupedNumber(cookiesShown_.shown()));
    if (gems) SetPlainText(*gems, GroupedNumber(gemsShown_.shown()));
}
