#pragma once

namespace Vellum::App {

// Parses the command line, builds the engine and runs the game; returns the exit status.
int runApplication(int argc, char** argv);

}  // namespace Vellum::App
