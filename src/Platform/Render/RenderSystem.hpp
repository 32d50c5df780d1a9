#pragma once

#include "Platform/EngineSystem.hpp"
#include "Platform/Math.hpp"
#include "Platform/Render/CameraView.hpp"
#include "Platform/Render/DrawList.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vellum::Platform {

class Engine;
class GraphicsDevice;

// Draws the frame at its end: every active world Renderer through the main
// camera, then the screen passes (the UI canvases) on top. Keeps the frame's
// draw list so a screenshot of a windowed run redraws it offscreen.
class RenderSystem : public EngineSystem {
public:
    using ScreenPass = std::function<void(DrawList&, float pixelScale)>;

    // `device` may be null: the frame is still collected (headless without pictures).
    RenderSystem(Engine& engine, std::unique_ptr<GraphicsDevice> device);
    ~RenderSystem() override;

    void endFrame() override;

    // Collects and draws a frame now (tests, the benchmark).
    void renderNow();

    // Screen passes run in the order added, after the world. Returns an id.
    int addScreenPass(ScreenPass pass);
    void removeScreenPass(int id);

    // Saves the last frame drawn as PNG (headless too: drawn offscreen when needed).
    bool saveScreenshot(const std::filesystem::path& file, std::string& error);
    // Saves the frame drawn at the end of the current frame.
    void requestScreenshot(std::filesystem::path file);

    GraphicsDevice* device() const { return device_.get(); }
    const DrawList& lastFrame() const { return list_; }
    const CameraView& lastCamera() const { return camera_; }
    Color background() const { return background_; }

private:
    void collect();

    Engine& engine_;
    std::unique_ptr<GraphicsDevice> device_;
    std::unique_ptr<GraphicsDevice> offscreen_;  // for screenshots of a window
    DrawList list_;
    CameraView camera_;
    Color background_{0, 0, 0, 1};
    std::vector<std::pair<int, ScreenPass>> passes_;
    int nextPass_ = 1;
    std::vector<std::filesystem::path> pendingShots_;
};

}  // namespace Vellum::Platform
