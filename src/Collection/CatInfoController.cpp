/*
 * Fills the page of one cat and carries out what the player does there: summoning the cat, reading
 * its friendship letters and raising its star level. ReloadCatInfo stores the shown cat and its
 * texts, and the other methods work from those, doing nothing while no cat is set. The portrait
 * comes later, from an asynchronous load that ends in buildPortrait. A star upgrade waits for the
 * data manager's answer, then reloads the page and may open the reward panel.
 */
#include "Collection/CatInfoController.hpp"

#include "Cats/CatDataManager.hpp"
#include "Cats/CatDisplay.hpp"
#include "Cats/DisplayNames.hpp"
#include "Collection/ImageLoads.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Skeleton/AnimationState.hpp"
#include "Platform/Skeleton/SkeletonDataLoader.hpp"
#include "Platform/Skeleton/SkeletonGraphic.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Slider.hpp"
#include "Platform/UI/Text.hpp"
#include "Quests/RewardModel.hpp"
#include "Summon/RewardController.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

CatDataManager* catsOrNull() { return CatDataManager::IsInitialized() ? &CatDataManager::Instance() : nullptr; }

// Button and lock are always set as opposites: an unlocked letter can be pressed and shows no
// lock.
void setLetter(const Ref<Button>& mail, const Ref<SceneObject>& lockIcon, bool unlocked) {
    if (mail) mail->interactable = unlocked;
    if (lockIcon) lockIcon->SetActive(!unlocked);
}

}  // namespace

// English texts sit beside the main ones under the key with "EN" added, such as "introduction" and
// "introductionEN". Without a main text the result is empty even if an English one exists; without
// an English text the second part is an empty string.
LocalText CatInfoController::introductionText(const std::string& key) const {
    const auto found = _catIntroductions.find(key);
    if (found == _catIntroductions.end()) return LocalText(std::string());
    const auto english = _catIntroductions.find(key + "EN");
    return LocalText::both(found->second, english == _catIntroductions.end() ? std::string() : english->second);
}

bool CatInfoController::upgradeOffered() const {
    // A third duplicate can carry the fragments past the requirement; it stays upgradable.
    return _currentCat && _currentCat->starFragments >= _currentCat->starUpgradeRequiredAmount;
}

void CatInfoController::ReloadCatInfo(CatModel* targetCat, const std::map<std::string, std::string>& catIntroductions) {
    if (!targetCat) return;
    // Stored before the widgets are filled, because introductionText and upgradeOffered read these
    // members. The page does not own the cat, so the record must outlive its display here.
    _currentCat = targetCat;
    // After a star upgrade the argument is this very member; assigning a map to itself leaves its
    // contents intact.
    _catIntroductions = catIntroductions;
    const CatModel& cat = *targetCat;

    Collection::loadInto(tierBackground, "喵喵收藏冊/喵喵介紹/" + cat.tier + "_bg");
    Collection::loadInto(tierIcon, "喵喵收藏冊/喵喵介紹/" + cat.tier + "_icon");

    Ref<CatInfoController> self(this);
    // The id is copied for the callback, so buildPortrait can compare it with the cat shown when
    // the load ends.
    const int catID = cat.id;
    loadSkeletonDataAsync("Rigging_Animations/Cats/Cats_AssetBundle/" + cat.name + "/" + cat.name + "_SkeletonData.asset",
                          [self, catID](SkeletonDataLoadResult loaded) {
                              if (!self) return;
                              if (!loaded.success) {
                                  Log::error("Cat page: the portrait could not be loaded: " + loaded.error);
                                  return;
                              }
                              self->buildPortrait(loaded.data, catID);
                          });

    if (friendshipLevelText) SetPlainText(*friendshipLevelText, std::to_string(cat.friendshipLevel));
    // A friendship level of 60, for instance, unlocks the first two letters and leaves the third
    // locked.
    setLetter(level1Mail, level1MailLockIcon, cat.friendshipLevel >= 1);
    setLetter(level50Mail, level50MailLockIcon, cat.friendshipLevel >= 50);
    setLetter(level100Mail, level100MailLockIcon, cat.friendshipLevel >= 100);
    if (levelAndNameText) SetText(*levelAndNameText, "Collection.LevelAndName", cat.level, CatDisplayName(cat));
    if (backStoryText) SetText(*backStoryText, introductionText("introduction"));
    if (starLevelText) SetText(*starLevelText, "Collection.StarLevel", cat.starLevel);
    if (starLevelProgress) {
        // A requirement of 0 would divide by zero, so the bar is set to empty instead; 3 fragments
        // of 4 give 0.75.
        starLevelProgress->setValue(cat.starUpgradeRequiredAmount == 0
                                        ? 0.0f
                                        : static_cast<float>(cat.starFragments) /
                                              static_cast<float>(cat.starUpgradeRequiredAmount));
    }
    if (starLevelProgressText) {
        starLevelProgressText->text = std::to_string(cat.starFragments) + "/" + std::to_string(cat.starUpgradeRequiredAmount);
    }
    // The same test guards upgradeCatStarLevel, so the button appears just when a press would be
    // accepted.
    const bool offered = upgradeOffered();
    if (upgradableIcon) upgradableIcon->SetActive(offered);
    if (starLevelUpgradeButton) starLevelUpgradeButton->sceneObject().SetActive(offered);
    auto* cats = catsOrNull();
    // Compares pointers, not ids: the cat counts as already chosen only when the page was given
    // the same object that the manager holds as CurrentCat.
    if (summonCatButton) summonCatButton->interactable = !(cats && cats->CurrentCat == targetCat);
}

void CatInfoController::buildPortrait(std::shared_ptr<const SkeletonData> data, int forCatID) {
    // A slow load for a cat no longer shown does not replace the portrait of the one shown.
    if (!_currentCat || _currentCat->id != forCatID) return;
    // Reloading the same cat, as after a star upgrade, passes the check above, so the earlier
    // portrait has to go here or two would overlap.
    if (catRenderer) engine().destroy(*catRenderer);
    SceneObject& parent = portraitParent ? *portraitParent : sceneObject();
    SceneObject& object = engine().createObject(kCatRenderer, &parent);
    auto& rect = object.addComponent<RectTransform>();
    rect.anchoredPosition = {86.7f, 85.46f};
    rect.sizeDelta = {0, 0};
    object.transform().setLocalScale({1, 1, 1});
    // The skin follows the weapon: "yes" when it is equipped, "no" otherwise.
    const char* skin = _currentCat->isWeaponEquipped ? "yes" : "no";
    auto& graphic = SkeletonGraphic::NewSkeletonGraphic(object, std::move(data), skin, "Idle");
    if (graphic.valid()) {
        graphic.Skeleton().SetSkin(skin);
        graphic.AnimationState().SetAnimation(0, "idle", true);
    }
    // Remembered so that the next build can destroy it.
    catRenderer.reset(&object);
}

void CatInfoController::changeCat() {
    auto* cats = catsOrNull();
    if (!cats || !_currentCat) return;
    // The home display shows the cat from the next visit on; it selects the cat too.
    if (CatDisplay::IsInitialized()) {
        CatDisplay::Instance().changeCat(_currentCat);
    } else {
        cats->updateSelectedCat(_currentCat);
    }
    // The page is not reloaded here, so the button is disabled by hand, matching what
    // ReloadCatInfo would set for the current cat.
    if (summonCatButton) summonCatButton->interactable = false;
    NotificationCenter::NotifyEvent(Events::CatSummoned);
}

// The argument chooses which letter to show, while the title gives the cat's own friendship level.
// A number other than 1, 50 or 100 leaves the letter text unchanged.
void CatInfoController::ShowCatFriendshipLetter(int friendshipLevel) {
    if (!_currentCat) return;
    if (friendshipLetter) friendshipLetter->SetActive(true);
    if (catNameLevelText) {
        SetText(*catNameLevelText, "Collection.LetterTitle", _currentCat->friendshipLevel, CatDisplayName(*_currentCat));
    }
    const char* key = friendshipLevel == 100 ? "level150Letter"
                      : friendshipLevel == 50 ? "level50Letter"
                      : friendshipLevel == 1  ? "level1Letter"
                                              : nullptr;
    if (!key) return;
    if (friendshipLetterText) SetText(*friendshipLetterText, introductionText(key));
}

::RewardController* CatInfoController::rewards() const {
    // Null when the object or its component is absent; the callers then skip the panel.
    return rewardControl ? rewardControl->getComponent<::RewardController>() : nullptr;
}

// The routine uses the manager and the cat without checking them again, so these tests must come
// before it starts.
void CatInfoController::upgradeCatStarLevel() {
    if (!catsOrNull() || !_currentCat || !upgradeOffered()) return;
    StartRoutine(upgradeStarLevel());
}

Routine CatInfoController::upgradeStarLevel() {
    auto* cats = catsOrNull();
    // Kept in a local because _currentCat may change during the wait, and the record fetched
    // afterwards must be that of the cat charged.
    CatModel* cat = _currentCat;
    // The star moves only once the cookies are taken; a second tap meanwhile is turned away.
    auto charge = cats->upgradeStarLevel(cat);
    auto done = co_await charge;
    if (!done.succeeded()) {
        // Too few cookies opens a panel, an upgrade already pending is ignored silently, and other
        // failures are logged. In each case the page stays as it was.
        if (done.errorMessage() == CatDataManager::kBalanceInsufficient) {
            if (auto* panel = rewards()) panel->ShowInsufficientCookiePanel();
        } else if (done.errorMessage() != CatDataManager::kUpgradePending) {
            Log::error("Star upgrade failed: " + done.errorMessage());
        }
        co_return;
    }
    // Fetched afresh by id after the charge; the cat passed in serves if no record is found.
    CatModel* record = cats->getAvailableCatByID(cat->id);
    if (!record) record = cat;
    ReloadCatInfo(record, _catIntroductions);
    std::vector<RewardModel> pictures;
    // Reaching star level 14 adds nothing and the panel stays shut, 15 gives the cat picture, and
    // 20 gives both the cat picture and the profile picture.
    if (record->starLevel > 14) {
        RewardModel picture;
        picture.rewardType = RewardType::special_catImage;
        picture.name = record->name;
        picture.count = 1;
        pictures.push_back(picture);
    }
    if (record->starLevel >= 20) {
        RewardModel profile;
        profile.rewardType = RewardType::special_profilePics;
        profile.name = record->name;
        profile.count = 1;
        pictures.push_back(profile);
    }
    if (!pictures.empty()) {
        if (auto* panel = rewards()) panel->ShowRewards(pictures, nullptr);
    }
}
