#pragma once

#include "Account/BalanceType.hpp"
#include "Framework/Singleton.hpp"
#include "Platform/Routine.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Platform/Services/Subscription.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vellum::Platform {
class ServiceHub;
}

// The local copy of the player's five balances, the profile picture number and the
// cookies a collected loot pays by cat tier and level, and the one ledger of the changes on
// their way to the economy service. It lives as long as the game (it is never a screen's),
// so every change it sent is completed here whatever screen is open when the answer comes.
//
// Per currency it knows the service's last word (the last balance the service reported) and
// the changes in flight: Balance() is the last word plus every change in flight (what the
// counters show), Available() the last word less the spends in flight (what a screen may
// still spend: a second tap sees what the first one spent, a grant counts once it landed).
// Any change the service reports brings in a fresh copy of all five. Every change of what
// Balance() shows posts "Currency Update".
class PlayerDataManager : public Vellum::Singleton<PlayerDataManager> {
public:
    using BalanceType = ::BalanceType;

    static constexpr const char* cookieBalanceID = "COOKIES";
    static constexpr const char* gemBalanceID = "GEMS";
    static constexpr const char* adventureTicketBalanceID = "ADVENTURETICKETS";
    static constexpr const char* summonTicketBalanceID = "SUMMONTICKETS";
    static constexpr const char* generalFragmentBalanceID = "GENERALFRAGMENTS";

    static constexpr const char* kPfpKey = "pfpID";
    static constexpr std::int32_t kDefaultPfpID = 5;
    static constexpr std::int32_t kMaxAmount = 2139999999;
    static constexpr int kBalancesPerFetch = 5;

    PlayerDataManager();

    std::int32_t PFPID() const { return pfpID; }
    std::int64_t Cookies() const { return Balance(BalanceType::cookie); }
    std::int64_t Gems() const { return Balance(BalanceType::gem); }
    std::int64_t AdventureTickets() const { return Balance(BalanceType::adventureTicket); }
    std::int64_t SummonTickets() const { return Balance(BalanceType::summonTicket); }
    std::int64_t GeneralFragments() const { return Balance(BalanceType::generalFragment); }
    // The local balance of one currency: the service's last word and every change in flight.
    std::int64_t Balance(BalanceType balanceType) const;
    // What may still be spent of one currency: the service's last word less the spends in flight.
    std::int64_t Available(BalanceType balanceType) const;

    // The ledger. A change in flight holds its amounts (by currency, negative for a spend)
    // from BeginChange until EndChange; `balancesAfter` (an answer's balances, by currency
    // id) become the service's last word. Used by the calls below; a flow that sends its own
    // call records it the same way.
    using ChangeId = int;
    ChangeId BeginChange(std::map<BalanceType, std::int64_t> deltas);
    // `notify` false: the caller refreshes the balances next, and that refresh tells the screens.
    void EndChange(ChangeId id, bool succeeded, const std::vector<Vellum::Platform::PlayerBalance>& balancesAfter,
                   bool notify = true);
    // Changes sent and not answered yet, and what they spend of one currency.
    std::size_t ChangesInFlight() const { return inFlight_.size(); }
    std::int64_t SpendsInFlight(BalanceType balanceType) const { return -inFlightSum(balanceType, true); }

    // Tier letter -> 100 multipliers; entry i is for cat level i + 1.
    std::map<std::string, std::vector<std::int32_t>> TierLevelToCookieMultiplexTable;
    // The multiplier for a tier and level (1 to 100); 0 for a tier or level it has no entry for.
    std::int32_t CookieMultiplier(const std::string& tier, std::int32_t level) const;

    // Both tell the service and change the local copy at once. The task completes with the
    // service's answer (callers that sell something wait for it); a change the service
    // refuses brings the local copy back from the service. A refused amount, or no economy
    // service, gives a failed task.
    Vellum::Platform::ServiceTask<Vellum::Platform::PlayerBalance> IncrementBalance(BalanceType balanceType,
                                                                                     std::int32_t amount);
    Vellum::Platform::ServiceTask<Vellum::Platform::PlayerBalance> DecrementBalance(BalanceType balanceType,
                                                                                     std::int32_t amount);

    // Sends `operation` (applied all or nothing) and holds what it changes of the five
    // balances in flight until its answer, whose balances become the service's last word.
    // The answer is taken here, whatever screen is open then; callers chain what follows on
    // the task (the goods, the panel) and guard what belongs to a screen.
    Vellum::Platform::ServiceTask<Vellum::Platform::OperationResult> Apply(const Vellum::Platform::PlayerOperation& operation);

    void changePFP(std::int32_t _pfpID);
    void savePFP(std::int32_t value);

    // Starts a refresh of all five balances from the service and returns at once.
    void updateBalance();
    Vellum::Platform::Routine updatePFP();

    // The service's balance-updated notice: refreshes when the currency is one of the five.
    void onBalanceUpdated(const std::string& currencyId);

    // The balances of the last page the service sent, by currency id (empty before one came).
    const std::map<std::string, std::int64_t>& LastServiceBalances() const { return lastServiceBalances_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct InFlight {
        ChangeId id;
        std::map<BalanceType, std::int64_t> deltas;
    };
    std::int64_t inFlightSum(BalanceType balanceType, bool spendsOnly) const;
    void notifyIfShownChanged(const std::map<BalanceType, std::int64_t>& shownBefore);
    std::map<BalanceType, std::int64_t> shown() const;
    bool acceptAmount(std::int32_t amount) const;
    Vellum::Platform::ServiceTask<Vellum::Platform::PlayerBalance> changeBalance(BalanceType balanceType,
                                                                                  std::int64_t delta);
    Vellum::Platform::ServiceHub* services() const;
    void registerDumps();

    std::map<BalanceType, std::string> _idMap;
    std::int32_t pfpID = -1;
    // The service's last word per currency.
    std::map<BalanceType, std::int64_t> confirmed_;
    std::vector<InFlight> inFlight_;
    ChangeId nextChange_ = 1;

    std::map<std::string, std::int64_t> lastServiceBalances_;
    Vellum::Platform::Subscription balanceUpdated_;
    bool dumpsRegistered_ = false;
};
