#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <string>

namespace Vellum::Platform {
class Image;
class SceneObject;
class Slider;
class Text;
}  // namespace Vellum::Platform
class SaveTransferController;

// The settings screen: the music and sound-effect switches, outside links opened in the
// system browser, and signing out. A player who signed in anonymously is asked first
// ("SignOutConfirmPanel"): once signed out, only a transfer code or a save file reaches
// the save again, and the panel offers the one the services support.
class SettingViewController : public Vellum::Platform::Component {
public:
    // On/off indicators: 1 on, 0 off.
    Vellum::Platform::Ref<Vellum::Platform::Slider> musicIndicator;
    Vellum::Platform::Ref<Vellum::Platform::Slider> sfxIndicator;
    // The switches' pictures, swapped with the state.
    Vellum::Platform::Ref<Vellum::Platform::Image> musicSwitch;
    Vellum::Platform::Ref<Vellum::Platform::Image> sfxSwitch;

    Vellum::Platform::Ref<Vellum::Platform::SceneObject> signOutConfirmPanel;
    Vellum::Platform::Ref<Vellum::Platform::Text> signOutConfirmText;
    Vellum::Platform::Ref<Vellum::Platform::Text> signOutOfferCaption;
    Vellum::Platform::Ref<SaveTransferController> saveTransfer;

    void SetMusicActive();
    void SetSFXActive();
    // Signs out, or for an anonymous player first shows the confirmation.
    void OnClickSignOut();
    void ConfirmSignOut();
    void CancelSignOut();
    // The confirmation's offer: closes it and makes a transfer code (hosted server) or
    // exports a save file (embedded), shown on the settings panel.
    void OfferSaveTransfer();
    // Opens an http or https address in the system browser, with the characters an
    // address may not hold (spaces, non-ASCII text) percent-encoded. False when refused.
    bool openURL(const std::string& unencodedUrl);

    static std::string EncodeUrl(const std::string& unencodedUrl);

protected:
    void Start() override;

private:
    void show();
};
