#pragma once

#include "Framework/CountingNumber.hpp"
#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <cstdint>

namespace Vellum {
class EventArgs;
}
namespace Vellum::Platform {
class Text;
class Image;
}  // namespace Vellum::Platform

// The home screen's currency bar: the player's name, the cookie and gem counters and the
// profile picture.
// A balance change counts to its new figure over a moment (a purchase, a claim, swept loot);
// the balance manager holds the true figure at once.
// Collected loot is credited from here, in one economy call 0.12 s after the last piece,
// at the cookie multiplier of the selected cat's tier and level.
class PlayerDataUIController : public Vellum::Platform::Component {
public:
    static constexpr const char* cookieBalanceID = "COOKIES";
    static constexpr const char* gemBalanceID = "GEMS";
    static constexpr float kStuffingDelay = 0.12f;

    Vellum::Platform::Ref<Vellum::Platform::Text> cookieCounter;
    Vellum::Platform::Ref<Vellum::Platform::Text> gemCounter;
    Vellum::Platform::Ref<Vellum::Platform::Image> playerDataUIPFPImage;
    Vellum::Platform::Ref<Vellum::Platform::Text> playerDisplayName;

    // Counts both counters to the balance manager's figures (shown at once on the first frame).
    void updateCurrency();
    void changePFP(std::int32_t value);
    // Shows AuthManager.DisplayName (on its first frame and after every rename).
    void updateDisplayName();

    void updateCurrencyHandle(Vellum::EventArgs& args);
    void incrementCookies(Vellum::EventArgs& args);
    void changePFPNotifyHandler(Vellum::EventArgs& args);
    void displayNameChangedHandler(Vellum::EventArgs& args);

    // Loot collected and not yet credited.
    std::int32_t pendingPieces() const { return stuffedCookies; }
    bool creditPending() const { return stuffingCookies; }
    // The cat whose portrait the bar shows (-1 before the first).
    std::int32_t shownPictureCat() const { return shownPictureCat_; }
    // The figures the counters show now (behind the balances while counting).
    std::int64_t shownCookies() const { return cookiesShown_.shown(); }
    std::int64_t shownGems() const { return gemsShown_.shown(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Sends the pending pieces now; false (keeping them) while no multiplier is known.
    bool creditPieces();
    void resetStuffing();
    void drawCounters();
    // The picture follows the cats owned: the first cat a new player gets replaces the
    // catalogue's stand-in at once.
    void followPicture();

    std::int32_t stuffedCookies = 0;
    bool stuffingCookies = false;
    bool stuffingFlag = false;
    float stuffingDelay = kStuffingDelay;
    bool listening_ = false;
    bool waitingForCatLogged_ = false;
    std::int32_t shownPictureCat_ = -1;
    float sincePictureCheck_ = 0;
    Vellum::CountingNumber cookiesShown_;
    Vellum::CountingNumber gemsShown_;
};
