/*
 * Turns the state of the world into one sorted draw list per frame and hands it to the graphics
 * device. collect() rebuilds the list, the camera view and the background together, and
 * renderNow() draws them. All three stay in place afterwards, so a screenshot of a window can
 * repeat the frame without asking the renderers again. endFrame() draws first and then serves the
 * queued screenshot requests.
 */
#include "Platform/Render/RenderSystem.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/GraphicsDevice.hpp"
#include "Platform/Render/Renderer.hpp"
#include "Platform/Render/Screen.hpp"

namespace Vellum::Platform {

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<GraphicsDevice> device)
    : engine_(engine), device_(std::move(device)) {}

RenderSystem::~RenderSystem() = default;

// Ids come from a counter and do not return to it, so removing with an old id leaves later passes
// alone.
int RenderSystem::addScreenPass(ScreenPass pass) {
    int id = nextPass_++;
    passes_.emplace_back(id, std::move(pass));
    return id;
}

void RenderSystem::removeScreenPass(int id) {
    std::erase_if(passes_, [id](const auto& p) { return p.first == id; });
}

void RenderSystem::collect() {
    list_.clear();
    Camera* camera = Camera::main();
    if (camera) {
        camera_ = camera->view();
        background_ = camera->backgroundColor;
    } else {
        // Without a camera the world is skipped, but the screen passes still run, over black and
        // at the logical screen size.
        camera_ = CameraView{};
        camera_.screenWidth = Screen::width();
        camera_.screenHeight = Screen::height();
        background_ = {0, 0, 0, 1};
    }
    if (camera) {
        for (Renderer* renderer : engine_.findObjectsOfType<Renderer>()) {
            if (!renderer->isActiveAndEnabled()) continue;
            // A renderer that throws loses only the rest of its own pictures; what it had already
            // added stays in the list.
            try {
                renderer->Draw(list_);
            } catch (const std::exception& e) {
                Log::error("Error drawing '" + renderer->name() + "': " + e.what());
            }
        }
    }
    float scale = device_ ? device_->pixelScale() : 1.f;
    for (auto& [id, pass] : passes_) pass(list_, scale);
    list_.sort();
}

void RenderSystem::renderNow() {
    collect();
    if (device_) device_->render(list_, camera_, background_);
}

void RenderSystem::endFrame() {
    // Headless runs without a device draw nothing until a screenshot asks for it.
    if (!device_ && pendingShots_.empty()) return;
    renderNow();
    auto shots = std::move(pendingShots_);
    pendingShots_.clear();
    for (const auto& file : shots) {
        std::string error;
        if (!saveScreenshot(file, error)) Log::error("Cannot save the screenshot " + file.string() + ": " + error);
    }
}

void RenderSystem::requestScreenshot(std::filesystem::path file) { pendingShots_.push_back(std::move(file)); }

bool RenderSystem::saveScreenshot(const std::filesystem::path& file, std::string& error) {
    if (device_ && !device_->isWindow()) return device_->savePng(file, error);
    if (!device_) collect();  // headless: nothing was drawn, so take the frame as it stands
    // The offscreen device is kept between screenshots and made again only when the camera's
    // screen size changes, as from 540x960 to 960x540.
    if (!offscreen_ || offscreen_->width() != camera_.screenWidth || offscreen_->height() != camera_.screenHeight) {
        offscreen_ = GraphicsDevice::createOffscreen(camera_.screenWidth, camera_.screenHeight, error);
        if (!offscreen_) return false;
    }
    offscreen_->render(list_, camera_, background_);
    return offscreen_->savePng(file, error);
}

}  // namespace Vellum::Platform
