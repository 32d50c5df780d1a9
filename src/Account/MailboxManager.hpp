#pragma once

#include "Framework/Singleton.hpp"
#include "Platform/LocalTime.hpp"
#include "Platform/Routine.hpp"
#include "Quests/RewardModel.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Vellum::Platform {
class RemoteConfig;
}

// What one mail gives: an amount of a currency (its economy id) or of a gift (its id).
struct MailReward {
    std::string currencyId;  // "GEMS", ...; empty for a gift
    std::int32_t giftId = 0;
    std::int32_t count = 0;
};

// One message of the mailbox.
class MailModel {
public:
    std::int32_t id = 0;
    std::string title;
    std::string content;
    Vellum::Platform::LocalDateTime createdAt;
    Vellum::Platform::LocalDateTime endAt;
    // What it gives, as the reward panel shows it, and as granted.
    std::vector<RewardModel> givenGifts;
    std::vector<MailReward> rewards;
};

// The mailbox messages the remote configuration publishes: "MAIL_ALL" lists the ids,
// "MAIL_{id}" holds each message. Messages past their "endAt" are left out. A mail may
// carry "rewards", claimed once per player: the rewards and the record of the claim (the
// cloud key "mailClaimed", the ids claimed) are one services operation.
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

    static constexpr const char* kClaimedKey = "mailClaimed";
    // The player's record of claimed mail, once read from the cloud store.
    bool ClaimsKnown() const { return claimsLoaded_; }
    bool IsClaimed(std::int32_t id) const { return claimed_.count(id) != 0; }
    bool IsClaiming(std::int32_t id) const { return claiming_.count(id) != 0; }
    bool IsClaimable(std::int32_t id) const;
    // Sends the claim of mail `id`; false when it cannot be claimed now. `onClaimed` runs
    // once it was granted (with the mail) while the manager lives.
    bool ClaimMail(std::int32_t id, std::function<void(const MailModel&)> onClaimed = {});
    // Grows by one with every change of what the claims show.
    int Revision() const { return revision_; }

protected:
    void Start() override;

private:
    Vellum::Platform::Routine readMailbox();
    Vellum::Platform::Routine loadClaims();
    // Reads the configuration into `mailList`; false when the read had to stop.
    bool readAll();
    void registerDump();

    bool reading_ = false;
    int readCount_ = 0;
    bool claimsLoaded_ = false;
    bool claimsLoading_ = false;
    bool claimRecordExists_ = false;
    std::set<std::int32_t> claimed_;
    std::set<std::int32_t> claiming_;
    int revision_ = 0;
};
