#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <cstdint>
#include <vector>

namespace Vellum::Platform {
class AudioSource;
class Image;
class Slider;
class Text;
}  // namespace Vellum::Platform

// The cat level panel's content: the selected cat's name, attack and level, and an
// experience bar that fills by the experience a delivered gift box brought, wrapping
// to the next level as it goes. It only animates; the levelling is the gift box's.
class CatDataInfo : public Vellum::Platform::Component {
public:
    // Bar units the fill covers per second, as a share of the level's requirement.
    static constexpr float kFillShareOfLevelPerSecond = 1.5f;
    // A gain of many levels fills faster: all of it within about this long.
    static constexpr float kLongFillSeconds = 2.5f;
    // How long the level label swells when a level is reached.
    static constexpr float kFlourishSeconds = 0.45f;

    std::vector<std::int32_t> requiredExperiences;
    std::int32_t CatLevel = 0;        // the level the bar shows; 0 until an animation starts
    std::int32_t catExperiences = 0;  // the experience at the start of the level shown
    float experienceDelta = 0;        // the experience still to animate
    bool startExpAnimation = false;

    Vellum::Platform::Ref<Vellum::Platform::Text> catName;
    Vellum::Platform::Ref<Vellum::Platform::Text> catATK;
    Vellum::Platform::Ref<Vellum::Platform::Text> levelText;
    Vellum::Platform::Ref<Vellum::Platform::Text> expAmount;
    Vellum::Platform::Ref<Vellum::Platform::Slider> expBar;
    Vellum::Platform::Ref<Vellum::Platform::Image> catPortrait;  // optional: the cat's portrait
    Vellum::Platform::Ref<Vellum::Platform::Text> expGained;    // optional: "+198 EXP"
    Vellum::Platform::Ref<Vellum::Platform::AudioSource> levelUpSound;  // optional: plays at each level reached

    CatDataInfo();

    void AssignData();
    void StartExpAnimation(int _delta, int initialLevel, int initialExp);
    // One frame of the fill (the component runs it every frame while filling).
    void StepFill(float frameSeconds);

    // The levels the fill started now crosses, and those it has reached so far.
    std::int32_t levelsToGain() const { return levelsToGain_; }
    std::int32_t levelsReached() const { return levelsReached_; }

protected:
    void Start() override;
    void Update() override;

private:
    bool atTop() const;
    void reachedLevel();
    void flourish(float frameSeconds);
    void showLevel(std::int32_t level);
    void showAmount();

    std::int32_t levelsToGain_ = 0;
    std::int32_t levelsReached_ = 0;
    float fillShare_ = kFillShareOfLevelPerSecond;
    float flourishFor_ = -1;  // seconds since the last level was reached (negative: none)
};
