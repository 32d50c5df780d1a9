/*
 * Shows and hides the loading overlays and writes their progress and caption into UI elements that
 * may be absent. Each element is reached through a reference that is tested first, so an overlay
 * lacking a bar or a label skips that part. Opening and closing are coroutines: the fading overlay
 * activates its object before its alpha rises and deactivates it only after the alpha is back at
 * 0. Cloning repoints the references, so a copy drives its own elements.
 */
#include "GameFlowSystem/UILoading.hpp"

#include "Platform/Math.hpp"

#include <cmath>

namespace Vellum::GameFlowSystem {

using Platform::NextFrame;
using Platform::Routine;

namespace {
// Moves toward `target` by `step`, landing on it once within one step. The tolerance keeps
// rounding in the running sum from adding a frame: 50 steps of 0.02 are a whole fade.
float fadeToward(float current, float target, float step) {
    // Returning the target itself gives the exact 0 or 1 that ends the loops in Open and Close.
    if (std::fabs(target - current) <= step + 1e-5f) return target;
    return Platform::moveTowards(current, target, step);
}
}  // namespace

// The value is not clamped: 0.125 becomes 12.5 and reads "13%", and 1.5 reads "150%".
std::string FormatPercentage(float value) {
    // Midpoints round away from zero, as the "#0" format does.
    return std::to_string(std::lround(static_cast<double>(value) * 100.0)) + "%";
}

Routine UILoading::Open() {
    sceneObject().SetActive(true);
    co_await NextFrame{};
}

Routine UILoading::Close() {
    sceneObject().SetActive(false);
    co_await NextFrame{};
}

std::string UILoading::captionText() const {
    if (auto* rich = loadingTextRich.get()) return rich->text;
    if (auto* plain = loadingText.get()) return plain->text;
    return {};
}

void UILoading::setCaptionText(const std::string& text) {
    if (auto* rich = loadingTextRich.get()) {
        rich->text = text;
    } else if (auto* plain = loadingText.get()) {
        plain->text = text;
    }
}

void UILoading::OnCloned(const Platform::CloneMap& map) {
    auto remap = [&map](auto& ref) {
        if (auto* original = ref.get()) {
            // An element outside the cloned objects has no copy in the map, and its reference then
            // stays on the original.
            if (auto* copy = map.mapAs(original)) ref.reset(copy);
        }
    };
    remap(imgProgress);
    remap(txtProgress);
    remap(txtProgressRich);
    remap(loadingText);
    remap(loadingTextRich);
}

float TitleLoadingUI::GetProgress() const {
    auto* image = imgProgress.get();
    return image ? image->fillAmount : 0.0f;
}

void TitleLoadingUI::SetProgress(float value) {
    if (auto* image = imgProgress.get()) image->fillAmount = value;
    if (auto* rich = txtProgressRich.get()) {
        rich->text = FormatPercentage(value);
    } else if (auto* plain = txtProgress.get()) {
        plain->text = FormatPercentage(value);
    }
}

Routine UIConnecting::Open() {
    sceneObject().SetActive(true);
    co_return;
}

Routine UIConnecting::Close() {
    sceneObject().SetActive(false);
    co_return;
}

float UILoadingExample::GetProgress() const {
    auto* image = imgProgress.get();
    return image ? image->fillAmount : 0.0f;
}

void UILoadingExample::SetProgress(float value) {
    if (auto* image = imgProgress.get()) image->fillAmount = value;
    if (auto* plain = txtProgress.get()) plain->text = FormatPercentage(value);
}

Routine UILoadingExample::Open() {
    auto* group = canvasGroup.get();
    if (group) {
        // Alpha drops to 0 before the object is activated, so the overlay cannot flash up at its
        // previous alpha.
        group->alpha = 0;
        group->blocksRaycasts = true;
    }
    sceneObject().SetActive(true);
    while (group && group->alpha < 1.0f) {
        // The speed is alpha per frame, not per second, so the length of the fade follows the
        // frame rate.
        group->alpha = fadeToward(group->alpha, 1.0f, fadeInSpeed);
        co_await NextFrame{};
        // The reference is read again after the wait; if it has become null, the fade simply ends.
        group = canvasGroup.get();
    }
}

Routine UILoadingExample::Close() {
    auto* group = canvasGroup.get();
    if (group) {
        group->alpha = 1;
        // The screen below shows through from the first step of the fade: it takes the taps.
        group->blocksRaycasts = false;
    }
    // Without a canvas group the loop is skipped and the object is deactivated at once.
    while (group && group->alpha > 0.0f) {
        group->alpha = fadeToward(group->alpha, 0.0f, fadeOutSpeed);
        co_await NextFrame{};
        group = canvasGroup.get();
    }
    sceneObject().SetActive(false);
}

void UILoadingExample::OnCloned(const Platform::CloneMap& map) {
    UILoading::OnCloned(map);
    if (auto* original = canvasGroup.get()) {
        if (auto* copy = map.mapAs(original)) canvasGroup.reset(copy);
    }
}

}  // namespace Vellum::GameFlowSystem
