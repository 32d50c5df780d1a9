/*
 * Shows gift pictures in numbered slots and hides them all again when the gift-sent notification
 * arrives. Filling and clearing both reach the pictures through slot(), which gives null for an
 * index outside the range or for an unset reference, so each caller tests the result before using
 * it.
 */
#include "Cats/PackageController.hpp"

#include "Framework/NotificationCenter.hpp"
#include "Platform/UI/Image.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

namespace {
constexpr const char* kGiftPictures = "Assets/Resources_moved/禮物/";
}

void PackageController::Start() {
    NotificationCenter::AttachListener(Events::GiftSent, EventCallback::Bind<&PackageController::onGiftSent>(this));
    listening_ = true;
}

void PackageController::OnDestroy() {
    if (!listening_) return;
    NotificationCenter::DetachListener(Events::GiftSent, EventCallback::Bind<&PackageController::onGiftSent>(this));
    listening_ = false;
}

void PackageController::OnCloned(const CloneMap& map) {
    for (auto* ref : {&pack1, &pack2, &pack3, &pack4, &pack5}) ref->reset(map.mapAs(ref->get()));
}

Image* PackageController::slot(int index) const {
    switch (index) {
        case 0: return pack1.get();
        case 1: return pack2.get();
        case 2: return pack3.get();
        case 3: return pack4.get();
        case 4: return pack5.get();
        default: return nullptr;
    }
}

void PackageController::AddGift(const std::string& giftName, int index) {
    Image* image = slot(index);
    if (!image) return;
    // The previous sprite is cleared along with the path change, so the slot no longer holds the
    // earlier gift's picture. A gift named "Fish" gets a path ending in "Fish.png".
    image->sprite = nullptr;
    image->spritePath = kGiftPictures + giftName + ".png";
    image->sceneObject().SetActive(true);
}

void PackageController::ClearSlots() {
    for (int i = 0; i < kSlots; ++i) {
        if (Image* image = slot(i)) image->sceneObject().SetActive(false);
    }
}

void PackageController::onGiftSent(EventArgs&) { ClearSlots(); }
