#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vellum::Platform {

// A local calendar date and time of day, as the player's clock shows it (no time zone).
struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1 to 12
    int day = 1;     // 1 to 31
    int hour = 0;    // 0 to 23
    int minute = 0;
    int second = 0;

    // 1 to 366.
    int dayOfYear() const;
    // Seconds since 1970-01-01T00:00:00 of the same (zone-less) calendar.
    std::int64_t toSeconds() const;
    static LocalDateTime fromSeconds(std::int64_t seconds);
    // "2026-12-23T03:59:00".
    std::string toString() const;
    // "YYYY-MM-DDTHH:MM:SS" (a space may stand for the T, the seconds may be left out,
    // a trailing "Z" or fraction of a second is ignored); none for anything else or an
    // impossible date.
    static std::optional<LocalDateTime> parse(std::string_view text);

    friend auto operator<=>(const LocalDateTime& a, const LocalDateTime& b) {
        return a.toSeconds() <=> b.toSeconds();
    }
    friend bool operator==(const LocalDateTime& a, const LocalDateTime& b) { return a.toSeconds() == b.toSeconds(); }
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);

}  // namespace Vellum::Platform
