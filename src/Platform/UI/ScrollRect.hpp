#pragma once

#include "Platform/ObjectRef.hpp"
#include "Platform/UI/EventHandlers.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Scrollbar.hpp"
#include "Platform/UI/UIEvent.hpp"

namespace Vellum::Platform {

// A scroll view: dragging moves `content` inside the view along the allowed
// axes, held within the content's bounds. As a pager (`paged`), the content's
// children are pages laid side by side `pageSpacing` units apart (the view's
// width when 0); releasing a drag glides to the nearest page, or to the next one
// when the drag went farther than `pageFlickFraction` of a page.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    bool paged = false;
    float pageSpacing = 0;
    float pageFlickFraction = 0.2f;
    float snapSpeed = 12;  // the share of the way to the page covered per second, as a rate
    UIEvent<int> onPageChanged;
    // A scroll bar that shows, and sets, the vertical position.
    Ref<Scrollbar> verticalScrollbar;

    int pageCount() const;
    int currentPage() const { return page_; }
    void GoToPage(int page, bool instantly = false);
    void NextPage() { GoToPage(page_ + 1); }
    void PreviousPage() { GoToPage(page_ - 1); }
    // 0 at the start of the content, 1 at its end, along the horizontal axis.
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float value);
    // 0 with the content's bottom in view, 1 with its top in view.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float value);
    bool isSnapping() const { return snapping_; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;

private:
    float pageWidth() const;
    void layoutPages();
    void clampContent();
    float barValueShown_ = -1;  // what this view last wrote into its scroll bar
    Vec2 dragStart_;
    int page_ = 0;
    bool dragging_ = false;
    bool snapping_ = false;
    float snapTarget_ = 0;
};

}  // namespace Vellum::Platform
