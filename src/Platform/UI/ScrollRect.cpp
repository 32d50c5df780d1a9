/*
 * Scrolls by changing the content's anchoredPosition, either freely or page by page. Positions are
 * measured as screen frames in pixels, and the differences are divided by the pixel ratio of the
 * content's parent before they are applied. A free drag is clamped as it moves. A paged drag is
 * judged on release: OnEndDrag picks a page, GoToPage sets the target, and LateUpdate glides there
 * over the next frames. LateUpdate also lays out the pages and keeps the scroll bar and the
 * content in step.
 */
#include "Platform/UI/ScrollRect.hpp"

#include "Platform/GameTime.hpp"

#include <algorithm>
#include <cmath>

namespace Vellum::Platform {

float ScrollRect::pageWidth() const {
    if (pageSpacing > 0) return pageSpacing;
    UiFrame f = uiFrame(sceneObject());
    return f.valid && f.unitsToPixels > 0 ? f.rect.w / f.unitsToPixels : 100;
}

int ScrollRect::pageCount() const {
    auto* c = content.get();
    if (!c) return 0;
    int n = 0;
    // This test must match the one in layoutPages, or page numbers would no longer fit the slots
    // the pages are laid in.
    for (auto* child : c->sceneObject().children()) n += (child->activeSelf() && !child->isDestroyed()) ? 1 : 0;
    return n;
}

void ScrollRect::layoutPages() {
    auto* c = content.get();
    if (!c) return;
    float w = pageWidth();
    int i = 0;
    for (auto* child : c->sceneObject().children()) {
        if (!child->activeSelf() || child->isDestroyed()) continue;
        if (auto* rt = child->getComponent<RectTransform>()) {
            rt->anchorMin = rt->anchorMax = {0, 0.5f};
            rt->pivot = {0.5f, 0.5f};
            // Pages are centred in their slots: with w = 300, page 1 is centred at 450, and moving
            // the content to -300 brings it where page 0 was.
            rt->anchoredPosition = {w * (i + 0.5f), 0};
        }
        // A child without a RectTransform still takes a slot, as it is also counted by pageCount.
        ++i;
    }
    c->anchorMin = c->anchorMax = {0, 0.5f};
    c->pivot = {0, 0.5f};
    // With no pages the content stays one page wide, and its height is left alone.
    c->sizeDelta = {w * static_cast<float>(std::max(i, 1)), c->sizeDelta.y};
}

void ScrollRect::clampContent() {
    auto* c = content.get();
    if (!c || !c->sceneObject().parent()) return;
    UiFrame view = uiFrame(sceneObject());
    UiFrame inner = uiFrame(c->sceneObject());
    float k = uiFrame(*c->sceneObject().parent()).unitsToPixels;
    if (!view.valid || !inner.valid || k <= 0) return;
    // Where the content's lower edge may sit: covering the view when larger, else
    // at the view's start (left edge; top edge for the vertical axis).
    auto wantedMin = [](float viewMin, float viewSize, float innerMin, float innerSize, bool fromTop) {
        // A view from 0 to 100 with content 300 long lets the lower edge lie from -200 to 0, so an
        // edge at 20 is pulled back to 0 and no gap opens.
        if (innerSize > viewSize) return std::clamp(innerMin, viewMin + viewSize - innerSize, viewMin);
        return fromTop ? viewMin + viewSize - innerSize : viewMin;
    };
    Vec2 p = c->anchoredPosition;
    // The correction is the wanted edge minus the present one, so content already within bounds
    // does not move.
    if (horizontal) p.x += (wantedMin(view.rect.x, view.rect.w, inner.rect.x, inner.rect.w, false) - inner.rect.x) / k;
    if (vertical) p.y += (wantedMin(view.rect.y, view.rect.h, inner.rect.y, inner.rect.h, true) - inner.rect.y) / k;
    c->anchoredPosition = p;
}

float ScrollRect::horizontalNormalizedPosition() const {
    auto* c = content.get();
    if (!c) return 0;
    UiFrame view = uiFrame(sceneObject());
    UiFrame inner = uiFrame(c->sceneObject());
    float span = inner.rect.w - view.rect.w;
    if (span <= 0) return 0;
    return clamp01((view.rect.x - inner.rect.x) / span);
}

void ScrollRect::setHorizontalNormalizedPosition(float value) {
    auto* c = content.get();
    if (!c) return;
    UiFrame view = uiFrame(sceneObject());
    UiFrame inner = uiFrame(c->sceneObject());
    float span = inner.rect.w - view.rect.w;
    float k = uiFrame(*c->sceneObject().parent()).unitsToPixels;
    if (span <= 0 || k <= 0) return;
    // With a span of 200 pixels, a value of 0.25 puts the content's left edge 50 pixels left of
    // the view's.
    float wanted = view.rect.x - clamp01(value) * span;
    c->anchoredPosition.x += (wanted - inner.rect.x) / k;
}

float ScrollRect::verticalNormalizedPosition() const {
    auto* c = content.get();
    if (!c) return 0;
    UiFrame view = uiFrame(sceneObject());
    UiFrame inner = uiFrame(c->sceneObject());
    float span = inner.rect.h - view.rect.h;
    // Content that fits has nothing to scroll and reports 1, its top in view.
    if (span <= 0) return 1;
    return clamp01((view.rect.y - inner.rect.y) / span);
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
    auto* c = content.get();
    if (!c || !c->sceneObject().parent()) return;
    UiFrame view = uiFrame(sceneObject());
    UiFrame inner = uiFrame(c->sceneObject());
    float span = inner.rect.h - view.rect.h;
    float k = uiFrame(*c->sceneObject().parent()).unitsToPixels;
    if (span <= 0 || k <= 0) return;
    float wanted = view.rect.y - clamp01(value) * span;
    c->anchoredPosition.y += (wanted - inner.rect.y) / k;
}

void ScrollRect::GoToPage(int page, bool instantly) {
    int count = pageCount();
    if (count == 0) return;
    // NextPage on the last page and PreviousPage on the first are held here; the page does not
    // change, so no event is raised.
    page = std::clamp(page, 0, count - 1);
    bool changed = page != page_;
    page_ = page;
    // Page 2 at a width of 300 needs the content at -600.
    snapTarget_ = -pageWidth() * static_cast<float>(page);
    if (instantly) {
        if (auto* c = content.get()) c->anchoredPosition.x = snapTarget_;
        snapping_ = false;
    } else {
        snapping_ = true;
    }
    // Raised when the page is chosen, not when the glide arrives, and after the target is set, so
    // a handler may call GoToPage itself.
    if (changed) onPageChanged.Invoke(page_);
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    // Stops a running glide, so that it does not resume by itself once the drag is over.
    snapping_ = false;
    if (auto* c = content.get()) dragStart_ = c->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    auto* c = content.get();
    if (!c || !c->sceneObject().parent()) return;
    float k = uiFrame(*c->sceneObject().parent()).unitsToPixels;
    if (k <= 0) return;
    Vec2 move = eventData.delta / k;
    if (!horizontal || paged) move.x = horizontal ? move.x : 0;
    if (!vertical || paged) move.y = 0;
    c->anchoredPosition = c->anchoredPosition + move;
    // Paged content may be pulled past its ends while dragging; the page clamp in GoToPage sets a
    // target that brings it back.
    if (!paged) clampContent();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    auto* c = content.get();
    if (!paged || !c) return;
    float w = pageWidth();
    float moved = c->anchoredPosition.x - dragStart_.x;
    int target = page_;
    // With w = 300 and a fraction of 0.2, moving -80 from page 1 exceeds 60 and goes to page 2. A
    // flick moves one page however far it went. A shorter drag rounds the position instead: -340 /
    // 300 gives page 1.
    if (std::fabs(moved) > w * pageFlickFraction) {
        target = page_ + (moved < 0 ? 1 : -1);
    } else {
        target = static_cast<int>(std::lround(-c->anchoredPosition.x / w));
    }
    GoToPage(target);
    snapping_ = true;
}

void ScrollRect::LateUpdate() {
    // Repeated every frame, so pages added, removed or hidden since the last one are taken into
    // account.
    if (paged) layoutPages();
    if (auto* bar = verticalScrollbar.get()) {
        // A bar moved since the last frame (by the player or the game) moves the content.
        if (barValueShown_ >= 0 && bar->value() != barValueShown_) setVerticalNormalizedPosition(bar->value());
        bar->SetValueWithoutNotify(verticalNormalizedPosition());
        // Read back from the bar, so the next comparison is against exactly what the bar holds.
        barValueShown_ = bar->value();
    }
    auto* c = content.get();
    if (!c || !paged || dragging_ || !snapping_) return;
    float x = c->anchoredPosition.x;
    // The share covered depends on elapsed time, so the glide takes about as long at any frame
    // rate: at speed 12 and 1/60 second it is 1 - exp(-0.2), about 0.18. Unscaled time keeps it
    // independent of the game's time scale.
    float t = 1 - std::exp(-snapSpeed * std::max(Time::unscaledDeltaTime(), 0.f));
    x += (snapTarget_ - x) * t;
    // Each step covers only a share of what is left, so the last half unit is closed at once to
    // end the glide.
    if (std::fabs(snapTarget_ - x) < 0.5f) {
        x = snapTarget_;
        snapping_ = false;
    }
    c->anchoredPosition.x = x;
}

void ScrollRect::OnCloned(const CloneMap& map) {
    onPageChanged.remap(map);
    if (auto* c = content.get()) content = map.mapAs(c);
    if (auto* b = verticalScrollbar.get()) verticalScrollbar = map.mapAs(b);
    // The copy starts as if its bar had never been written.
    barValueShown_ = -1;
}

}  // namespace Vellum::Platform
