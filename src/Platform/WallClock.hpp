#pragma once

#include "Platform/LocalTime.hpp"

#include <functional>
#include <optional>

namespace Vellum::Platform {

class Engine;

// The player's local wall clock (date and time of day). It reads the system's local
// time unless it was set: then it starts at the time set and advances with the game's
// unscaled time, so a scripted run can stand at any moment of any day.
class WallClock {
public:
    // `gameSeconds` is the engine's unscaled game time.
    explicit WallClock(std::function<double()> gameSeconds);

    LocalDateTime now() const;
    void set(const LocalDateTime& at);
    // Back to the system's clock.
    void release();
    bool controlled() const { return anchor_.has_value(); }

private:
    std::function<double()> gameSeconds_;
    std::optional<LocalDateTime> anchor_;
    double anchorGameSeconds_ = 0;
};

// The engine's wall clock, made (on the system's clock) on first use.
WallClock& wallClock(Engine& engine);

}  // namespace Vellum::Platform
