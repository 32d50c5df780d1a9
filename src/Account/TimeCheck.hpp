#pragma once

#include "Framework/Singleton.hpp"

namespace Vellum::Platform {
struct LocalDateTime;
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
    static constexpr const char* kLastDayKey = "lastDayOfYear";

    // Whether a refresh is due for a last refresh on day of year `last` (-1: never).
    static bool IsNewGameDay(int last, const Vellum::Platform::LocalDateTime& now);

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
