#pragma once

namespace Vellum::Platform {

// The logical screen the game draws on and reads touches from: portrait, in
// logical pixels, whatever the size of the window that shows it.
struct ScreenInfo {
    int width = 540;
    int height = 960;
    float dpi = 160;
};

// The running engine's screen (the default portrait size when none was set up).
namespace Screen {
int width();
int height();
float dpi();
}  // namespace Screen

}  // namespace Vellum::Platform
