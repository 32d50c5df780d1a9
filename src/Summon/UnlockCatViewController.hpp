#pragma once

#include "Cats/CatModel.hpp"
#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

namespace Vellum::Platform {
class AudioSource;
class Image;
class Text;
}  // namespace Vellum::Platform

// The page that presents a newly unlocked cat after the reward list: its picture, tier
// and name, with a fanfare.
class UnlockCatViewController : public Vellum::Platform::Component {
public:
    Vellum::Platform::Ref<Vellum::Platform::Text> unlockedCatNameText;
    Vellum::Platform::Ref<Vellum::Platform::Image> unlockedCatTierImage;
    Vellum::Platform::Ref<Vellum::Platform::Image> unlockedCatImage;
    Vellum::Platform::Ref<Vellum::Platform::AudioSource> unlockNewCatSFX;

    void assignCatData(const Vellum::CatModel& cat);
    // Bound to the page's confirm button: the rewards have been seen.
    void ConfirmReward();
};
