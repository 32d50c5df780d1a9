#pragma once

#include <cstdint>
#include <string>

namespace Vellum::App {

// What the command line asks for.
struct AppOptions {
    bool headless = false;
    int frames = -1;                 // headless: frames to run (at 60 per second); -1 until quit
    std::string dataDirectory;       // empty: the XDG default
    std::uint64_t seed = 0;          // 0: a seed from the clock
    bool seedGiven = false;
    std::string script;              // a runner script to play (headless)
    std::string window = "540x960";  // the logical screen, WxH
    std::string screenshot;          // save a frame as PNG
    std::string scene;               // start on this scene instead of "Startup"
    int fpsCap = 0;                  // window: frames per second at most (0: the game's target)
    bool version = false;            // print the version and exit
    std::string services;            // the hosted server's address; empty: the embedded backend
    std::string servicesCa;          // certificates (PEM) to trust for an https server; empty: the system's
    bool showFps = false;            // draw the frame rate and frame time in a corner
    std::string clock;               // start the local wall clock here ("2026-12-23T03:59:00"); empty: the system's
    std::string locale;              // the system's locale (from LC_ALL, LC_MESSAGES, LANG); picks the first language
};

}  // namespace Vellum::App
