#pragma once

#include "Platform/Math.hpp"
#include "Platform/Render/CameraView.hpp"

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace Vellum::Platform {

class DrawList;

// Where frames are drawn: a window (accelerated, else software; letterboxed and
// scaled to any window size; high-DPI aware) or an offscreen picture drawn by the
// software renderer with no display at all. Both draw the logical screen.
class GraphicsDevice {
public:
    struct Impl;

    // A software renderer on a picture of width x height; needs no video driver.
    static std::unique_ptr<GraphicsDevice> createOffscreen(int width, int height, std::string& error);
    // A resizable window showing a logical screen of width x height.
    static std::unique_ptr<GraphicsDevice> createWindow(int width, int height, const std::string& title,
                                                        std::string& error, bool forceSoftware = false);

    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;
    ~GraphicsDevice();

    int width() const;   // logical pixels
    int height() const;
    bool isWindow() const;
    bool isSoftware() const;
    // Output pixels per logical pixel (above 1 on a high-DPI or enlarged window).
    float pixelScale() const;
    SDL_Window* window() const;
    SDL_Renderer* renderer() const;

    // What the last frame drew: the layers that covered the whole screen (a clear, the
    // background, a full-screen picture or fill) and the items drawn.
    struct FrameStats {
        int screenLayers = 0;
        std::size_t itemsDrawn = 0;
    };

    // Draws a sorted draw list; world items go through `camera`. A window shows the frame.
    // An opaque item that hides the whole screen is drawn in place of the background and of
    // every item under it, so no pixel is filled twice by whole-screen layers.
    void render(const DrawList& list, const CameraView& camera, Color background);
    const FrameStats& lastFrame() const;
    // Saves the last frame drawn as PNG; false with `error` set on failure.
    bool savePng(const std::filesystem::path& file, std::string& error);
    // The colour of a pixel of the last frame (offscreen devices; 0 elsewhere), 0xRRGGBBAA, origin top left.
    std::uint32_t pixel(int x, int y) const;

    // Maps a point of the window (SDL window coordinates) to the logical screen (y up).
    Vec2 windowToLogical(float x, float y) const;

private:
    explicit GraphicsDevice(std::unique_ptr<Impl> impl);
    // A window whose shape differs from the screen's shows black bars beside it.
    bool letterboxed() const;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Vellum::Platform
