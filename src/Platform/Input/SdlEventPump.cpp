/*
 * Turns SDL window events into input system calls once per frame. connectWindowEvents installs a
 * callback that the input system runs at the start of a frame, and that callback empties SDL's
 * queue in arrival order. Pointer positions leave here as logical pixels with the origin at the
 * bottom left. The other direction is the text area, which is sent back to SDL when its version
 * number has changed.
 */
#include "Platform/Input/SdlEventPump.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Render/GraphicsDevice.hpp"

#include <SDL.h>

namespace Vellum::Platform {

namespace {

// Tells the input method where the edited text is, in window coordinates.
void placeTextInput(const InputSystem& input, const GraphicsDevice& device) {
    const auto& a = input.textInputArea();
    // The area is given by its bottom edge, SDL wants the top one: with a height of 1080, y 100
    // and h 40, the top row is 940.
    float top = static_cast<float>(device.height()) - (a.y + a.h);  // SDL counts rows from the top
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    SDL_RenderLogicalToWindow(device.renderer(), a.x, top, &x0, &y0);
    // The opposite corner is converted too, so the width and height come out in window units, with
    // scaling included.
    SDL_RenderLogicalToWindow(device.renderer(), a.x + a.w, top + a.h, &x1, &y1);
    SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_SetTextInputRect(&rect);
}

// `areaVersion` is the caller's memory of the last area sent and must persist between calls.
void pump(Engine& engine, InputSystem& input, const GraphicsDevice& device, int& areaVersion) {
    // Both versions start at 0, so SDL is told nothing until an area has been set once.
    if (input.textInputAreaVersion() != areaVersion) {
        areaVersion = input.textInputAreaVersion();
        placeTextInput(input, device);
    }
    const float w = static_cast<float>(device.width());
    const float h = static_cast<float>(device.height());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine.requestQuit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.setApplicationPaused(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine.setApplicationPaused(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also makes mouse events out of touches. Without this test one finger would
                // press twice, as finger 0 and under its own number.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    input.pointerDown(0, device.windowToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    input.pointerMove(0, device.windowToLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    input.pointerUp(0, device.windowToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger ids start after the mouse's finger 0.
                int finger = 1 + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
                // SDL gives finger positions as fractions with y growing downwards: y 0.25 on a
                // height of 1080 becomes 810.
                Vec2 p{e.tfinger.x * w, (1 - e.tfinger.y) * h};
                if (e.type == SDL_FINGERDOWN) input.pointerDown(finger, p);
                else if (e.type == SDL_FINGERMOTION) input.pointerMove(finger, p);
                else input.pointerUp(finger, p);
                break;
            }
            case SDL_TEXTINPUT:
                input.textTyped(e.text.text);
                break;
            case SDL_TEXTEDITING:
                input.textComposition(e.edit.text);
                break;
            case SDL_KEYDOWN:
                // Key repeats arrive as SDL_KEYDOWN too, so holding Backspace keeps sending the
                // key.
                switch (e.key.keysym.sym) {
                    case SDLK_BACKSPACE: input.keyPressed(EditKey::Backspace); break;
                    case SDLK_DELETE: input.keyPressed(EditKey::Delete); break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER: input.keyPressed(EditKey::Return); break;
                    case SDLK_ESCAPE: input.keyPressed(EditKey::Escape); break;
                    case SDLK_LEFT: input.keyPressed(EditKey::Left); break;
                    case SDLK_RIGHT: input.keyPressed(EditKey::Right); break;
                    case SDLK_HOME: input.keyPressed(EditKey::Home); break;
                    case SDLK_END: input.keyPressed(EditKey::End); break;
                    default: break;
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace

void connectWindowEvents(Engine& engine, InputSystem& input, const GraphicsDevice& device) {
    SDL_StopTextInput();  // text input runs only while a field is being edited
    // The engine and device are captured by reference and must outlive this callback. The lambda
    // is mutable because it keeps `areaVersion` between frames.
    input.setEventSource([&engine, &device, areaVersion = 0](InputSystem& in) mutable {
        pump(engine, in, device, areaVersion);
    });
}

}  // namespace Vellum::Platform
