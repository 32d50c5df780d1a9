#include "Platform/UI/EventSystem.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/ModalPanel.hpp"
#include "Platform/UI/Selectable.hpp"
#include "Platform/UI/UiTree.hpp"

namespace Vellum::Platform {

namespace {
// Logs a handler's std::exception and carries on, so the state changes that follow the call still
// happen.
template <class F>
void guardedCall(const char* what, SceneObject* target, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::error(std::string("Error in ") + what + " on '" + (target ? target->name() : "?") + "': " + e.what());
    }
}
}  // namespace

EventSystem* EventSystem::current() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->system<EventSystem>() : nullptr;
}

SceneObject* EventSystem::raycast(Vec2 point) const { return raycastUI(engine_, point); }

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    SceneObject* old = selected_.get();
    if (old == object) return;
    // Set before the callbacks, so a handler that asks for the selection sees the new one.
    selected_ = object;
    if (old) {
        if (auto* h = findHandler<ISelectHandler>(old)) guardedCall("OnDeselect", old, [&] { h->OnDeselect(); });
    }
    if (object) {
        if (auto* h = findHandler<ISelectHandler>(object)) guardedCall("OnSelect", object, [&] { h->OnSelect(); });
    }
}

void EventSystem::beginFrame() {
    syncUiWorldPositions(engine_);
    InputSystem* input = engine_.system<InputSystem>();
    if (!input) return;
    processPointer(*input);
    // What the pointer moved shows at its new world place before physics and Update run.
    if (data_.dragging || pressed_) syncUiWorldPositions(engine_);
}

void EventSystem::processPointer(InputSystem& input_) {
    InputSystem* input = &input_;
    if (input->touchCount() == 0) {
        if (pressed_) release(data_.position, true);  // the touch vanished
        input->setFirstTouchHeldByUI(false);
        return;
    }
    Touch touch = input->GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            if (pressed_) release(data_.position, true);
            // The touch belongs to what it began on until it ends: a touch that begins on the UI,
            // or while a modal panel shows, is the UI's even after the panel has gone.
            input->setFirstTouchHeldByUI(raycast(touch.position) != nullptr || ModalPanel::anyShown(engine_));
            press(touch.position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // A touch that began before the UI under it appeared presses nothing there.
            if (!pressed_) break;
            move(touch.position);
            break;
        case TouchPhase::Ended:
            if (!pressed_) break;
            move(touch.position);
            release(touch.position, false);
            break;
        case TouchPhase::Cancelled:
            if (pressed_) release(touch.position, true);
            break;
    }
}

void EventSystem::press(Vec2 position) {
    pressed_ = true;
    data_ = PointerEventData{};
    data_.position = position;
    data_.pressPosition = position;
    SceneObject* hit = raycast(position);
    data_.pointerCurrentRaycast = hit;
    // A panel that has only just appeared lets the press fall on nothing (a double tap that
    // opened it does not also answer it).
    if (ModalPanel::guarding(hit)) hit = nullptr;

    SceneObject* downOwner = nullptr;
    if (auto* h = findHandler<IPointerDownHandler>(hit, &downOwner)) {
        guardedCall("OnPointerDown", downOwner, [&] { h->OnPointerDown(data_); });
    }
    downHandler_ = downOwner;
    SceneObject* clickOwner = nullptr;
    findHandler<IPointerClickHandler>(hit, &clickOwner);
    data_.pointerPress = clickOwner ? clickOwner : downOwner;
    SceneObject* dragOwner = nullptr;
    findHandler<IDragHandler>(hit, &dragOwner);
    data_.pointerDrag = dragOwner;

    // Pressing a control selects it; pressing anything else clears the selection.
    SceneObject* selectOwner = nullptr;
    findHandler<Selectable>(hit, &selectOwner);
    SetSelectedGameObject(selectOwner);
}

void EventSystem::move(Vec2 position) {
    // Must be taken before the stored position is overwritten.
    data_.delta = position - data_.position;
    data_.position = position;
    SceneObject* drag = data_.pointerDrag.get();
    if (!drag) return;
    if (!data_.dragging) {
        // With a threshold of 5, being 3 pixels from the press does nothing; at 6 the drag begins
        // with a delta of 6.
        if ((position - data_.pressPosition).length() < dragThreshold) return;
        data_.dragging = true;
        // The first drag step carries the whole way from the press, so the element keeps up with the pointer.
        data_.delta = position - data_.pressPosition;
        if (auto* h = findHandler<IBeginDragHandler>(drag)) guardedCall("OnBeginDrag", drag, [&] { h->OnBeginDrag(data_); });
    }
    // A touch that rests during a drag sends no OnDrag.
    if (data_.delta == Vec2{0, 0}) return;
    // Read again because OnBeginDrag receives the data by reference and may have changed the
    // target.
    drag = data_.pointerDrag.get();
    if (auto* h = drag ? findHandler<IDragHandler>(drag) : nullptr) guardedCall("OnDrag", drag, [&] { h->OnDrag(data_); });
}

void EventSystem::release(Vec2 position, bool cancelled) {
    // Handlers called below already see pointerDown() as false, while isDragging() stays true
    // until the end of this method.
    pressed_ = false;
    data_.position = position;
    SceneObject* hit = raycast(position);
    data_.pointerCurrentRaycast = hit;
    // Order for a drag: drop on the target, end of drag, then pointer up.
    if (data_.dragging) {
        if (!cancelled) {
            SceneObject* dropOwner = nullptr;
            if (auto* h = findHandler<IDropHandler>(hit, &dropOwner)) {
                guardedCall("OnDrop", dropOwner, [&] { h->OnDrop(data_); });
            }
        }
        if (SceneObject* drag = data_.pointerDrag.get()) {
            if (auto* h = findHandler<IEndDragHandler>(drag)) guardedCall("OnEndDrag", drag, [&] { h->OnEndDrag(data_); });
        }
    }
    if (SceneObject* down = downHandler_.get()) {
        if (auto* h = findHandler<IPointerUpHandler>(down)) guardedCall("OnPointerUp", down, [&] { h->OnPointerUp(data_); });
    }
    if (!cancelled && !data_.dragging) {
        SceneObject* press = data_.pointerPress.get();
        SceneObject* clickOwner = nullptr;
        auto* h = findHandler<IPointerClickHandler>(hit, &clickOwner);
        // The release must lead to the same click owner as the press. Pressing one button and
        // releasing on another clicks neither, while releasing on a child without its own click
        // handler still counts.
        if (press && h && clickOwner == press) guardedCall("OnPointerClick", press, [&] { h->OnPointerClick(data_); });
    }
    // Cleared only after the last handler, since the handlers and the click test read these
    // values.
    data_.dragging = false;
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    downHandler_ = nullptr;
}

}  // namespace Vellum::Platform
