#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/UI/EventHandlers.hpp"

class GiftDisplay;

namespace Vellum {
class CatDisplayInput;
}

namespace Vellum::Platform {
class Canvas;
class CanvasGroup;
class Collider2D;
class RectTransform;
}  // namespace Vellum::Platform

// The gift box as a draggable UI element. Dropped so that its rectangle overlaps the
// cat's own collider (an object tagged "Cat"), a box holding gifts that are paid for
// is delivered; in every case the box goes back to where it started.
class PackageDraging : public Vellum::Platform::Component,
                       public Vellum::Platform::IBeginDragHandler,
                       public Vellum::Platform::IDragHandler,
                       public Vellum::Platform::IEndDragHandler {
public:
    static constexpr const char* kCatTag = "Cat";

    Vellum::Platform::Ref<Vellum::Platform::Canvas> canvas;
    Vellum::Platform::Ref<Vellum::Platform::Collider2D> catCollider;  // set in the scene; the drop looks the cat up by tag
    Vellum::Platform::Ref<Vellum::Platform::RectTransform> rectTransform;
    Vellum::Platform::Ref<Vellum::Platform::CanvasGroup> canvasGroup;
    // The panel whose box this is: it says whether there is anything to deliver.
    Vellum::Platform::Ref<GiftDisplay> giftDisplay;

    // Lets the box be dragged (true) or not (false).
    void UnlockPosition(bool unlock);
    bool isUnlocked() const { return unlocked_; }

    void OnBeginDrag(Vellum::Platform::PointerEventData& eventData) override;
    void OnDrag(Vellum::Platform::PointerEventData& eventData) override;
    void OnEndDrag(Vellum::Platform::PointerEventData& eventData) override;

    // Whether the box's rectangle on the screen overlaps the collider of an object tagged "Cat".
    bool overlapsCat() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnCloned(const Vellum::Platform::CloneMap& map) override;

private:
    void deliver();
    void backToOrigin();
    // The cat's touch input sits out a box's drag: letting go on the cat gives the box,
    // it does not tickle the cat as well.
    void holdCatInput(bool hold);

    Vellum::Platform::Vec2 _originPosition{};
    bool unlocked_ = true;
    bool dragging_ = false;
    bool holdingCatInput_ = false;
    Vellum::Platform::Ref<Vellum::CatDisplayInput> heldInput_;
};
