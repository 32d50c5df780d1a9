#pragma once

#include "Framework/Singleton.hpp"

#include <optional>

namespace Vellum::Platform {
struct LocalDateTime;
class Preferences;
}

// Notices the start of a new game day (04:00 local time) and grants the day's refresh:
// the daily quests start over and the player gets one adventure ticket. It is the one
// owner of the refresh: the daily quests' own checks come here, so every new game day
// refreshes exactly once, whoever notices it. Nothing is checked or stored before a
// player is signed in.
class TimeCheck : public Vellum::Singleton<TimeCheck> {
public:
    static constexpr int RefreshHour = 4;
    static constexpr double kCheckInterval = 5.0;  // seconds of real time
    // The day of the year of the last refresh, as older saves kept it (still written), and
    // beside it the whole date ("2026-12-23"), which decides.
    static constexpr const char* kLastDayKey = "lastDayOfYear";
    static constexpr const char* kLastDateKey = "lastRefreshDate";

    // Whether a refresh is due after a last refresh on the date of `last`: from 04:00 on the
    // next day, or at any hour two or more days on. A clock set back to before `last` never
    // refreshes (nor does moving it forward again to the day already refreshed).
    static bool IsNewGameDay(const Vellum::Platform::LocalDateTime& last, const Vellum::Platform::LocalDateTime& now);
    // The same for a save that kept only the day of year `last` (-1: never): the last
    // refresh is taken to be the latest date with that day of the year not after today.
    static bool IsNewGameDay(int last, const Vellum::Platform::LocalDateTime& now);
    // The date of the last refresh as the save holds it (the date, else the day of the year
    // read as above); none before the first refresh.
    static std::optional<Vellum::Platform::LocalDateTime> LastRefreshDate(const Vellum::Platform::Preferences& preferences,
                                                                          const Vellum::Platform::LocalDateTime& now);

    // Runs the refresh when a new game day has begun; true when it did.
    bool CheckRefresh();
    void RefreshData();

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    bool signedIn() const;

    double lastCheckTime = 0;
    bool wasSignedIn_ = false;
};
