/*
 * Works out when the summon month ends and how much time is left until then.
 */
#include "Summon/SummonCalendar.hpp"

#include <algorithm>

namespace Vellum::Summon {

Platform::LocalDateTime periodEnd(const Platform::LocalDateTime& now) {
    Platform::LocalDateTime end;
    end.year = now.month >= 12 ? now.year + 1 : now.year;
    end.month = now.month >= 12 ? 1 : now.month + 1;
    return end;
}

Countdown countdownTo(const Platform::LocalDateTime& now, const Platform::LocalDateTime& end) {
    const std::int64_t left = std::max<std::int64_t>(0, end.toSeconds() - now.toSeconds());
    // Minutes are dropped: 100000 seconds give 1 day and 13600 / 3600 = 3 hours.
    return {left / 86400, static_cast<int>(left % 86400 / 3600)};
}

}  // namespace Vellum::Summon
