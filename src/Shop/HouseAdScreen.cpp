/*
 * Mirrors the ad service on screen by polling it each frame instead of receiving events. Update
 * compares isShowing with wasShowing_ to find the frames where an ad starts or ends, while Skip
 * leaves skipped_ behind so that the ending frame can tell a skipped ad from a watched one.
 */
#include "Shop/HouseAdScreen.hpp"

#include "Framework/LocalizedText.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/Services/VideoAds.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Text.hpp"

#include <cmath>

using namespace Vellum::Platform;

VideoAds* HouseAdScreen::ads() const {
    auto* hub = engine().facility<ServiceHub>();
    return hub ? &hub->ads() : nullptr;
}

void HouseAdScreen::Awake() {
    if (skipButton) skipButton->onClick.AddListener(*this, &HouseAdScreen::Skip);
    if (closeButton) closeButton->onClick.AddListener(*this, &HouseAdScreen::Close);
    setShown(false, false, false);
    if (bannerStrip) bannerStrip->SetActive(false);
}

void HouseAdScreen::setShown(bool screen, bool skip, bool close) {
    // Compares before switching, because Update calls this on each frame of an ad and only a real
    // change should reach SetActive.
    if (adScreen && adScreen->activeSelf() != screen) adScreen->SetActive(screen);
    if (skipButton && skipButton->sceneObject().activeSelf() != skip) skipButton->sceneObject().SetActive(skip);
    if (closeButton && closeButton->sceneObject().activeSelf() != close) closeButton->sceneObject().SetActive(close);
}

void HouseAdScreen::Update() {
    auto* service = ads();
    if (!service) return;
    if (bannerStrip && bannerStrip->activeSelf() != service->isBannerShown()) {
        bannerStrip->SetActive(service->isBannerShown());
    }
    if (service->isShowing()) {
        if (!wasShowing_) {
            skipped_ = false;
            armSkip(false);
        }
        wasShowing_ = true;
        setShown(true, true, false);
        // Rounds up, so 4.2 seconds left reads 5 and the count does not reach 0 while time
        // remains. Once skip is armed the countdown is left alone, otherwise the next frame would
        // overwrite the warning.
        const int left = static_cast<int>(std::ceil(service->showingSecondsLeft()));
        if (countdown && !skipArmed_) Vellum::SetText(*countdown, "Ads.EndsIn", left);
        return;
    }
    if (wasShowing_) {
        wasShowing_ = false;
        if (skipped_) {
            setShown(false, false, false);
        } else {
            // Runs only on the frame the ad ends; repeating it each frame would reopen the screen
            // after Close.
            setShown(true, false, true);
            if (countdown) Vellum::SetText(*countdown, "Ads.Thanks");
        }
    }
}

void HouseAdScreen::armSkip(bool armed) {
    skipArmed_ = armed;
    Text* caption = skipButton ? skipButton->sceneObject().getComponentInChildren<Text>(true) : nullptr;
    if (caption) Vellum::SetText(*caption, armed ? "Ads.SkipConfirm" : "Common.Skip");
    if (armed && countdown) Vellum::SetText(*countdown, "Ads.SkipWarning");
}

void HouseAdScreen::Skip() {
    auto* service = ads();
    if (!service || !service->isShowing()) return;
    // Skipping forfeits the reward: the first press says so, the second skips.
    if (!skipArmed_) {
        armSkip(true);
        return;
    }
    // Disarms first, which puts the plain caption back, and sets skipped_ before the next Update
    // sees the ad gone.
    armSkip(false);
    skipped_ = true;
    service->skip();
    setShown(false, false, false);
}

void HouseAdScreen::Close() { setShown(false, false, false); }
