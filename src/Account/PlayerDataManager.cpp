/*
 * Puts a ledger of unanswered changes between the screens and the economy service. A change is
 * entered by BeginChange before its call is sent and taken out by EndChange when the answer
 * arrives, while confirmed_ holds only what the service last reported, apart from changes made
 * with no service present. The displayed and spendable figures are computed from those two on
 * demand, so there is no running total to repair after a refusal. Refreshes overwrite confirmed_
 * and leave inFlight_ alone. The profile picture number takes a separate path through cloud save,
 * and both paths tell the screens through NotificationCenter.
 */
#include "Account/PlayerDataManager.hpp"

#include "Cats/InventoryText.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/StateDump.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

constexpr const char* kBalancesDump = "balances";
constexpr const char* kServiceBalancesDump = "serviceBalances";

// Cookies per collected loot grow with the fourth root of the cat's level.
constexpr std::pair<const char*, int> kCookieBases[] = {{"D", 5}, {"B", 7}, {"C", 10}, {"A", 13}, {"S", 16}};
// Sets the length of each tier's table and with it the highest level CookieMultiplier answers for;
// a level above it yields 0.
constexpr int kCookieTableLevels = 100;

}  // namespace

// Fills the two lookup tables once, so that later calls only read them.
PlayerDataManager::PlayerDataManager() {
    // changeBalance, updateBalance and the balances dump read this map with at(), which throws for
    // a missing type, so a new balance type needs its entry here.
    _idMap = {
        {BalanceType::cookie, cookieBalanceID},
        {BalanceType::gem, gemBalanceID},
        {BalanceType::adventureTicket, adventureTicketBalanceID},
        {BalanceType::summonTicket, summonTicketBalanceID},
        {BalanceType::generalFragment, generalFragmentBalanceID},
    };
    for (const auto& [tier, base] : kCookieBases) {
        std::vector<std::int32_t> multipliers(kCookieTableLevels);
        for (int i = 0; i < kCookieTableLevels; ++i) {
            const double level = i + 1;
            // Rounded to the nearest whole number, not cut off. Tier D at level 16 gives 5 * 2 =
            // 10; tier S at level 100 gives 16 * 3.162 = 50.6, stored as 51.
            multipliers[i] = static_cast<std::int32_t>(std::lround(base * std::pow(level, 0.25)));
        }
        TierLevelToCookieMultiplexTable.emplace(tier, std::move(multipliers));
    }
}

// Adds up one currency over the open changes. With -30 and +50 in flight, the full sum is 20 and
// the spends-only sum is -30; on a confirmed 100, Balance() is then 120 and Available() 70.
std::int64_t PlayerDataManager::inFlightSum(BalanceType balanceType, bool spendsOnly) const {
    std::int64_t sum = 0;
    for (const InFlight& change : inFlight_) {
        auto delta = change.deltas.find(balanceType);
        if (delta == change.deltas.end()) continue;
        if (!spendsOnly || delta->second < 0) sum += delta->second;
    }
    return sum;
}

// A currency the service has not reported yet counts as 0, so before the first refresh the result
// is just the sum in flight and can be negative.
std::int64_t PlayerDataManager::Balance(BalanceType balanceType) const {
    auto last = confirmed_.find(balanceType);
    return (last == confirmed_.end() ? 0 : last->second) + inFlightSum(balanceType, false);
}

std::int64_t PlayerDataManager::Available(BalanceType balanceType) const {
    auto last = confirmed_.find(balanceType);
    return (last == confirmed_.end() ? 0 : last->second) + inFlightSum(balanceType, true);
}

// Takes a snapshot with an entry for every type, zeros included, so two snapshots differ only when
// a figure differs and not because a key is absent.
std::map<BalanceType, std::int64_t> PlayerDataManager::shown() const {
    std::map<BalanceType, std::int64_t> values;
    for (BalanceType type : kAllBalanceTypes) values[type] = Balance(type);
    return values;
}

// The caller must take the snapshot before it touches confirmed_ or inFlight_; taken afterwards,
// the two would always match and no event would go out.
void PlayerDataManager::notifyIfShownChanged(const std::map<BalanceType, std::int64_t>& shownBefore) {
    if (shown() != shownBefore) NotificationCenter::NotifyEvent(Events::CurrencyUpdate);
}

PlayerDataManager::ChangeId PlayerDataManager::BeginChange(std::map<BalanceType, std::int64_t> deltas) {
    const auto before = shown();
    const ChangeId id = nextChange_++;
    inFlight_.push_back({id, std::move(deltas)});
    // Posted after the entry is in the ledger, so a listener that reads Balance() during the event
    // already gets the new figure.
    notifyIfShownChanged(before);
    return id;
}

// Swaps the estimate for the service's figure in one step. With 100 confirmed and a spend of 30 in
// flight, 70 is shown; a successful answer of 70 removes the entry and sets confirmed_ to 70, so
// nothing visible moves and no event is posted. After a failure the figure returns to 100 and the
// event goes out.
void PlayerDataManager::EndChange(ChangeId id, bool succeeded, const std::vector<PlayerBalance>& balancesAfter,
                                  bool notify) {
    const auto before = shown();
    // An id that is no longer in the ledger removes nothing.
    std::erase_if(inFlight_, [id](const InFlight& change) { return change.id == id; });
    if (succeeded) {
        for (const PlayerBalance& balance : balancesAfter) {
            lastServiceBalances_[balance.currencyId] = balance.balance;
            // Currencies outside the tracked types are kept in lastServiceBalances_ only.
            if (auto type = balanceTypeOf(balance.currencyId)) confirmed_[*type] = balance.balance;
        }
    }
    if (notify) notifyIfShownChanged(before);
}

std::int32_t PlayerDataManager::CookieMultiplier(const std::string& tier, std::int32_t level) const {
    auto found = TierLevelToCookieMultiplexTable.find(tier);
    if (found == TierLevelToCookieMultiplexTable.end()) return 0;
    if (level < 1 || level > static_cast<std::int32_t>(found->second.size())) return 0;
    // Entry 0 belongs to level 1, hence the shift by one; the range check above keeps the index
    // inside the table.
    return found->second[level - 1];
}

ServiceHub* PlayerDataManager::services() const { return engine().facility<ServiceHub>(); }

// Lets through 1 to kMaxAmount inclusive. Callers pass a size and never a sign: zero and negative
// amounts are turned away here, and the direction comes from which of the two public calls was
// used.
bool PlayerDataManager::acceptAmount(std::int32_t amount) const {
    if (amount <= 0) {
        Log::info("Blind? or perhaps hacked this game huh?");
        return false;
    }
    if (amount > kMaxAmount) {
        Log::info("I'm not allowing you to do that.");
        return false;
    }
    return true;
}

namespace {

// Builds a task that has already failed, so a refused call returns the same type as a sent one and
// callers read the error in the same way.
ServiceTask<PlayerBalance> failedChange(ServiceErrorCode code, std::string message) {
    TaskCompletion<PlayerBalance> refused;
    refused.fail({code, std::move(message)});
    return refused.task();
}

}  // namespace

// Takes a signed delta, negative for a spend, and splits it into a direction and a positive amount
// because the service has separate calls for the two.
ServiceTask<PlayerBalance> PlayerDataManager::changeBalance(BalanceType balanceType, std::int64_t delta) {
    const std::string& currencyId = _idMap.at(balanceType);
    const std::int64_t amount = delta < 0 ? -delta : delta;
    const std::string change = currencyId + (delta < 0 ? " -" : " +") + std::to_string(amount);
    auto* hub = services();
    if (!hub) {
        Log::error("No economy service: " + change + " stays local");
        // No answer will come to close a ledger entry, so the delta goes directly into confirmed_.
        // The caller still receives a failed task, and a later successful refresh replaces the
        // figure.
        confirmed_[balanceType] += delta;
        NotificationCenter::NotifyEvent(Events::CurrencyUpdate);
        return failedChange(ServiceErrorCode::NotInitialized, "no economy service");
    }
    // Entered before the call is sent, because the answer's handler ends the change by this id.
    const ChangeId id = BeginChange({{balanceType, delta}});
    ServiceTask<PlayerBalance> answer = delta < 0 ? hub->balances().decrementBalance(currencyId, amount)
                                                  : hub->balances().incrementBalance(currencyId, amount);
    // The change stays in flight until the service answers; a refusal brings the copy back
    // from the service rather than leave it wrong until some later change.
    Ref<PlayerDataManager> self(this);
    // Captures a Ref instead of the bare pointer, since the answer may come after this object is
    // gone; the handler tests it before touching any member.
    answer.then([self, id, change](const ServiceTask<PlayerBalance>& done) {
        if (!self) return;
        if (done.succeeded()) {
            self->EndChange(id, true, {done.result()});
            return;
        }
        Log::error("The economy service refused " + change + ": " + done.errorMessage());
        self->EndChange(id, false, {}, /*notify=*/false);
        self->updateBalance();
    });
    return answer;
}

// Condenses the operation into one ledger entry, so its effects on several currencies appear
// together and are withdrawn together if it fails.
ServiceTask<OperationResult> PlayerDataManager::Apply(const PlayerOperation& operation) {
    auto* hub = services();
    if (!hub) {
        Log::error("No economy service: " + operation.label() + " is not applied");
        TaskCompletion<OperationResult> refused;
        refused.fail({ServiceErrorCode::NotInitialized, "no economy service", {}});
        return refused.task();
    }
    std::map<BalanceType, std::int64_t> deltas;
    for (const OperationChange& change : operation.changes()) {
        const bool spend = change.kind == OperationChange::Kind::Decrement;
        // Other kinds of change still go to the service inside the operation; they have no balance
        // to hold in flight.
        if (!spend && change.kind != OperationChange::Kind::Increment) continue;
        // Changes to the same currency are netted: a decrement of 30 and an increment of 50 are
        // held as +20, which counts as no spend in Available().
        if (auto type = balanceTypeOf(change.currencyId)) deltas[*type] += spend ? -change.amount : change.amount;
    }
    // An operation that touches no tracked balance still gets an entry, with empty deltas, and so
    // counts in ChangesInFlight() until it is answered.
    const ChangeId id = BeginChange(std::move(deltas));
    auto answer = hub->operations().apply(operation);
    Ref<PlayerDataManager> self(this);
    answer.then([self, id](const ServiceTask<OperationResult>& done) {
        if (!self) return;
        self->EndChange(id, done.succeeded(), done.succeeded() ? done.result().balances : std::vector<PlayerBalance>{});
    });
    return answer;
}

ServiceTask<PlayerBalance> PlayerDataManager::IncrementBalance(BalanceType balanceType, std::int32_t amount) {
    if (!acceptAmount(amount)) return failedChange(ServiceErrorCode::InvalidArgument, "refused amount");
    return changeBalance(balanceType, amount);
}

ServiceTask<PlayerBalance> PlayerDataManager::DecrementBalance(BalanceType balanceType, std::int32_t amount) {
    if (!acceptAmount(amount)) return failedChange(ServiceErrorCode::InvalidArgument, "refused amount");
    return changeBalance(balanceType, -static_cast<std::int64_t>(amount));
}

// Replaces confirmed_ with the service's figures while open changes stay layered on top: with a
// spend of 30 in flight, a fetched 100 still shows as 70.
void PlayerDataManager::updateBalance() {
    auto* hub = services();
    if (!hub) {
        Log::error("Cannot refresh the balances: no economy service");
        return;
    }
    GetBalancesOptions options;
    // The handler reads a single page, so the page size must cover every tracked currency.
    options.itemsPerFetch = kBalancesPerFetch;
    Ref<PlayerDataManager> self(this);
    hub->balances().getBalances(options).then([self](const ServiceTask<BalancesPage>& task) {
        if (!self) return;
        if (!task.succeeded()) {
            Log::error("Refreshing the balances failed: " + task.errorMessage());
            return;
        }
        const BalancesPage& page = task.result();
        // Merged entry by entry: a currency absent from this page keeps its earlier figure.
        for (const auto& entry : page.balances) self->lastServiceBalances_[entry.currencyId] = entry.balance;
        for (BalanceType type : kAllBalanceTypes) {
            const std::string& currencyId = self->_idMap.at(type);
            auto entry = std::find_if(page.balances.begin(), page.balances.end(),
                                      [&](const PlayerBalance& b) { return b.currencyId == currencyId; });
            if (entry == page.balances.end()) {
                Log::error("Refreshing the balances: the service sent no " + currencyId + " balance");
                return;
            }
            self->confirmed_[type] = entry->balance;
        }
        // Posted even when nothing moved: screens take it as "the balances are fresh".
        NotificationCenter::NotifyEvent(Events::CurrencyUpdate);
    });
}

// The notice carries a currency id but no amount, so the figures have to be fetched.
void PlayerDataManager::onBalanceUpdated(const std::string& currencyId) {
    Log::info("The currency that was updated was " + currencyId);
    if (balanceTypeOf(currencyId)) {
        updateBalance();
    } else {
        Log::info("Not any currencies!");
    }
}

// Sets the number before posting, because listeners read it back through PFPID() while handling
// the event.
void PlayerDataManager::changePFP(std::int32_t _pfpID) {
    pfpID = _pfpID;
    savePFP(_pfpID);
    NotificationCenter::NotifyEvent(EventArgs(Events::ChangeProfilePic, pfpID));
}

// Stores the number as decimal text, the form updatePFP parses back. With no cloud store only the
// saving is skipped; the number set by changePFP stays in use for this session.
void PlayerDataManager::savePFP(std::int32_t value) {
    auto* hub = services();
    if (!hub) {
        Log::error("Cannot save the profile picture: no cloud store");
        return;
    }
    hub->cloudSave().save({{kPfpKey, std::to_string(value)}});
}

// Asks for the key list first and the value second, which separates a player with no saved picture
// (the default is chosen and saved) from a failed request (nothing is written). On every failure
// pfpID keeps the value it had.
Routine PlayerDataManager::updatePFP() {
    auto* hub = services();
    if (!hub) {
        Log::error("Cannot load the profile picture: no cloud store");
        co_return;
    }
    const auto keys = co_await hub->cloudSave().listKeys();
    // Without the list we cannot tell a new player from a failed request: keep the stored
    // picture rather than overwrite it with the default.
    if (!keys.succeeded()) {
        Log::error("Loading the profile picture failed: " + keys.errorMessage());
        co_return;
    }
    const auto& saved = keys.result();
    if (std::find(saved.begin(), saved.end(), kPfpKey) == saved.end()) {
        changePFP(kDefaultPfpID);
        co_return;
    }
    const std::set<std::string> pfpKeys{kPfpKey};
    const auto loaded = co_await hub->cloudSave().load(pfpKeys);
    if (!loaded.succeeded()) {
        Log::error("Loading the profile picture failed: " + loaded.errorMessage());
        co_return;
    }
    auto value = loaded.result().find(kPfpKey);
    if (value == loaded.result().end()) {
        Log::error("Loading the profile picture failed: \"pfpID\" is listed but did not load");
        co_return;
    }
    auto number = parseDecimalInt32(value->second);
    if (!number) {
        Log::error("The stored profile picture \"pfpID\" is not a number: \"" + value->second + "\"");
        co_return;
    }
    // Goes through changePFP so that screens already open receive the event and redraw.
    changePFP(*number);
    co_await NextFrame{};
}

// Publishes two views that can be compared: the first includes changes in flight, the second holds
// only what the service reported. With 100 reported and a spend of 30 open, they read 70 and 100.
// Both give the text "null" once the manager is gone, the second also before any service figure
// has arrived.
void PlayerDataManager::registerDumps() {
    auto& dump = stateDump(engine());
    Ref<PlayerDataManager> self(this);
    dump.add(kBalancesDump, [self] {
        if (!self) return std::string("null");
        nlohmann::json balances = nlohmann::json::object();
        for (BalanceType type : kAllBalanceTypes) balances[self->_idMap.at(type)] = self->Balance(type);
        return balances.dump();
    });
    dump.add(kServiceBalancesDump, [self] {
        if (!self || self->lastServiceBalances_.empty()) return std::string("null");
        return nlohmann::json(self->lastServiceBalances_).dump();
    });
    dumpsRegistered_ = true;
}

void PlayerDataManager::Awake() {
    Singleton<PlayerDataManager>::Awake();
    // An instance that the base Awake destroyed stops here. It registers no dumps, and with
    // dumpsRegistered_ still false its OnDestroy leaves the dump names alone.
    if (isDestroyed()) return;
    registerDumps();
}

// Starts the picture and balance loads without waiting for either, so other code can run while
// PFPID() is still -1 and the balances are still 0.
void PlayerDataManager::Start() {
    StartRoutine(updatePFP());
    updateBalance();
    if (auto* hub = services()) {
        Ref<PlayerDataManager> self(this);
        // The subscription is kept in a member so that OnDestroy can end it.
        balanceUpdated_ = hub->balances().onBalanceUpdated([self](const std::string& currencyId) {
            if (self) self->onBalanceUpdated(currencyId);
        });
    } else {
        Log::error("No economy service: the balances will not follow the service's changes");
    }
}

void PlayerDataManager::OnDestroy() {
    balanceUpdated_.reset();
    if (!dumpsRegistered_) return;
    // The dump facility may be absent at this point, so it is looked up and tested before use.
    if (auto* dump = engine().facility<StateDump>()) {
        dump->remove(kBalancesDump);
        dump->remove(kServiceBalancesDump);
    }
    dumpsRegistered_ = false;
}
