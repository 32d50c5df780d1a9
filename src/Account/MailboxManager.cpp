/*
 * Lists the mail published in the remote configuration and pays a mail's rewards together with the
 * record that it was claimed. checkMailbox starts two independent routines: loadClaims fetches the
 * player's claimed ids, readMailbox fills mailList. Until the claims are known IsClaimable refuses
 * every mail, though mail may already be listed. ClaimMail stages the gifts, sends one operation
 * and settles claiming_, claimed_ and the staged gifts when the answer arrives. Views notice
 * changes by polling the read count and the revision.
 */
#include "Account/MailboxManager.hpp"

#include "Account/BalanceType.hpp"
#include "Account/PlayerDataManager.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Framework/ServiceRetry.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Platform/Services/RemoteConfig.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/WallClock.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

std::optional<LocalDateTime> dateField(const nlohmann::json& mail, const char* key) {
    auto it = mail.find(key);
    if (it == mail.end() || !it->is_string()) return std::nullopt;
    return LocalDateTime::parse(it->get<std::string>());
}

std::string textField(const nlohmann::json& mail, const char* key) {
    auto it = mail.find(key);
    return it != mail.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The name the reward panel shows for a currency.
std::string currencyDisplayName(BalanceType type) {
    switch (type) {
        case BalanceType::cookie: return "喵餅乾";
        case BalanceType::gem: return "水晶";
        case BalanceType::adventureTicket: return "探索券";
        case BalanceType::summonTicket: return "召喚券";
        case BalanceType::generalFragment: return "通用碎片";
    }
    return {};
}

// A mail's "rewards": each {"currency": "GEMS", "count": n} or {"gift": id, "count": n}, the
// count 1 to 1000000. A damaged list gives none, so a mail never pays part of what it says.
std::optional<std::vector<MailReward>> parseRewards(const nlohmann::json& mail, std::string& error) {
    std::vector<MailReward> rewards;
    auto it = mail.find("rewards");
    // A mail without the key is a plain message: an empty list means no rewards, while nullopt
    // means a damaged list.
    if (it == mail.end()) return rewards;
    if (!it->is_array() || it->size() > 20) {
        error = "\"rewards\" is not a list of at most 20 rewards";
        return std::nullopt;
    }
    for (const auto& entry : *it) {
        MailReward reward;
        // The test below checks is_object first, so this iterator is not dereferenced for an entry
        // that is a plain number or string.
        auto count = entry.is_object() ? entry.find("count") : entry.end();
        if (!entry.is_object() || count == entry.end() || !count->is_number_integer() || *count < 1 || *count > 1000000) {
            error = "a reward has no whole \"count\" from 1 to 1000000: " + entry.dump();
            return std::nullopt;
        }
        reward.count = count->get<std::int32_t>();
        auto currency = entry.find("currency");
        auto gift = entry.find("gift");
        // The currency is tried first, so an entry naming both a known currency and a gift pays
        // the currency; an unknown currency falls through to the gift id. That id is read as 64
        // bits so that a value above INT32_MAX is refused rather than cut down to another gift's
        // id.
        if (currency != entry.end() && currency->is_string() && balanceTypeOf(currency->get<std::string>())) {
            reward.currencyId = currency->get<std::string>();
        } else if (gift != entry.end() && gift->is_number_integer() && gift->get<std::int64_t>() > 0 &&
                   gift->get<std::int64_t>() <= INT32_MAX) {
            reward.giftId = gift->get<std::int32_t>();
        } else {
            error = "a reward names neither one of the five currencies nor a gift id: " + entry.dump();
            return std::nullopt;
        }
        rewards.push_back(std::move(reward));
    }
    return rewards;
}

// Expects a reward that came through parseRewards: a non-empty currencyId was matched to one of
// the five there, which is why balanceTypeOf is dereferenced without a test.
RewardModel cardOf(const MailReward& reward) {
    RewardModel card;
    card.count = reward.count;
    if (!reward.currencyId.empty()) {
        card.rewardType = RewardType::balance;
        card.name = currencyDisplayName(*balanceTypeOf(reward.currencyId));
    } else {
        card.rewardType = RewardType::item;
        // Without a catalogue entry the card shows the id itself as the name, such as "12".
        const GiftModel* gift =
            GiftDataManager::IsInitialized() ? GiftDataManager::Instance().getGiftDatabaseByID(reward.giftId) : nullptr;
        card.name = gift ? gift->name : std::to_string(reward.giftId);
    }
    return card;
}

// The set is sorted, so claims of 7 and then 3 are stored as [3,7], the form loadClaims reads
// back.
std::string claimedText(const std::set<std::int32_t>& ids) {
    return nlohmann::json(std::vector<std::int32_t>(ids.begin(), ids.end())).dump();
}

}  // namespace

void MailboxManager::Start() { registerDump(); }

void MailboxManager::checkMailbox() {
    // Claims are kept once loaded; a failed or skipped load leaves claimsLoaded_ false, so the
    // next call tries again. The mail is read on each call unless a read is still running.
    if (!claimsLoaded_ && !claimsLoading_) StartRoutine(loadClaims());
    if (reading_) return;
    StartRoutine(readMailbox());
}

Routine MailboxManager::loadClaims() {
    auto* hub = engine().facility<ServiceHub>();
    // Leaves before claimsLoading_ is set, so a later checkMailbox can start the load once a
    // player is signed in.
    if (!hub || !hub->auth().isSignedIn()) co_return;
    claimsLoading_ = true;
    Ref<MailboxManager> self(this);
    auto load = [hub] { return hub->cloudSave().load({kClaimedKey}); };
    RetryPolicy policy;
    policy.whenExhausted = WhenRetriesRunOut::GiveUp;
    const auto task = co_await RetryRequest("Loading the claimed mail", load, policy);
    // The manager may have been destroyed during the wait, so self is tested before any member is
    // touched.
    if (!self) co_return;
    claimsLoading_ = false;
    if (task.IsFaulted()) {
        Log::error("Mailbox: the record of claimed mail could not be read; no mail can be claimed until it is");
        co_return;
    }
    const auto& values = task.result();
    // A missing key means nothing was claimed yet: claimRecordExists_ stays false, and the first
    // claim is then written on condition that the record is still new.
    if (auto it = values.find(kClaimedKey); it != values.end()) {
        // Parsed without exceptions. Anything but an array of whole numbers leaves claimsLoaded_
        // false, because taking a damaged record for an empty one would let paid mail be claimed
        // again and the record be overwritten.
        auto ids = nlohmann::json::parse(it->second, nullptr, false);
        if (ids.is_discarded() || !ids.is_array() ||
            !std::all_of(ids.begin(), ids.end(), [](const auto& v) { return v.is_number_integer(); })) {
            Log::error("Mailbox: the record of claimed mail is damaged and is left as it is; no mail can be claimed: " +
                       it->second.substr(0, 80));
            co_return;
        }
        for (const auto& id : ids) claimed_.insert(id.get<std::int32_t>());
        claimRecordExists_ = true;
    }
    claimsLoaded_ = true;
    ++revision_;
}

// The claims must be known first, otherwise a mail paid earlier would look unclaimed. An id whose
// claim is still on its way is refused too, so a second press does not send it again.
bool MailboxManager::IsClaimable(std::int32_t id) const {
    if (!claimsLoaded_ || IsClaimed(id) || IsClaiming(id)) return false;
    auto mail = std::find_if(mailList.begin(), mailList.end(), [id](const MailModel& m) { return m.id == id; });
    return mail != mailList.end() && !mail->rewards.empty();
}

bool MailboxManager::ClaimMail(std::int32_t id, std::function<void(const MailModel&)> onClaimed) {
    auto mail = std::find_if(mailList.begin(), mailList.end(), [id](const MailModel& m) { return m.id == id; });
    if (mail == mailList.end() || !IsClaimable(id) || !PlayerDataManager::IsInitialized()) {
        Log::info("Mail " + std::to_string(id) + " cannot be claimed now");
        return false;
    }
    // Works on a copy: claimed_ itself changes once the services have granted the claim, so a
    // refusal leaves nothing to undo in it.
    std::set<std::int32_t> claimed = claimed_;
    claimed.insert(id);
    PlayerOperation operation("Mailbox: the rewards of mail " + std::to_string(id) + " and their claim");
    // Adds up rewards of the same gift so that each id is staged once: gift 7 given as 2 and as 3
    // is staged as 5. At most 20 rewards of 1000000 make 20000000, which fits 32 bits.
    std::map<std::int32_t, std::int32_t> gifts;
    for (const auto& reward : mail->rewards) {
        if (!reward.currencyId.empty()) {
            operation.increment(reward.currencyId, reward.count);
        } else {
            gifts[reward.giftId] += reward.count;
        }
    }
    // Remembers what is staged so far, to be handed back if a later gift fails. With gifts 4 and
    // 9, where the catalogue lacks 9, gift 4 is staged, then refused again, and nothing is sent.
    std::map<std::int32_t, std::int32_t> staged;
    for (const auto& [giftId, count] : gifts) {
        if (!GiftDataManager::IsInitialized() || !GiftDataManager::Instance().getGiftDatabaseByID(giftId)) {
            Log::error("Mail " + std::to_string(id) + " gives gift " + std::to_string(giftId) +
                       ", which the catalogue lacks; nothing is claimed");
            for (const auto& [done, n] : staged) GiftDataManager::Instance().GiftsRefused(done, n);
            return false;
        }
        if (!GiftDataManager::Instance().StageGifts(operation, giftId, count)) {
            for (const auto& [done, n] : staged) GiftDataManager::Instance().GiftsRefused(done, n);
            return false;
        }
        staged[giftId] = count;
    }
    // The record of the claim goes in the same operation. A record never written must still be
    // new when this lands, so a second device claiming at the same time is refused.
    operation.writeCloud(kClaimedKey, claimedText(claimed),
                         claimRecordExists_ ? std::nullopt : std::optional<std::int64_t>(0));
    // Marked before sending, so IsClaimable refuses this id until the answer arrives; the raised
    // revision lets a view disable its button.
    claiming_.insert(id);
    ++revision_;
    Log::info("Mail " + std::to_string(id) + ": claiming its rewards");
    Ref<MailboxManager> self(this);
    PlayerDataManager::Instance().Apply(operation).then([self, id, staged, onClaimed](const ServiceTask<OperationResult>& done) {
        // Settles the staged gifts before asking whether this manager still lives: GiftDataManager
        // keeps them, and returning first would leave them staged without an outcome.
        if (GiftDataManager::IsInitialized()) {
            for (const auto& [giftId, count] : staged) {
                if (done.succeeded()) GiftDataManager::Instance().GiftsGranted(giftId, count);
                else GiftDataManager::Instance().GiftsRefused(giftId, count);
            }
        }
        if (!self) return;
        self->claiming_.erase(id);
        ++self->revision_;
        if (!done.succeeded()) {
            Log::error("Mail " + std::to_string(id) + " could not be claimed: " + done.errorMessage());
            // Another device may have claimed in the meantime: read the record again.
            if (done.errorCode() == ServiceErrorCode::Conflict || done.errorCode() == ServiceErrorCode::AlreadyExists) {
                // No mail is claimable until the record has been read again; the reload adds the
                // ids it finds to claimed_ and raises the revision.
                self->claimsLoaded_ = false;
                self->StartRoutine(self->loadClaims());
            }
            return;
        }
        self->claimed_.insert(id);
        self->claimRecordExists_ = true;
        Log::info("Mail " + std::to_string(id) + " claimed");
        // Finds the mail again by id, because a read in the meantime may have grown mailList and
        // moved its elements, so a pointer kept from the time of sending could dangle.
        for (const auto& mail : self->mailList) {
            if (mail.id == id && onClaimed) onClaimed(mail);
        }
    });
    return true;
}

Routine MailboxManager::readMailbox() {
    // The flag stays up for a frame although the read itself finishes at once. The count rises
    // even after a read that had to stop, so a view still shows the mail added before the stop.
    reading_ = true;
    readAll();
    co_await NextFrame{};
    reading_ = false;
    ++readCount_;
}

bool MailboxManager::readAll() {
    auto* hub = engine().facility<ServiceHub>();
    if (!hub) {
        Log::error("Mailbox: no remote configuration");
        return false;
    }
    return readFrom(hub->remoteConfig(), wallClock(engine()).now());
}

// Adds to mailList as it goes, so a false return keeps what was added before. With ids 3, 4 and 5,
// a missing MAIL_4 is logged and 5 is still read; a MAIL_4 that is not an object ends the read
// with 5 not reached.
bool MailboxManager::readFrom(const RemoteConfig& config, const LocalDateTime& now) {
    auto all = nlohmann::json::parse(config.getJson(kAllMailKey, "{}"), nullptr, false);
    if (all.is_discarded() || !all.is_object() || !all.contains("mailList") || !all["mailList"].is_array()) {
        Log::error("Mailbox: MAIL_ALL has no list of mail ids (\"mailList\")");
        return false;
    }
    for (const auto& idValue : all["mailList"]) {
        if (!idValue.is_number_integer()) {
            Log::error("Mailbox: MAIL_ALL lists an id that is not a whole number: " + idValue.dump());
            return false;
        }
        const auto id = idValue.get<std::int32_t>();
        const std::string key = "MAIL_" + std::to_string(id);
        const std::string text = config.getJson(key, "");
        if (text.empty()) {
            Log::error("Remote config key " + key + " cannot be found.");
            continue;
        }
        auto mail = nlohmann::json::parse(text, nullptr, false);
        if (mail.is_discarded() || !mail.is_object()) {
            Log::error("Mailbox: " + key + " is not a JSON object");
            return false;
        }
        auto endAt = dateField(mail, "endAt");
        auto createdAt = dateField(mail, "createdAt");
        if (!endAt || !createdAt) {
            Log::error("Mailbox: " + key + " has a \"createdAt\" or \"endAt\" that is not a date and time");
            return false;
        }
        // A mail ending exactly now is still listed.
        if (*endAt < now) continue;
        // Covers both mail from an earlier read and an id repeated in MAIL_ALL; the entry listed
        // first is kept unchanged.
        const bool listed = std::any_of(mailList.begin(), mailList.end(), [id](const MailModel& m) { return m.id == id; });
        if (listed) continue;
        MailModel model;
        model.id = id;
        model.title = textField(mail, "title");
        model.content = textField(mail, "content");
        model.createdAt = *createdAt;
        model.endAt = *endAt;
        std::string rewardError;
        // Fills one card per reward, in the same order. When the list is damaged both stay empty,
        // so the mail can be read but IsClaimable refuses it.
        if (auto rewards = parseRewards(mail, rewardError)) {
            model.rewards = std::move(*rewards);
            for (const auto& reward : model.rewards) model.givenGifts.push_back(cardOf(reward));
        } else {
            Log::error("Mailbox: " + key + " is listed without its rewards: " + rewardError);
        }
        mailList.push_back(std::move(model));
    }
    return true;
}

// The dump callbacks may be called after this object is gone, so each holds a Ref and then answers
// "null".
void MailboxManager::registerDump() {
    Ref<MailboxManager> self(this);
    stateDump(engine()).add("mail", [self] {
        if (!self) return std::string("null");
        nlohmann::json ids = nlohmann::json::array();
        for (const auto& mail : self->mailList) ids.push_back(mail.id);
        return ids.dump();
    });
    stateDump(engine()).add("mailRewards", [self] {
        if (!self) return std::string("null");
        nlohmann::json mails = nlohmann::json::object();
        for (const auto& mail : self->mailList) {
            if (mail.rewards.empty()) continue;
            nlohmann::json rewards = nlohmann::json::array();
            for (const auto& reward : mail.rewards) {
                rewards.push_back(reward.currencyId.empty() ? nlohmann::json{{"gift", reward.giftId}, {"count", reward.count}}
                                                            : nlohmann::json{{"currency", reward.currencyId}, {"count", reward.count}});
            }
            mails[std::to_string(mail.id)] = {{"rewards", rewards},
                                              {"claimable", self->IsClaimable(mail.id)},
                                              {"claimed", self->IsClaimed(mail.id)}};
        }
        // "known" tells an unread record from an empty one: while it is false, every mail shows
        // "claimable" as false, whatever was claimed before.
        return nlohmann::json{{"known", self->claimsLoaded_}, {"mails", mails}}.dump();
    });
}
