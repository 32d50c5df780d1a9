#include "Collection/CatDataInfo.hpp"

#include "Cats/CatDataManager.hpp"
#include "Cats/CatExperience.hpp"
#include "Cats/DisplayNames.hpp"
#include "Framework/LocalizedText.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Slider.hpp"
#include "Platform/UI/Text.hpp"

#include <algorithm>
#include <cmath>
#include <string>

using namespace Vellum;
using namespace Vellum::Platform;

CatDataInfo::CatDataInfo() : requiredExperiences(CatExperience::BuildRequiredExperiences()) {}

void CatDataInfo::Start() { AssignData(); }

void CatDataInfo::Update() {
    const float dt = engine().time().unscaledDeltaTime();
    if (startExpAnimation) StepFill(dt);
    flourish(dt);
}

void CatDataInfo::reachedLevel() {
    ++levelsReached_;
    flourishFor_ = 0;
    if (levelUpSound) levelUpSound->Play();
}

void CatDataInfo::flourish(float frameSeconds) {
    if (flourishFor_ < 0 || !levelText) return;
    flourishFor_ += frameSeconds;
    const float t = std::clamp(flourishFor_ / kFlourishSeconds, 0.0f, 1.0f);
    // Up to 1.45 times its size and back, easing out.
    const float scale = 1.0f + 0.45f * std::sin(t * 3.14159265f) * (1.0f - 0.3f * t);
    levelText->sceneObject().transform().setLocalScale({scale, scale, 1});
    if (t >= 1) {
        levelText->sceneObject().transform().setLocalScale({1, 1, 1});
        flourishFor_ = -1;
    }
}

bool CatDataInfo::atTop() const { return CatLevel >= CatExperience::kMaxLevel; }

void CatDataInfo::showLevel(std::int32_t level) {
    if (levelText) levelText->text = "LV" + std::to_string(level);
}

void CatDataInfo::showAmount() {
    if (!expAmount || !expBar) return;
    if (atTop()) {
        expAmount->text = "MAX";
        return;
    }
    expAmount->text = std::to_string(static_cast<std::int64_t>(expBar->value())) + "/" +
                      std::to_string(static_cast<std::int64_t>(expBar->maxValue));
}

void CatDataInfo::AssignData() {
    CatModel* cat = CatDataManager::IsInitialized() ? CatDataManager::Instance().CurrentCat : nullptr;
    if (cat) {
        if (catName) SetText(*catName, CatDisplayName(*cat));
        if (catATK) catATK->text = std::to_string(cat->attackPoints);
        if (catPortrait) {
            catPortrait->sprite = nullptr;
            catPortrait->spritePath = "Assets/Resources_moved/頭貼/" + cat->name + ".png";
        }
    }
    // Before an animation the panel shows the cat's own level.
    const std::int32_t shownLevel = CatLevel > 0 ? CatLevel : (cat ? cat->level : 0);
    showLevel(shownLevel);
    if (!expBar) return;
    if (atTop()) {
        // Level 100 is the end: a full bar.
        expBar->maxValue = 1;
        expBar->setValue(1);
    } else {
        // The bar of level L runs to what level L needs for the next one (entry L - 1).
        expBar->maxValue = static_cast<float>(CatExperience::RequiredAt(requiredExperiences, CatLevel));
        expBar->setValue(static_cast<float>(catExperiences));
    }
    showAmount();
}

void CatDataInfo::StartExpAnimation(int _delta, int initialLevel, int initialExp) {
    experienceDelta = static_cast<float>(std::max(_delta, 0));
    CatLevel = initialLevel;
    catExperiences = std::max(initialExp, 0);
    AssignData();
    startExpAnimation = !atTop() && experienceDelta > 0;
    // The levels this gain crosses, as the gift box will level the cat: a long way fills faster.
    levelsToGain_ = 0;
    levelsReached_ = 0;
    std::int64_t left = static_cast<std::int64_t>(experienceDelta) + catExperiences;
    for (std::int32_t level = CatLevel; level < CatExperience::kMaxLevel; ++level) {
        const std::int64_t need = CatExperience::RequiredAt(requiredExperiences, level);
        if (need <= 0 || left < need) break;
        left -= need;
        ++levelsToGain_;
    }
    fillShare_ = std::max(kFillShareOfLevelPerSecond, static_cast<float>(levelsToGain_) / kLongFillSeconds);
    if (expGained) {
        if (_delta > 0) SetText(*expGained, "Cats.ExpGained", _delta);
        else SetPlainText(*expGained, "");
    }
}

void CatDataInfo::StepFill(float frameSeconds) {
    if (!expBar || atTop()) {
        startExpAnimation = false;
        return;
    }
    const float t = std::clamp(frameSeconds, 0.0f, 1.0f);
    if (expBar->maxValue - expBar->value() <= 0.1f) {
        ++CatLevel;
        showLevel(CatLevel);
        reachedLevel();
        catExperiences = 0;
        if (atTop()) {
            expBar->maxValue = 1;
            expBar->setValue(1);
            showAmount();
            startExpAnimation = false;
            return;
        }
        expBar->setValue(0);
        expBar->maxValue = static_cast<float>(CatExperience::RequiredAt(requiredExperiences, CatLevel));
    }
    const float value = expBar->value();
    const float top = expBar->maxValue;
    // The bar moves at a pace set by the level's size, never past the experience left
    // to show nor past the top of the level.
    const float move = std::min({experienceDelta, top - value, top * fillShare_ * t});
    expBar->setValue(value + move);
    experienceDelta -= move;
    if (experienceDelta <= 0.001f) {
        experienceDelta = 0;
        startExpAnimation = false;
        // The last step may have filled the level exactly: show the wrap.
        if (expBar->maxValue - expBar->value() <= 0.1f) StepFill(0);
        startExpAnimation = false;
    }
    showAmount();
}
