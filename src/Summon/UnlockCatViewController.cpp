/*
 * Fills the unlocked-cat page from a cat and announces its confirmation. The pictures arrive when
 * their loads complete, while the name and the sound do not wait for them.
 */
#include "Summon/UnlockCatViewController.hpp"

#include "Cats/DisplayNames.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Text.hpp"
#include "Summon/SpriteSlot.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

void UnlockCatViewController::assignCatData(const CatModel& cat) {
    // The tier badge may start hidden; it shows once its picture settled, loaded or not.
    Ref<Image> tierImage = unlockedCatTierImage;
    // Holds a Ref because the badge may be gone by the time a load completes. White at full alpha
    // shows the picture untinted.
    auto reveal = [tierImage](bool) {
        if (tierImage) tierImage->color = {1, 1, 1, 1};
    };
    Summon::loadSpriteInto(unlockedCatTierImage.get(), "喵喵收藏冊/喵喵介紹/" + cat.tier + "_icon", reveal);
    Summon::loadSpriteInto(unlockedCatImage.get(), "Cat/" + cat.name + ".png", reveal);
    if (unlockedCatNameText) SetText(*unlockedCatNameText, CatDisplayName(cat));
    if (unlockNewCatSFX) unlockNewCatSFX->Play();
}

// Only posts the event; hiding the page is left to others.
void UnlockCatViewController::ConfirmReward() { NotificationCenter::NotifyEvent(Events::RewardConfirmed); }
