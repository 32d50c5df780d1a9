#pragma once

#include "Framework/Singleton.hpp"
#include "Platform/LocalTime.hpp"
#include "Platform/Routine.hpp"
#include "Quests/RewardModel.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Vellum::Platform {
class RemoteConfig;
}

// One message of the mailbox.
class MailModel {
public:
    std::int32_t id = 0;
    std::string title;
    std::string content;
    Vellum::Platform::LocalDateTime createdAt;
    Vellum::Platform::LocalDateTime endAt;
    std::vector<RewardModel> givenGifts;
};

// The mailbox messages the remote configuration publishes: "MAIL_ALL" lists the ids,
// "MAIL_{id}" holds each message. Messages past their "endAt" are left out.
class MailboxManager : public Vellum::Singleton<MailboxManager> {
public:
    static constexpr const char* kAllMailKey = "MAIL_ALL";

    std::vector<MailModel> mailList;
    const std::vector<MailModel>& MailList() const { return mailList; }

    // Starts reading the mailbox. A mail already listed is not listed again.
    void checkMailbox();
    bool Reading() const { return reading_; }
    // Grows by one with every finished read.
    int ReadCount() const { return readCount_; }
    // Reads the mail `config` publishes at `now` into `mailList`; false when the read had to stop.
    bool readFrom(const Vellum::Platform::RemoteConfig& config, const Vellum::Platform::LocalDateTime& now);

protected:
    void Start() override;

private:
    Vellum::Platform::Routine readMailbox();
    // Reads the configuration into `mailList`; false when the read had to stop.
    bool readAll();
    void registerDump();

    bool reading_ = false;
    int readCount_ = 0;
};
