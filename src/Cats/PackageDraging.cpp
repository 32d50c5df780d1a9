/*
 * Moves the gift box with the pointer and decides on release whether its gifts are handed over.
 * Dragging and releasing do nothing unless OnBeginDrag set dragging_, which it does only while the
 * box is unlocked. On release the box's world rectangle is tested against the tagged cats'
 * colliders, then giftDisplay is asked for a refusal, and an empty answer leads to deliver(). The
 * cat's input is disabled when the drag starts and enabled again by Update once no touch remains,
 * or by OnDisable.
 */
#include "Cats/PackageDraging.hpp"

#include "Cats/CatDisplayInput.hpp"
#include "Cats/GiftDisplay.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Log.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/CanvasGroup.hpp"
#include "Platform/UI/RectTransform.hpp"

#include <algorithm>

using namespace Vellum;
using namespace Vellum::Platform;

// References that are already set are kept and only missing ones are looked up. The position at
// this moment is the one every drag returns to.
void PackageDraging::Awake() {
    if (!rectTransform) rectTransform = getComponent<RectTransform>();
    if (!canvasGroup) canvasGroup = getComponent<CanvasGroup>();
    if (!canvas) canvas = Canvas::of(sceneObject());
    if (rectTransform) _originPosition = rectTransform->anchoredPosition;
}

void PackageDraging::OnCloned(const CloneMap& map) {
    canvas.reset(map.mapAs(canvas.get()));
    rectTransform.reset(map.mapAs(rectTransform.get()));
    canvasGroup.reset(map.mapAs(canvasGroup.get()));
}

void PackageDraging::UnlockPosition(bool unlock) { unlocked_ = unlock; }

void PackageDraging::holdCatInput(bool hold) {
    // Repeated calls with the same state stop here. heldInput_ keeps the component that was
    // disabled, so the release enables that same one instead of searching again.
    if (holdingCatInput_ == hold) return;
    holdingCatInput_ = hold;
    if (hold) heldInput_ = engine().findObjectOfType<Vellum::CatDisplayInput>();
    if (heldInput_) heldInput_->setEnabled(!hold);
    if (!hold) heldInput_ = nullptr;
}

void PackageDraging::OnDisable() {
    // A box put away in the middle of a drag gives the cat its input back.
    dragging_ = false;
    holdCatInput(false);
}

void PackageDraging::Update() {
    // The finger that dragged the box is lifted: the cat listens again.
    if (holdingCatInput_ && !dragging_ && Input::touchCount() == 0) holdCatInput(false);
}

void PackageDraging::OnBeginDrag(PointerEventData&) {
    if (!unlocked_) return;
    dragging_ = true;
    holdCatInput(true);
    Log::info("BeginDrag");
    // While dragged, the box lets pointer raycasts through to what lies under it; OnEndDrag turns
    // blocking back on.
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
    // The player has finished shopping: what is still to be charged goes now, so the
    // gifts are paid for by the time the box reaches the cat.
    if (giftDisplay) giftDisplay->SendPendingCharges();
}

void PackageDraging::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !rectTransform) return;
    Log::info("Draging");
    // The pointer's delta is divided by the canvas scale to get canvas units: at scale 2, a move
    // of 10 shifts the box by 5. A missing canvas or a scale that is not positive counts as 1.
    const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
    rectTransform->anchoredPosition = rectTransform->anchoredPosition + eventData.delta * (1.0f / scale);
}

void PackageDraging::OnEndDrag(PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    Log::info("EndDrag");
    if (canvasGroup) canvasGroup->blocksRaycasts = true;
    if (overlapsCat()) {
        const std::string refusal = giftDisplay ? giftDisplay->WhyNotDeliverable() : "The gift box has no gift panel.";
        if (refusal.empty()) {
            deliver();
        } else {
            Log::info(refusal);
        }
    }
    backToOrigin();
}

void PackageDraging::deliver() {
    NotificationCenter::NotifyEvent(Events::GiftSent);
    NotificationCenter::NotifyEvent(EventArgs(Events::QuestEvent, std::string(QuestKeys::SendGift)));
    NotificationCenter::NotifyEvent(EventArgs(Events::CatEvent, std::string("Giving Gift")));
    // Locking after the notifications means the box cannot be dragged again until
    // UnlockPosition(true) is called.
    UnlockPosition(false);
    Log::info("Give gift to cat.");
}

void PackageDraging::backToOrigin() {
    Log::info("Back to origin position.");
    if (rectTransform) rectTransform->anchoredPosition = _originPosition;
}

bool PackageDraging::overlapsCat() const {
    if (!rectTransform) return false;
    Camera* camera = Camera::main();
    if (!camera) {
        Log::error("The gift box cannot find the cat: there is no camera");
        return false;
    }
    const RectF screen = rectTransform->screenRect();
    const Vec3 a = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    const Vec3 b = camera->ScreenToWorldPoint({screen.x + screen.w, screen.y + screen.h, 0});
    // Taking the smaller and larger value on each axis gives a proper box whichever way round the
    // two converted corners come out.
    const Vec2 boxMin{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vec2 boxMax{std::max(a.x, b.x), std::max(a.y, b.y)};
    for (SceneObject* cat : engine().findObjectsWithTag(kCatTag)) {
        if (!cat->activeInHierarchy()) continue;
        for (Collider2D* collider : cat->getComponents<Collider2D>()) {
            if (!collider->isActiveAndEnabled()) continue;
            const Bounds2D bounds = collider->bounds();
            const Vec2 lo = bounds.min();
            const Vec2 hi = bounds.max();
            // Two boxes overlap when their ranges meet on both axes, and touching edges count: x
            // from 0 to 2 meets x from 2 to 3 because 2 <= 2.
            if (boxMin.x <= hi.x && lo.x <= boxMax.x && boxMin.y <= hi.y && lo.y <= boxMax.y) return true;
        }
    }
    return false;
}
