/*
 * Decides by calendar date and hour whether the day's refresh is due and, if so, records today and
 * runs it. Start, a timed poll in Update and the return from a pause lead to CheckRefresh, which
 * reads the stored date, asks IsNewGameDay and writes both stored keys before calling RefreshData.
 * What prevents a second refresh lives in the preferences, not in the object; the fields here time
 * the poll and spot a sign-in.
 */
#include "Account/TimeCheck.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/WallClock.hpp"
#include "Quests/DailyQuestManager.hpp"
#include "Quests/DailyTicket.hpp"

#include <string>

using namespace Vellum::Platform;

namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// Whole days from the date of `from` to the date of `to` (negative when `to` is earlier).
std::int64_t daysBetween(const LocalDateTime& from, const LocalDateTime& to) {
    // Both dates are cut to midnight, so calendar days are counted and not elapsed time: 23:00 to
    // 01:00 the next morning is 1.
    const LocalDateTime a{from.year, from.month, from.day, 0, 0, 0};
    const LocalDateTime b{to.year, to.month, to.day, 0, 0, 0};
    return (b.toSeconds() - a.toSeconds()) / kSecondsPerDay;
}

// The latest date whose day of the year is `dayOfYear`, not after the date of `now`.
std::optional<LocalDateTime> dateOfDay(int dayOfYear, const LocalDateTime& now) {
    if (dayOfYear < 1 || dayOfYear > 366) return std::nullopt;
    // Tries this year, then the one before. On 5 January 2026, day 360 would be 26 December 2026,
    // still ahead, so the result is 26 December 2025. Day 366 is passed over in years of 365 days
    // and may find no date at all.
    for (int year = now.year; year >= now.year - 1; --year) {
        const int days = isLeapYear(year) ? 366 : 365;
        if (dayOfYear > days) continue;
        const LocalDateTime first{year, 1, 1, 0, 0, 0};
        const LocalDateTime date = LocalDateTime::fromSeconds(first.toSeconds() + (dayOfYear - 1) * kSecondsPerDay);
        if (daysBetween(date, now) >= 0) return date;
    }
    return std::nullopt;
}

std::string dateText(const LocalDateTime& date) { return date.toString().substr(0, 10); }

}  // namespace

bool TimeCheck::IsNewGameDay(const LocalDateTime& last, const LocalDateTime& now) {
    const std::int64_t days = daysBetween(last, now);
    if (days <= 0) return false;
    // After a refresh dated 10 May, 11 May at 03:59 is 1 day on and too early, 04:00 is due, and
    // 12 May at 01:00 is due with 2 days.
    return days >= 2 || now.hour >= RefreshHour;
}

bool TimeCheck::IsNewGameDay(int last, const LocalDateTime& now) {
    const auto date = dateOfDay(last, now);
    // A number that fits no date, such as -1, counts as due.
    return !date || IsNewGameDay(*date, now);
}

std::optional<LocalDateTime> TimeCheck::LastRefreshDate(const Preferences& preferences, const LocalDateTime& now) {
    const std::string stored = preferences.GetString(kLastDateKey, "");
    if (!stored.empty()) {
        if (auto date = LocalDateTime::parse(stored + "T00:00:00")) return date;
        Log::error("The stored date of the last game day \"" + stored + "\" is not a date: the day of the year decides");
    }
    return dateOfDay(preferences.GetInt(kLastDayKey, -1), now);
}

bool TimeCheck::signedIn() const {
    auto* hub = engine().facility<ServiceHub>();
    return hub && hub->auth().isSignedIn();
}

bool TimeCheck::CheckRefresh() {
    // A refresh made as nobody would store the day and lose its ticket.
    if (!signedIn()) return false;
    auto& preferences = engine().preferences();
    const int last = preferences.GetInt(kLastDayKey, -1);
    const LocalDateTime now = wallClock(engine()).now();
    const auto lastDate = LastRefreshDate(preferences, now);
    if (lastDate && !IsNewGameDay(*lastDate, now)) return false;
    // Stored before the refresh runs, so a check set off from within RefreshData finds today's
    // date, counts 0 days and returns false.
    preferences.SetInt(kLastDayKey, now.dayOfYear());
    preferences.SetString(kLastDateKey, dateText(now));
    preferences.Save();
    Log::info("A new game day: " + now.toString() + " (day " + std::to_string(now.dayOfYear()) + ", last refresh on day " +
              std::to_string(last) + ")");
    RefreshData();
    return true;
}

void TimeCheck::RefreshData() {
    Vellum::DailyQuestManager::Instance().ResetDailyQuest();
    Vellum::GrantDailyAdventureTicket();
}

void TimeCheck::Start() {
    // Recorded here so that the first Update does not take a player already signed in for a new
    // sign-in.
    wasSignedIn_ = signedIn();
    CheckRefresh();
    lastCheckTime = engine().time().realtimeSinceStartup();
}

void TimeCheck::Update() {
    const double now = engine().time().realtimeSinceStartup();
    const bool signedInNow = signedIn();
    // The first frame with a player signed in checks at once: a first start refreshes
    // as soon as there is someone to refresh for.
    const bool justSignedIn = signedInNow && !wasSignedIn_;
    wasSignedIn_ = signedInNow;
    if (justSignedIn || now - lastCheckTime > kCheckInterval) {
        lastCheckTime = now;
        CheckRefresh();
    }
}

void TimeCheck::OnApplicationPause(bool paused) {
    if (!paused) CheckRefresh();
}
