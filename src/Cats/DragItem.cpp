/*
 * Moves a UI element with the pointer, changing its canvas group's look and hit testing between
 * the start and end of the drag.
 */
#include "Cats/DragItem.hpp"

#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/CanvasGroup.hpp"
#include "Platform/UI/RectTransform.hpp"

namespace Vellum {

using namespace Platform;

void DragItem::Awake() {
    rectTransform_.reset(getComponent<RectTransform>());
    canvasGroup_.reset(getComponent<CanvasGroup>());
}

void DragItem::OnBeginDrag(PointerEventData&) {
    if (auto* group = canvasGroup_.get()) {
        group->alpha = 0.7f;
        group->blocksRaycasts = false;
    }
}

void DragItem::OnDrag(PointerEventData& eventData) {
    auto* rect = rectTransform_.get();
    if (!rect) return;
    Canvas* on = canvas ? canvas.get() : Canvas::of(sceneObject());
    // The pointer moves in screen pixels but the element in canvas units: at scale 1.5, 30 pixels
    // become 20 units. A missing canvas or a scale of zero counts as 1.
    const float scale = on && on->scaleFactor > 0 ? on->scaleFactor : 1;
    rect->anchoredPosition = rect->anchoredPosition + eventData.delta / scale;
}

void DragItem::OnEndDrag(PointerEventData&) {
    if (auto* group = canvasGroup_.get()) {
        group->alpha = 1;
        group->blocksRaycasts = true;
    }
}

}  // namespace Vellum
