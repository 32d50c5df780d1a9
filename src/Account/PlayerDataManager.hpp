#pragma once

#include "Account/BalanceType.hpp"
#include "Framework/Singleton.hpp"
#include "Platform/Routine.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/Subscription.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vellum::Platform {
class ServiceHub;
}

// The local copy of the player's five balances, the profile picture number and the
// cookies a collected loot pays by cat tier and level. Balance changes made here go
// to the economy service and to the local copy at once; any change the service
// reports brings in a fresh copy of all five. Every change posts "Currency Update".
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
    std::int64_t Cookies() const { return cookies; }
    std::int64_t Gems() const { return gems; }
    std::int64_t AdventureTickets() const { return adventureTickets; }
    std::int64_t SummonTickets() const { return summonTickets; }
    std::int64_t GeneralFragments() const { return generalFragments; }
    // The local balance of one currency.
    std::int64_t Balance(BalanceType balanceType) const;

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
    std::int64_t* localBalance(BalanceType balanceType);
    bool acceptAmount(std::int32_t amount) const;
    Vellum::Platform::ServiceTask<Vellum::Platform::PlayerBalance> changeBalance(BalanceType balanceType,
                                                                                  std::int64_t delta);
    Vellum::Platform::ServiceHub* services() const;
    void registerDumps();

    std::map<BalanceType, std::string> _idMap;
    std::int32_t pfpID = -1;
    std::int64_t cookies = 0;
    std::int64_t gems = 0;
    std::int64_t adventureTickets = 0;
    std::int64_t summonTickets = 0;
    std::int64_t generalFragments = 0;

    std::map<std::string, std::int64_t> lastServiceBalances_;
    Vellum::Platform::Subscription balanceUpdated_;
    bool dumpsRegistered_ = false;
};
