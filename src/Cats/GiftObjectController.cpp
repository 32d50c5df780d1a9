/*
 * Fills one gift entry and turns a tap on it into a pack request. The entry shows either a stock
 * count or a price, a choice that rests on the count passed to assignData. SendGift posts the
 * event first and asks for the held count afterwards, so that the entry is redrawn from what is
 * held by then.
 */
#include "Cats/GiftObjectController.hpp"

#include "Cats/DisplayNames.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Cats/GiftModel.hpp"
#include "Framework/LocalizedText.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Text.hpp"

#include <string>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {
constexpr const char* kGiftPictures = "Assets/Resources_moved/禮物/";
constexpr const char* kPriceIcons = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/";
}  // namespace

// Ownership is asked of the gift manager by id, but the number comes from the gift object itself.
// Before the manager is initialized the answer is 0, so an entry then shows its price.
std::int32_t GiftObjectController::HeldCount(const GiftModel& gift) {
    if (!GiftDataManager::IsInitialized()) return 0;
    if (!GiftDataManager::Instance().isGiftExistedInInventory(gift.id)) return 0;
    return gift.count > 0 ? gift.count : 0;
}

// Without this the copy's references would still lead to the template's parts, and filling the
// copy would draw on the template.
void GiftObjectController::OnCloned(const CloneMap& map) {
    icon.reset(map.mapAs(icon.get()));
    countText.reset(map.mapAs(countText.get()));
    costTypeIcon.reset(map.mapAs(costTypeIcon.get()));
    if (nameText) nameText.reset(map.mapAs(nameText.get()));
    if (experienceText) experienceText.reset(map.mapAs(experienceText.get()));
}

void GiftObjectController::assignData(GiftModel* _item, std::int32_t count) {
    item = _item;
    if (!item) return;
    if (icon) {
        icon->sprite = nullptr;
        icon->spritePath = kGiftPictures + item->name + ".png";
    }
    if (nameText) SetText(*nameText, GiftDisplayName(*item));
    if (experienceText) SetText(*experienceText, "Cats.ExpGained", item->grantExperiences);
    // With a cost of 50, a count of 0 shows the currency picture and "50", while a count of 3
    // hides the picture and shows "3".
    if (count <= 0) {
        if (costTypeIcon) {
            costTypeIcon->sprite = nullptr;
            costTypeIcon->spritePath = kPriceIcons + item->costType + ".png";
            costTypeIcon->sceneObject().SetActive(true);
        }
        if (countText) countText->text = std::to_string(item->cost);
    } else {
        if (costTypeIcon) costTypeIcon->sceneObject().SetActive(false);
        if (countText) countText->text = std::to_string(count);
    }
}

void GiftObjectController::SendGift() {
    if (!item) return;
    GiftModel* gift = item;
    NotificationCenter::NotifyEvent(EventArgs(Events::PackGift, gift));
    assignData(gift, HeldCount(*gift));
}
