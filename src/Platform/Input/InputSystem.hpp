#pragma once

#include "Platform/EngineSystem.hpp"
#include "Platform/Input/Touch.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vellum::Platform {

// Keys the text fields care about.
enum class EditKey { Backspace, Delete, Return, Escape, Left, Right, Home, End };

// The touches of the current frame, made at the frame's start from the pointer
// events that arrived since the last one: from the mouse (finger 0), from touch
// screens, or from an injected source (tests, the scripted runner).
class InputSystem : public EngineSystem {
public:
    // Runs at the start of every frame before the touches are made (the window's event pump).
    using EventSource = std::function<void(InputSystem&)>;
    void setEventSource(EventSource source) { source_ = std::move(source); }

    // Pointer events, applied at the next frame's start.
    void pointerDown(int finger, Vec2 position);
    void pointerMove(int finger, Vec2 position);
    void pointerUp(int finger, Vec2 position);
    void pointerCancel(int finger);
    // The first (and only) touch of the next frame, exactly as given; pointer events wait.
    void injectTouch(Touch touch);

    // Text typed (UTF-8, after the input method), the input method's unfinished
    // composition, and editing keys; collected for the next frame.
    void textTyped(std::string utf8);
    void textComposition(std::string utf8);
    void keyPressed(EditKey key);

    void beginFrame() override;
    // A quitting game takes no more touches, text or keys (the events are still read and dropped).
    void quitting() override { closed_ = true; }
    bool closed() const { return closed_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // The touch at `index` (0 is the first touch); a default touch when out of range.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    // The pointer's last position (on a touch screen, the first touch).
    Vec2 mousePosition() const { return pointer_; }
    bool multiTouchEnabled = true;

    // Where the text being edited sits on the screen (logical pixels, origin bottom left),
    // so the input method can place its candidate list beside it.
    void setTextInputArea(float x, float y, float w, float h) { textArea_ = {x, y, w, h}; ++textAreaVersion_; }
    struct Area {
        float x = 0, y = 0, w = 0, h = 0;
    };
    const Area& textInputArea() const { return textArea_; }
    int textInputAreaVersion() const { return textAreaVersion_; }

    // The UI's event system marks the first touch as its own for the touch's whole life (it
    // began on a UI element or while a modal panel showed); the world's shorthands in `Input`
    // then see no touch.
    void setFirstTouchHeldByUI(bool held) { heldByUI_ = held; }
    bool firstTouchHeldByUI() const { return heldByUI_; }

    const std::vector<std::string>& typedText() const { return typed_; }
    const std::string& composition() const { return composition_; }
    const std::vector<EditKey>& keys() const { return keys_; }

private:
    struct Event {
        enum class Kind { Down, Move, Up, Cancel } kind;
        int finger;
        Vec2 position;
    };
    struct Finger {
        int id;
        Vec2 position;
        Vec2 previous;
        TouchPhase phase;
    };

    EventSource source_;
    std::vector<Event> events_;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::optional<Touch> injected_;
    Vec2 pointer_;
    std::vector<std::string> pendingTyped_, typed_;
    std::vector<EditKey> pendingKeys_, keys_;
    std::optional<std::string> pendingComposition_;
    std::string composition_;
    Area textArea_;
    int textAreaVersion_ = 0;
    bool heldByUI_ = false;
    bool closed_ = false;
};

// The running engine's input (null when the engine has none).
InputSystem* inputSystem();

// Shorthands for the running engine's input, as the world sees it: a touch the UI holds
// (see `setFirstTouchHeldByUI`) is not there. Without an input system there are no touches.
namespace Input {
int touchCount();
// Every touch, the UI's too: for "tap anywhere to go on".
int anyTouchCount();
Touch GetTouch(int index);
Vec2 mousePosition();
bool multiTouchEnabled();
void setMultiTouchEnabled(bool enabled);
}  // namespace Input

}  // namespace Vellum::Platform
