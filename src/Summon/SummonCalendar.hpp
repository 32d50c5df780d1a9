#pragma once

#include <cstdint>

namespace Vellum::Summon {

// A local date and time of day as the player's clock shows it.
struct LocalMoment {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Seconds from 1970-01-01 00:00:00 of the same zone-less calendar.
std::int64_t secondsOf(const LocalMoment& moment);

// The end of the summon period that holds `now`: midnight starting the first day of the
// next month (after December, 1 January of the next year).
LocalMoment periodEnd(const LocalMoment& now);

// The time left until `end` as whole days and the hours beyond them; zero once `end` passed.
struct Countdown {
    std::int64_t days = 0;
    int hours = 0;
};
Countdown countdownTo(const LocalMoment& now, const LocalMoment& end);

// The system's local time now.
LocalMoment systemLocalNow();

}  // namespace Vellum::Summon
