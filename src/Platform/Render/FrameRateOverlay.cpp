/*
 * Adds a screen pass that draws a small text panel showing frame rate and frame time. The callback
 * runs with the draw list and the output scale, makes a new text picture only when the statistics'
 * revision has changed, and otherwise reuses the one kept in the shared Readout. It holds the
 * engine by reference, so the engine must outlive the pass.
 */
#include "Platform/Render/FrameRateOverlay.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Render/Font.hpp"
#include "Platform/Render/RenderSystem.hpp"
#include "Platform/Render/Screen.hpp"

#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace Vellum::Platform {

namespace {

constexpr int kFontPixels = 16;
constexpr float kMargin = 6;
constexpr float kPadding = 4;
// Above every canvas.
constexpr SortKey kOnTop{INT_MAX, INT_MAX};

struct Readout {
    // Starts at the largest unsigned value so that a first revision of 0 already counts as a
    // change and the placeholder text gets made.
    unsigned revision = ~0u;
    std::string text;
    std::shared_ptr<Texture> picture;
};

}  // namespace

void installFrameRateOverlay(Engine& engine) {
    auto* render = engine.system<RenderSystem>();
    if (!render) return;
    auto readout = std::make_shared<Readout>();
    render->addScreenPass([&engine, readout](DrawList& list, float pixelScale) {
        const FrameStats& stats = engine.frameStats();
        FontLibrary* fonts = fontLibrary();
        // Leaving before the revision is stored means the text is still made once a font library
        // exists.
        if (!fonts) return;
        if (stats.currentRevision() != readout->revision) {
            readout->revision = stats.currentRevision();
            char text[64];
            std::snprintf(text, sizeof text, "%.0f fps  %.2f ms", stats.currentFramesPerSecond(),
                          stats.currentFrameMilliseconds());
            readout->text = stats.currentRevision() == 0 ? "… fps" : text;
            readout->picture = fonts->render(readout->text, static_cast<int>(std::lround(kFontPixels * pixelScale)), 0,
                                             FontLibrary::Align::Left);
        }
        if (!readout->picture || pixelScale <= 0) return;
        // The picture is made in output pixels but placed in logical ones: at scale 2, a picture
        // 200 pixels wide takes up 100.
        const float w = static_cast<float>(readout->picture->width()) / pixelScale;
        const float h = static_cast<float>(readout->picture->height()) / pixelScale;
        const float x = static_cast<float>(Screen::width()) - kMargin - w;
        const float y = static_cast<float>(Screen::height()) - kMargin - h;
        list.fill(DrawSpace::Screen, kOnTop, {x - kPadding, y - kPadding, w + 2 * kPadding, h + 2 * kPadding},
                  {0, 0, 0, 0.6f});
        list.image(DrawSpace::Screen, kOnTop, readout->picture,
                   {0, 0, static_cast<float>(readout->picture->width()), static_cast<float>(readout->picture->height())},
                   {std::round(x), std::round(y), w, h}, {1, 1, 1, 1});
    });
}

}  // namespace Vellum::Platform
