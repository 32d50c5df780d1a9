#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"
#include "Platform/UI/CanvasGroup.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Text.hpp"

#include <string>

namespace Vellum::GameFlowSystem {

// "{0:#0}%": the value times 100, rounded to a whole number, and a percent sign.
std::string FormatPercentage(float value);

// A screen-covering loading overlay: a progress bar, a percentage and a caption.
// Known by the name of its scene object.
class UILoading : public Platform::Component {
public:
    Platform::Ref<Platform::Image> imgProgress;
    Platform::Ref<Platform::Text> txtProgress;
    Platform::Ref<Platform::Text> txtProgressRich;
    Platform::Ref<Platform::Text> loadingText;
    Platform::Ref<Platform::Text> loadingTextRich;

    virtual float GetProgress() const = 0;
    virtual void SetProgress(float value) = 0;
    virtual std::string GetLoadingText() const = 0;
    virtual void SetLoadingText(const std::string& text) = 0;
    // Shows the overlay (activates its object, then one frame).
    virtual Platform::Routine Open();
    // Hides the overlay (deactivates its object, then one frame).
    virtual Platform::Routine Close();

protected:
    // The caption goes to the rich-text element when there is one.
    std::string captionText() const;
    void setCaptionText(const std::string& text);
    void OnCloned(const Platform::CloneMap& map) override;
};

// The overlay of the player-status check after sign-in.
class TitleLoadingUI : public UILoading {
public:
    float GetProgress() const override;
    void SetProgress(float value) override;
    std::string GetLoadingText() const override { return captionText(); }
    void SetLoadingText(const std::string& text) override { setCaptionText(text); }
};

// A "connecting" overlay that shows no progress; it opens and closes without waiting a frame.
class UIConnecting : public UILoading {
public:
    float GetProgress() const override { return progress_; }
    void SetProgress(float value) override { progress_ = value; }
    std::string GetLoadingText() const override { return text_; }
    void SetLoadingText(const std::string& text) override { text_ = text; }
    Platform::Routine Open() override;
    Platform::Routine Close() override;

private:
    float progress_ = 0;
    std::string text_;
};

// An overlay that fades in and out through its canvas group.
class UILoadingExample : public UILoading {
public:
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    float fadeInSpeed = 0.02f;
    float fadeOutSpeed = 0.02f;

    float GetProgress() const override;
    void SetProgress(float value) override;
    std::string GetLoadingText() const override { return captionText(); }
    void SetLoadingText(const std::string& text) override { setCaptionText(text); }
    Platform::Routine Open() override;
    Platform::Routine Close() override;

protected:
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Vellum::GameFlowSystem
