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

bool TimeCheck::IsNewGameDay(int last, const LocalDateTime& now) {
    const int today = now.dayOfYear();
    if (last == today) return false;
    int days = today - last;
    if (today < last) {
        // A new year has begun since.
        const int previousYear = now.year - 1;
        days += previousYear % 4 == 0 ? 366 : 365;
    }
    return days >= 2 || now.hour >= RefreshHour;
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
    if (!IsNewGameDay(last, now)) return false;
    preferences.SetInt(kLastDayKey, now.dayOfYear());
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
