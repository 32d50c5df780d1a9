/*
 * Sets up how a run is shown: makes the graphics device if one is wanted, publishes the screen
 * size, then adds the systems for input, layout, events and drawing. The device comes first
 * because making it can fail, and a failure then returns before the engine has been touched. The
 * engine takes the systems over, so the returned pointers only borrow them.
 */
#include "Platform/Render/Presentation.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Input/SdlEventPump.hpp"
#include "Platform/Render/GraphicsDevice.hpp"
#include "Platform/Render/RenderSystem.hpp"
#include "Platform/Render/Screen.hpp"
#include "Platform/UI/EventSystem.hpp"
#include "Platform/UI/Layout.hpp"
#include "Platform/UI/UiSetup.hpp"

#include <charconv>

namespace Vellum::Platform {

bool parseScreenSize(const std::string& text, int& width, int& height) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    auto r1 = std::from_chars(text.data(), text.data() + x, w);
    auto r2 = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    // Each number must fill its whole side of the x, so "540x" and "540x960px" both fail, as does
    // a side outside 16 to 8192. The outputs are written after this test and keep their old values
    // on failure.
    if (r1.ec != std::errc{} || r1.ptr != text.data() + x || r2.ec != std::errc{} ||
        r2.ptr != text.data() + text.size() || w < 16 || h < 16 || w > 8192 || h > 8192) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

Presentation installPresentation(Engine& engine, const PresentationOptions& options, std::string& error) {
    std::unique_ptr<GraphicsDevice> device;
    if (options.display == PresentationOptions::Display::Window) {
        device = GraphicsDevice::createWindow(options.width, options.height, options.title, error, options.forceSoftware);
        if (!device) return {};
    } else if (options.display == PresentationOptions::Display::Offscreen) {
        device = GraphicsDevice::createOffscreen(options.width, options.height, error);
        if (!device) return {};
    }
    auto screen = std::make_shared<ScreenInfo>();
    screen->width = options.width;
    screen->height = options.height;
    engine.provide(std::move(screen));

    Presentation p;
    p.input = &engine.addSystem(std::make_unique<InputSystem>());
    // Taken before the device moves into the render system, which owns it from then on; without a
    // display it stays null.
    p.device = device.get();
    // The render system goes before the UI so the UI's drawing pass can hook onto it.
    auto render = std::make_unique<RenderSystem>(engine, std::move(device));
    // The layout pass goes first: input finds, and the frame draws, the rectangles it placed.
    engine.addSystem(std::make_unique<LayoutSystem>(engine));
    p.events = &engine.addSystem(std::make_unique<EventSystem>(engine));
    p.render = &engine.addSystem(std::move(render));
    installUi(engine);
    if (p.device && p.device->isWindow()) connectWindowEvents(engine, *p.input, *p.device);
    return p;
}

}  // namespace Vellum::Platform
