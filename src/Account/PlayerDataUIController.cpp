#include "Account/PlayerDataUIController.hpp"

#include "Account/AuthManager.hpp"
#include "Account/PlayerDataManager.hpp"
#include "Account/ProfilePicture.hpp"
#include "Cats/CatDataManager.hpp"
#include "Framework/InSight.hpp"
#include "Framework/LocalizedText.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Framework/ServiceRetry.hpp"
#include "Framework/ShownBalancesDump.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Text.hpp"

#include <algorithm>
#include <string>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

constexpr const char* kCounterDump = "currencyBar";

template <auto Method>
EventCallback bound(PlayerDataUIController* self) {
    return EventCallback::Bind<Method>(self);
}

void attachAll(PlayerDataUIController* self, bool attach) {
    const std::pair<const char*, EventCallback> listeners[] = {
        {Events::CollectedLoot, bound<&PlayerDataUIController::incrementCookies>(self)},
        {Events::CurrencyUpdate, bound<&PlayerDataUIController::updateCurrencyHandle>(self)},
        {Events::ChangeProfilePic, bound<&PlayerDataUIController::changePFPNotifyHandler>(self)},
        {Events::DisplayNameChanged, bound<&PlayerDataUIController::displayNameChangedHandler>(self)},
    };
    for (const auto& [name, callback] : listeners) {
        if (attach) {
            NotificationCenter::AttachListener(name, callback);
        } else {
            NotificationCenter::DetachListener(name, callback);
        }
    }
}

}  // namespace

void PlayerDataUIController::Start() {
    attachAll(this, true);
    listening_ = true;
    publishShownBalances<PlayerDataUIController>(engine(), kCounterDump);
    updateCurrency();
    updateDisplayName();
    if (PlayerDataManager::IsInitialized()) changePFP(PlayerDataManager::Instance().PFPID());
}

void PlayerDataUIController::OnDestroy() {
    if (listening_) {
        attachAll(this, false);
        withdrawShownBalances(engine(), kCounterDump, this);
    }
    listening_ = false;
    // A credit still waiting out its delay is paid now: every swept piece counts.
    if (stuffingCookies && !creditPieces() && stuffedCookies > 0) {
        Log::error(std::to_string(stuffedCookies) + " collected loot could not be paid: no cat to price them");
    }
}

void PlayerDataUIController::OnApplicationPause(bool paused) {
    // The system may end a paused game without another frame: pay what is pending now.
    if (paused && stuffingCookies) creditPieces();
}

void PlayerDataUIController::OnApplicationQuit() {
    // Sent before the quit waits for the calls in flight, so it is one of them.
    if (!stuffingCookies) return;
    const std::int32_t pieces = stuffedCookies;
    if (creditPieces()) Log::info("Quitting: " + std::to_string(pieces) + " collected loot credited now");
}

void PlayerDataUIController::updateCurrency() {
    if (!PlayerDataManager::IsInitialized()) return;
    auto& balances = PlayerDataManager::Instance();
    cookiesShown_.countTo(balances.Cookies());
    gemsShown_.countTo(balances.Gems());
    drawCounters();
}

void PlayerDataUIController::drawCounters() {
    // Large balances in the short form that fits the bar (12.3M, 1234.5萬).
    if (auto* text = cookieCounter.get()) SetText(*text, LocalText::compact(cookiesShown_.shown()));
    if (auto* text = gemCounter.get()) SetText(*text, LocalText::compact(gemsShown_.shown()));
}

void PlayerDataUIController::updateCurrencyHandle(EventArgs&) { updateCurrency(); }

void PlayerDataUIController::updateDisplayName() {
    if (auto* text = playerDisplayName.get(); text && AuthManager::IsInitialized()) {
        text->text = AuthManager::Instance().DisplayName;
    }
}

void PlayerDataUIController::displayNameChangedHandler(EventArgs&) { updateDisplayName(); }

void PlayerDataUIController::incrementCookies(EventArgs&) {
    ++stuffedCookies;
    stuffingCookies = true;
    // Makes the next Update restart the countdown, so a steady stream of pieces keeps postponing
    // the payment.
    stuffingFlag = true;
    if (stuffedCookies > 9999) Log::info("Ayo what in the world is goin on!?");
}

void PlayerDataUIController::Update() {
    // Unscaled: the figures settle even while the game's time is slowed or stopped.
    const float seconds = engine().time().unscaledDeltaTime();
    // A figure under a window waits to count until the player sees it again.
    const bool moved = countInSight(cookiesShown_, cookieCounter.get(), sceneObject(), seconds);
    if (countInSight(gemsShown_, gemCounter.get(), sceneObject(), seconds) || moved) drawCounters();
    followPicture();
    if (!stuffingCookies) return;
    if (stuffingFlag) {
        stuffingFlag = false;
        stuffingDelay = kStuffingDelay;
    } else if (stuffingDelay <= 0) {
        if (creditPieces()) stuffingDelay = kStuffingDelay;
    }
    stuffingDelay -= engine().time().deltaTime();
}

bool PlayerDataUIController::creditPieces() {
    // The price is looked up at payment, not at pickup: pieces gathered under one cat are paid at
    // the rate of the cat selected now.
    const CatModel* cat = CatDataManager::IsInitialized() ? CatDataManager::Instance().CurrentCat : nullptr;
    const std::int32_t multiplier =
        cat && PlayerDataManager::IsInitialized() ? PlayerDataManager::Instance().CookieMultiplier(cat->tier, cat->level) : 0;
    if (multiplier <= 0) {
        // No cat, an unknown tier or a level off the table: the pieces wait for a cat.
        if (!waitingForCatLogged_) {
            Log::info(std::to_string(stuffedCookies) + " collected loot wait for a cat to price them");
            waitingForCatLogged_ = true;
        }
        return false;
    }
    waitingForCatLogged_ = false;
    auto* hub = engine().facility<ServiceHub>();
    if (!hub) {
        Log::error("No economy service: the collected loot cannot be credited");
        return false;
    }
    // One call normally; a sum past the largest single change goes in parts.
    std::int64_t total = static_cast<std::int64_t>(multiplier) * stuffedCookies;
    // With 3 pieces at 1500 the total is 4500 and goes in one call; a total of 5000000000 goes as
    // 2139999999, 2139999999 and 720000002. The multiplier is widened before multiplying, so the
    // product is 64-bit.
    while (total > 0) {
        const std::int64_t part = std::min<std::int64_t>(total, PlayerDataManager::kMaxAmount);
        // Not awaited: the balance-updated notice brings the counters along.
        logWriteFailure(hub->balances().incrementBalance(cookieBalanceID, part), "Crediting collected loot");
        total -= part;
    }
    // Cleared as soon as the calls are sent, without waiting for their answers; otherwise the next
    // frame would pay the same pieces again.
    resetStuffing();
    return true;
}

void PlayerDataUIController::resetStuffing() {
    stuffedCookies = 0;
    stuffingCookies = false;
    stuffingFlag = false;
    stuffingDelay = kStuffingDelay;
}

void PlayerDataUIController::followPicture() {
    sincePictureCheck_ += engine().time().unscaledDeltaTime();
    if (sincePictureCheck_ < 0.25f || !PlayerDataManager::IsInitialized()) return;
    sincePictureCheck_ = 0;
    const std::int32_t picture = PlayerDataManager::Instance().PFPID();
    const CatModel* cat = ProfilePicture::catForPicture(picture);
    if (cat && cat->id != shownPictureCat_) changePFP(picture);
}

void PlayerDataUIController::changePFP(std::int32_t value) {
    Image* image = playerDataUIPFPImage.get();
    if (!image) return;
    const CatModel* cat = ProfilePicture::catForPicture(value);
    if (!cat) return;  // a number no owned cat carries leaves the picture as it is
    shownPictureCat_ = cat->id;
    ProfilePicture::loadPicture(*image, ProfilePicture::profilePortraitPath(*cat));
}

void PlayerDataUIController::changePFPNotifyHandler(EventArgs&) {
    if (PlayerDataManager::IsInitialized()) changePFP(PlayerDataManager::Instance().PFPID());
}
