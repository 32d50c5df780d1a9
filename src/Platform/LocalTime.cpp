/*
 * Converts between calendar dates and a running count of seconds, with a day number as the step in
 * between. toSeconds and fromSeconds are inverses for valid dates, and the comparisons in the
 * header rest on toSeconds. parse checks the layout first and the ranges afterwards, so an
 * impossible date gives no value.
 */
#include "Platform/LocalTime.hpp"

#include <charconv>
#include <cstdio>

namespace Vellum::Platform {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years run from March here, which puts the leap day last; January and February belong to the
    // year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 makes the division round down for
    // negative years: -1 gives era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: 1 March gives 0 and 1 April gives 31. The unsigned sum may wrap on the
    // -3 but still ends up right.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365. Day 1460 is the leap day ending year 3: 1459
    // / 365 gives 3, where 1460 / 365 would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

bool digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    for (std::size_t i = at; i < at + count; ++i) {
        // from_chars alone would accept a minus sign or stop early at another character, so each
        // character is checked first.
        if (text[i] < '0' || text[i] > '9') return false;
    }
    auto r = std::from_chars(text.data() + at, text.data() + at + count, out);
    return r.ec == std::errc{};
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// 1 January is day 1, so 1 March 2024 is 31 + 29 + 1 = 61.
int LocalDateTime::dayOfYear() const {
    return static_cast<int>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                            daysFromCivil(year, 1, 1)) +
           1;
}

std::int64_t LocalDateTime::toSeconds() const {
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
           minute * 60 + second;
}

LocalDateTime LocalDateTime::fromSeconds(std::int64_t seconds) {
    // Rounds down before 1970 as well: -1 gives day -1 and a rest of 86399, which is 23:59:59 on
    // 1969-12-31.
    std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    std::int64_t rest = seconds - days * 86400;
    LocalDateTime at;
    civilFromDays(days, at.year, at.month, at.day);
    at.hour = static_cast<int>(rest / 3600);
    at.minute = static_cast<int>(rest % 3600 / 60);
    at.second = static_cast<int>(rest % 60);
    return at;
}

std::string LocalDateTime::toString() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buffer;
}

std::optional<LocalDateTime> LocalDateTime::parse(std::string_view text) {
    LocalDateTime at;
    // The length test comes before the direct indexing, which relies on at least 16 characters.
    if (!digits(text, 0, 4, at.year) || text.size() < 16 || text[4] != '-' || !digits(text, 5, 2, at.month) ||
        text[7] != '-' || !digits(text, 8, 2, at.day) || (text[10] != 'T' && text[10] != ' ') ||
        !digits(text, 11, 2, at.hour) || text[13] != ':' || !digits(text, 14, 2, at.minute)) {
        return std::nullopt;
    }
    std::size_t end = 16;
    if (end < text.size() && text[end] == ':') {
        if (!digits(text, 17, 2, at.second)) return std::nullopt;
        end = 19;
        if (end < text.size() && text[end] == '.') {
            ++end;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        }
    }
    if (end < text.size() && text[end] == 'Z') ++end;
    if (end != text.size()) return std::nullopt;
    // The month is tested before daysInMonth is asked. Hours, minutes and seconds need no lower
    // bound, since digits() lets no sign through.
    if (at.month < 1 || at.month > 12 || at.day < 1 || at.day > daysInMonth(at.year, at.month) || at.hour > 23 ||
        at.minute > 59 || at.second > 59) {
        return std::nullopt;
    }
    return at;
}

}  // namespace Vellum::Platform
