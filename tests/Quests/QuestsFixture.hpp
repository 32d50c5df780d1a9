#pragma once

#include "Account/PlayerDataManager.hpp"
#include "Account/TimeCheck.hpp"
#include "Cats/EconomyFixture.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/FileStore.hpp"
#include "Platform/LocalTime.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Platform/WallClock.hpp"
#include "Quests/DailyQuestManager.hpp"

#include <string>

namespace Vellum::Testing {

// A signed-in player with the day check and the daily quests running, on a wall clock
// the test sets.
class QuestsFixture : public EconomyFixture {
protected:
    static constexpr const char* kTickets = "ADVENTURETICKETS";

    // Day `dayOfYear` of `year` at `hour`:`minute`.
    static Platform::LocalDateTime dayAt(int year, int dayOfYear, int hour, int minute = 0) {
        Platform::LocalDateTime first{year, 1, 1, hour, minute, 0};
        return Platform::LocalDateTime::fromSeconds(first.toSeconds() + std::int64_t{dayOfYear - 1} * 86400);
    }

    void setClock(const Platform::LocalDateTime& at) { Platform::wallClock(*engine).set(at); }
    void setLastDay(int day) {
        engine->preferences().SetInt(TimeCheck::kLastDayKey, day);
        engine->preferences().Save();
    }
    int lastDay() { return engine->preferences().GetInt(TimeCheck::kLastDayKey, -1); }

    // Places the managers as the game does and lets them start.
    void startManagers() {
        auto& object = engine->createObject("QuestManagers");
        object.addComponent<PlayerDataManager>();
        object.addComponent<TimeCheck>();
        object.addComponent<DailyQuestManager>();
        frames(2);
        // The sign-in reads the day's claims in the game.
        daily().ReadClaims();
        frames(2);
    }

    // Claims the quest at `position` with `reward` (an operation that may be empty) and waits
    // for the answer; whether it was sent, and whether it was paid.
    struct ClaimOutcome {
        bool sent = false;
        bool paid = false;
    };
    ClaimOutcome claim(int position, Platform::PlayerOperation reward = Platform::PlayerOperation("a test's claim")) {
        ClaimOutcome outcome;
        bool answered = false;
        outcome.sent = daily().Claim(position, reward, [&](bool paid) {
            answered = true;
            outcome.paid = paid;
        });
        if (outcome.sent) {
            EXPECT_TRUE(stepUntil([&] { return answered; })) << "the claim was not answered";
        }
        return outcome;
    }

    DailyQuestManager& daily() { return DailyQuestManager::Instance(); }
    const QuestModel& quest(int position) { return daily().DailyQuestList().at(static_cast<std::size_t>(position)); }

    void post(const char* key, int times = 1) {
        for (int i = 0; i < times; ++i) NotificationCenter::NotifyEvent(EventArgs(Events::QuestEvent, std::string(key)));
    }
    std::string savedFile() { return engine->files().readText(DailyQuestManager::PlayerDailyQuestData).value_or(""); }
};

}  // namespace Vellum::Testing
