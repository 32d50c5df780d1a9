#pragma once

#include "Platform/LocalTime.hpp"

#include <cstdint>

namespace Vellum::Summon {

// The end of the summon period that holds `now`: midnight starting the first day of the
// next month (after December, 1 January of the next year).
Platform::LocalDateTime periodEnd(const Platform::LocalDateTime& now);

// The time left until `end` as whole days and the hours beyond them; zero once `end` passed.
struct Countdown {
    std::int64_t days = 0;
    int hours = 0;
};
Countdown countdownTo(const Platform::LocalDateTime& now, const Platform::LocalDateTime& end);

}  // namespace Vellum::Summon
