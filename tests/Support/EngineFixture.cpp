/*
 * Builds and tears down the engine each test runs on, and rebuilds it on the same directory for a
 * restart.
 */
#include "Support/EngineFixture.hpp"

#include "Support/GlobalStateReset.hpp"

namespace Vellum::Testing {

Platform::EngineOptions EngineFixture::options() {
    Platform::EngineOptions options;
    options.dataDirectory = dataDir->path();
    options.seed = 1234;
    options.clock = std::make_unique<Platform::ManualClock>();
    options.openLogFile = false;
    return options;
}

void EngineFixture::SetUp() {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    // The directory must exist before the engine, because options() reads its path.
    dataDir = std::make_unique<TempDirectory>();
    log = std::make_unique<Platform::LogCapture>();
    createEngine();
}

void EngineFixture::TearDown() {
    // The engine goes first, while its data directory and the log capture still exist.
    destroyEngine();
    log.reset();
    dataDir.reset();
    resetGlobalState();
    Platform::Log::setStderrEnabled(true);
}

void EngineFixture::createEngine() { engine = std::make_unique<Platform::Engine>(options()); }

void EngineFixture::destroyEngine() {
    engine.reset();
    resetGlobalState();
}

void EngineFixture::restartEngine() {
    destroyEngine();
    createEngine();
}

}  // namespace Vellum::Testing
