#pragma once

#include "Framework/LocalizedText.hpp"
#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"

#include <map>
#include <memory>
#include <string>

class RewardController;

namespace Vellum {
class CatModel;
}
namespace Vellum::Platform {
class Button;
class Image;
class SkeletonData;
class Slider;
class Text;
}  // namespace Vellum::Platform

// A held cat's page: its tier art, an animated portrait, level and name, back story,
// friendship level and the three letters it unlocks, its star rank with the fragment
// progress, making it the home cat, and the star upgrade.
class CatInfoController : public Vellum::Platform::Component {
public:
    static constexpr const char* kCatRenderer = "CatRenderer";

    // Scene references.
    Vellum::Platform::Ref<Vellum::Platform::Image> tierBackground;
    Vellum::Platform::Ref<Vellum::Platform::Image> tierIcon;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> catRenderer;
    // Where the portrait is made (this page's object when unset).
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> portraitParent;
    Vellum::Platform::Ref<Vellum::Platform::Text> friendshipLevelText;
    Vellum::Platform::Ref<Vellum::Platform::Text> levelAndNameText;
    Vellum::Platform::Ref<Vellum::Platform::Text> backStoryText;
    Vellum::Platform::Ref<Vellum::Platform::Text> starLevelText;
    Vellum::Platform::Ref<Vellum::Platform::Button> level1Mail;
    Vellum::Platform::Ref<Vellum::Platform::Button> level50Mail;
    Vellum::Platform::Ref<Vellum::Platform::Button> level100Mail;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> level1MailLockIcon;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> level50MailLockIcon;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> level100MailLockIcon;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> friendshipLetter;
    Vellum::Platform::Ref<Vellum::Platform::Text> friendshipLetterText;
    Vellum::Platform::Ref<Vellum::Platform::Text> catNameLevelText;
    Vellum::Platform::Ref<Vellum::Platform::Slider> starLevelProgress;
    Vellum::Platform::Ref<Vellum::Platform::Text> starLevelProgressText;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> upgradableIcon;
    Vellum::Platform::Ref<Vellum::Platform::Button> starLevelUpgradeButton;
    Vellum::Platform::Ref<Vellum::Platform::Button> summonCatButton;
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> rewardControl;
    // Held for the scene; no logic reads them.
    Vellum::Platform::Ref<Vellum::Platform::Image> catImage;
    Vellum::Platform::Ref<Vellum::Platform::Text> attackScoreText;

    void ReloadCatInfo(Vellum::CatModel* targetCat, const std::map<std::string, std::string>& catIntroductions);
    void changeCat();
    void ShowCatFriendshipLetter(int friendshipLevel);
    void upgradeCatStarLevel();

    Vellum::CatModel* currentCat() const { return _currentCat; }
    // The upgrade is offered: the fragments reached the requirement (or went past it).
    bool upgradeOffered() const;

private:
    Vellum::Platform::Routine upgradeStarLevel();
    ::RewardController* rewards() const;
    void buildPortrait(std::shared_ptr<const Vellum::Platform::SkeletonData> data, int forCatID);
    // The text of the entry's key, or empty when the entry lacks it.
    // The introduction's text of `key` ("introduction", "level1Letter", ...) in the player's
    // language: the entry carries the English under the key with "EN" after it.
    Vellum::LocalText introductionText(const std::string& key) const;

    Vellum::CatModel* _currentCat = nullptr;
    std::map<std::string, std::string> _catIntroductions;
};
