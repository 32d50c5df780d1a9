/*
 * Shows the stored sound switches, flips them on a click, and puts a confirmation between an
 * anonymous player and signing out. SettingsManager holds the switch state: a toggle writes there
 * and then redraws both switches from it through show(), so the screen keeps no copy of its own.
 * The sign-out click either goes straight to AuthManager or opens the panel, whose three answers
 * close it first and then sign out, do nothing more, or start a save transfer.
 */
#include "Account/SettingViewController.hpp"

#include "Account/AuthManager.hpp"
#include "Account/SaveTransferController.hpp"
#include "Account/SettingsManager.hpp"
#include "Framework/Localization.hpp"
#include "Framework/LocalizedText.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/Browser.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Slider.hpp"
#include "Platform/UI/Text.hpp"

#include <cstdio>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

constexpr const char* kSwitchOn = "Assets/Resources_moved/UI/switch_on.png";
constexpr const char* kSwitchOff = "Assets/Resources_moved/UI/switch_off.png";

void showSwitch(Slider* indicator, Image* picture, bool on) {
    if (indicator) indicator->setValue(on ? 1.0f : 0.0f);
    if (picture) {
        picture->spritePath = on ? kSwitchOn : kSwitchOff;
        // The sprite held so far belongs to the previous path, so it is dropped whenever a path is
        // set; otherwise the picture could keep showing the other state.
        picture->sprite.reset();
    }
}

}  // namespace

void SettingViewController::Start() { show(); }

void SettingViewController::show() {
    auto& settings = SettingsManager::Instance();
    showSwitch(musicIndicator.get(), musicSwitch.get(), settings.IsMusicActive());
    showSwitch(sfxIndicator.get(), sfxSwitch.get(), settings.IsSFXActive());
}

void SettingViewController::SetMusicActive() {
    auto& settings = SettingsManager::Instance();
    settings.setMusicActive(!settings.IsMusicActive());
    show();
}

void SettingViewController::SetSFXActive() {
    auto& settings = SettingsManager::Instance();
    settings.setSFXActive(!settings.IsSFXActive());
    show();
}

namespace {

constexpr const char* kSignOutWithCode = "Settings.SignOutWithCode";
constexpr const char* kSignOutWithFile = "Settings.SignOutWithFile";

// Without a service hub the answer is no, and the save file is offered. The panel's texts and
// OfferSaveTransfer both ask here, which keeps the caption in step with what the button does.
bool transferCodesOffered(Engine& engine) {
    auto* hub = engine.facility<ServiceHub>();
    return hub && hub->auth().transferCodesSupported();
}

}  // namespace

void SettingViewController::OnClickSignOut() {
    if (!AuthManager::IsInitialized()) return;
    // With no panel to ask on, an anonymous player is signed out directly, just like one with an
    // account.
    if (!AuthManager::Instance().SignedInAnonymously() || !signOutConfirmPanel) {
        AuthManager::Instance().OnClickSignOut();
        return;
    }
    const bool codes = transferCodesOffered(engine());
    if (signOutConfirmText) SetText(*signOutConfirmText, codes ? kSignOutWithCode : kSignOutWithFile);
    if (signOutOfferCaption) SetText(*signOutOfferCaption, codes ? "Transfer.GetCode" : "Save.Export");
    Log::info("Sign-out of an anonymous player: asking first");
    signOutConfirmPanel->SetActive(true);
}

void SettingViewController::ConfirmSignOut() {
    if (signOutConfirmPanel) signOutConfirmPanel->SetActive(false);
    if (AuthManager::IsInitialized()) AuthManager::Instance().OnClickSignOut();
}

void SettingViewController::CancelSignOut() {
    if (signOutConfirmPanel) signOutConfirmPanel->SetActive(false);
    Log::info("Sign-out cancelled");
}

// Taking the offer does not sign out: the panel closes, the player stays signed in and has to
// press sign-out again afterwards.
void SettingViewController::OfferSaveTransfer() {
    if (signOutConfirmPanel) signOutConfirmPanel->SetActive(false);
    auto* transfer = saveTransfer.get();
    if (!transfer) return;
    if (transferCodesOffered(engine())) {
        transfer->MakeTransferCode();
    } else {
        transfer->ExportSave();
    }
}

std::string SettingViewController::EncodeUrl(const std::string& unencodedUrl) {
    // Characters an address may hold as they are; "%" stays so an address already encoded is kept.
    static constexpr std::string_view kKept =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&'()*+,;=%";
    std::string encoded;
    for (unsigned char c : unencodedUrl) {
        if (kKept.find(static_cast<char>(c)) != std::string_view::npos) {
            encoded += static_cast<char>(c);
        } else {
            // Room for a percent sign, two hex digits and the terminator. The byte is read as
            // unsigned so that it stays within 0 to 255 and fits two digits: a space gives "%20",
            // and the UTF-8 bytes C3 A9 give "%C3%A9".
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    return encoded;
}

bool SettingViewController::openURL(const std::string& unencodedUrl) {
    auto* hub = engine().facility<ServiceHub>();
    if (!hub) {
        Log::error("No browser to open " + unencodedUrl);
        return false;
    }
    // The browser itself refuses anything but http and https.
    return hub->browser().openUrl(EncodeUrl(unencodedUrl));
}
