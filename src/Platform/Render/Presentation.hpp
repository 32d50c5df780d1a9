#pragma once

#include <string>

namespace Vellum::Platform {

class Engine;
class EventSystem;
class GraphicsDevice;
class InputSystem;
class RenderSystem;

// How a run of the game shows itself.
struct PresentationOptions {
    enum class Display {
        None,       // headless: nothing drawn until a screenshot asks for a frame
        Offscreen,  // every frame drawn by the software renderer into a picture
        Window,     // a window with real input
    };
    Display display = Display::None;
    int width = 540;  // the logical screen
    int height = 960;
    bool forceSoftware = false;
    std::string title = "Vellum";
};

struct Presentation {
    InputSystem* input = nullptr;
    EventSystem* events = nullptr;
    RenderSystem* render = nullptr;
    GraphicsDevice* device = nullptr;  // null when headless
};

// Adds the screen, input, UI events and rendering to the engine, in that frame
// order. Returns an empty presentation (and sets `error`) if the display cannot be made.
Presentation installPresentation(Engine& engine, const PresentationOptions& options, std::string& error);

// "540x960" to 540 and 960; false for anything else.
bool parseScreenSize(const std::string& text, int& width, int& height);

}  // namespace Vellum::Platform
