/*
 * Draws one cat's card in the collection book, either as discovered with name, level and a tap
 * action, or as undiscovered with the tier's picture and a placeholder level. Star progress is
 * shown in both cases. A tap goes through the stored cat to the book's page manager, which opens
 * the info panel.
 */
#include "Collection/CardController.hpp"

#include "Cats/CatModel.hpp"
#include "Cats/DisplayNames.hpp"
#include "Collection/CatCollectionsPageManager.hpp"
#include "Collection/ImageLoads.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Slider.hpp"
#include "Platform/UI/Text.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

const std::map<std::string, std::uint32_t> CardController::_tierColorMap{
    {"S", 0xFFD34Eu}, {"A", 0xFF8FB1u}, {"B", 0x8FD3FFu}, {"C", 0x8ED98Au}, {"D", 0xCFC6CCu}};

void CardController::SetToCat(CatModel* cat, bool isAvailable) {
    _cat = cat;
    // A null cat is never available, whatever the caller passes.
    available_ = isAvailable && cat;
    if (!cat) return;
    if (button) {
        // Cards can be set more than once. Clearing first keeps a single tap from opening the
        // panel several times, and takes the action away from a card that is no longer available.
        // It also drops listeners added elsewhere.
        button->onClick.RemoveAllListeners();
        button->interactable = available_;
        if (available_) button->onClick.AddListener(*this, &CardController::_openCatInfo);
    }
    if (available_ && unknowCard) unknowCard->sceneObject().SetActive(false);

    const std::string undiscovered = "喵喵收藏冊/" + cat->tier;
    Collection::loadInto(unknowCard, undiscovered);
    if (available_) {
        Collection::loadInto(discoverCard, "喵喵收藏冊/圖鑑(新)/" + cat->tier + " " + cat->name + ".png");
        if (catName) {
            catName->sceneObject().SetActive(true);
            SetText(*catName, CatDisplayName(*cat));
        }
        if (catLv) SetText(*catLv, "Collection.CardLevel", cat->level);
    } else {
        Collection::loadInto(discoverCard, undiscovered);
        if (catName) catName->sceneObject().SetActive(false);
        if (catLv) SetText(*catLv, kUnknownLevel);
    }
    SetStarProgress(cat->starFragments, cat->starUpgradeRequiredAmount);
}

void CardController::SetStarProgress(int _progress, int requiredAmount) {
    if (starProgress) {
        starProgress->sceneObject().SetActive(true);
        // A requirement of 0 gives an empty bar instead of a division by zero. Both numbers are
        // converted before dividing, since integer division would lose the fraction: 3 of 12 sets
        // 0.25 and the text "3/12".
        starProgress->setValue(requiredAmount == 0 ? 0.0f
                                                   : static_cast<float>(_progress) / static_cast<float>(requiredAmount));
    }
    if (starProgressText) starProgressText->text = std::to_string(_progress) + "/" + std::to_string(requiredAmount);
}

void CardController::OnCloned(const CloneMap& map) {
    // Each reference that is set is swapped for its counterpart in the copy, and unset ones stay
    // empty. A new component reference on the card needs its own line below, or copies would go on
    // using the template's part.
    auto remap = [&map](auto& ref) {
        if (auto* original = ref.get()) ref.reset(map.mapAs(original));
    };
    remap(button);
    remap(unknowCard);
    remap(discoverCard);
    remap(catName);
    remap(catLv);
    remap(starProgress);
    remap(starProgressText);
    remap(catImage);
    remap(upgradeableIndicator);
}

// The book is looked up at each tap, so the card holds no reference to it. If the handler object
// or its component is not found, the tap only logs an error.
void CardController::_openCatInfo() {
    SceneObject* handler = engine().find(kGameHandler);
    auto* book = handler ? handler->getComponent<CatCollectionsPageManager>() : nullptr;
    if (!book) {
        Log::error(std::string("Collection card: no active \"") + kGameHandler + "\" with the collection book");
        return;
    }
    book->OpenCatInfoPanel(_cat);
}
