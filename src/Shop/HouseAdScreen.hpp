#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

namespace Vellum::Platform {
class Button;
class Text;
class VideoAds;
}  // namespace Vellum::Platform

// Draws the house advertisements of the embedded backend: a full-screen placeholder while
// a video ad runs, with a countdown and a skip button, then a close button once it was
// watched to the end; and the banner strip while a banner is shown.
class HouseAdScreen : public Vellum::Platform::Component {
public:
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> adScreen;
    Vellum::Platform::Ref<Vellum::Platform::Text> countdown;
    Vellum::Platform::Ref<Vellum::Platform::Button> skipButton;
    Vellum::Platform::Ref<Vellum::Platform::Button> closeButton;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> bannerStrip;

    void Skip();
    void Close();

protected:
    void Awake() override;
    void Update() override;

private:
    Vellum::Platform::VideoAds* ads() const;
    void setShown(bool screen, bool skip, bool close);
    void armSkip(bool armed);

    bool wasShowing_ = false;
    bool skipped_ = false;
    bool skipArmed_ = false;  // the first press on skip warns; the second skips
};
