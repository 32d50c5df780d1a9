#include "Summon/SummonCalendar.hpp"

#include <algorithm>
#include <ctime>

namespace Vellum::Summon {

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian calendar).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

}  // namespace

std::int64_t secondsOf(const LocalMoment& m) {
    const std::int64_t days = daysFromCivil(m.year, static_cast<unsigned>(m.month), static_cast<unsigned>(m.day));
    return days * 86400 + m.hour * 3600 + m.minute * 60 + m.second;
}

LocalMoment periodEnd(const LocalMoment& now) {
    LocalMoment end;
    end.year = now.month >= 12 ? now.year + 1 : now.year;
    end.month = now.month >= 12 ? 1 : now.month + 1;
    return end;
}

Countdown countdownTo(const LocalMoment& now, const LocalMoment& end) {
    const std::int64_t left = std::max<std::int64_t>(0, secondsOf(end) - secondsOf(now));
    return {left / 86400, static_cast<int>(left % 86400 / 3600)};
}

LocalMoment systemLocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace Vellum::Summon
