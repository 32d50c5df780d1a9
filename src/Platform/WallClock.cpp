/*
 * Gives the date and time either from the system or from a set moment plus the game seconds since.
 * The presence of anchor_ selects the source, so release only has to clear it.
 */
#include "Platform/WallClock.hpp"

#include "Platform/Engine.hpp"

#include <cmath>
#include <ctime>
#include <memory>

namespace Vellum::Platform {

namespace {

LocalDateTime systemLocalTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime at;
    // tm_year counts from 1900 and tm_mon from 0.
    at.year = local.tm_year + 1900;
    at.month = local.tm_mon + 1;
    at.day = local.tm_mday;
    at.hour = local.tm_hour;
    at.minute = local.tm_min;
    at.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
    return at;
}

}  // namespace

WallClock::WallClock(std::function<double()> gameSeconds) : gameSeconds_(std::move(gameSeconds)) {}

LocalDateTime WallClock::now() const {
    if (!anchor_) return systemLocalTime();
    const double elapsed = gameSeconds_ ? gameSeconds_() - anchorGameSeconds_ : 0;
    // Whole seconds only: set to 12:00:00, the clock reads 12:01:30 after 90.7 seconds. Without a
    // gameSeconds function it stands still.
    return LocalDateTime::fromSeconds(anchor_->toSeconds() + static_cast<std::int64_t>(std::floor(elapsed)));
}

void WallClock::set(const LocalDateTime& at) {
    anchor_ = at;
    anchorGameSeconds_ = gameSeconds_ ? gameSeconds_() : 0;
}

void WallClock::release() { anchor_.reset(); }

WallClock& wallClock(Engine& engine) {
    if (auto* clock = engine.facility<WallClock>()) return *clock;
    Engine* owner = &engine;
    // The function keeps a plain pointer, so a set clock must not be read once the engine is gone.
    return engine.provide(std::make_shared<WallClock>([owner] { return owner->time().unscaledTime(); }));
}

}  // namespace Vellum::Platform
