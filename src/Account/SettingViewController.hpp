#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <string>

namespace Vellum::Platform {
class Image;
class Slider;
}  // namespace Vellum::Platform

// The settings screen: the music and sound-effect switches, outside links opened in the
// system browser, and signing out.
class SettingViewController : public Vellum::Platform::Component {
public:
    // On/off indicators: 1 on, 0 off.
    Vellum::Platform::Ref<Vellum::Platform::Slider> musicIndicator;
    Vellum::Platform::Ref<Vellum::Platform::Slider> sfxIndicator;
    // The switches' pictures, swapped with the state.
    Vellum::Platform::Ref<Vellum::Platform::Image> musicSwitch;
    Vellum::Platform::Ref<Vellum::Platform::Image> sfxSwitch;

    void SetMusicActive();
    void SetSFXActive();
    void OnClickSignOut();
    // Opens an http or https address in the system browser, with the characters an
    // address may not hold (spaces, non-ASCII text) percent-encoded. False when refused.
    bool openURL(const std::string& unencodedUrl);

    static std::string EncodeUrl(const std::string& unencodedUrl);

protected:
    void Start() override;

private:
    void show();
};
