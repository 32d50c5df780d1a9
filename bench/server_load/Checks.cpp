/*
 * Compares what the server stores for a player with that player's ledger, which holds the writes
 * the server acknowledged. After a run the two must match exactly; the last increment and the last
 * add are then sent again with their old keys, and must give the old answers and change nothing.
 * After a restart the one operation still pending may or may not have been applied, so the stored
 * state has to lie between the two outcomes. The helpers write each mismatch to the failures and
 * return a bool, and the two public checks turn these results into tallies.
 */
#include "Checks.hpp"

#include <algorithm>
#include <map>
#include <string>

namespace LoadBench {

namespace {

std::string who(const Player& player) { return "player " + std::to_string(player.index); }

// Reads page after page into the map, at most 100 pages of 50 entries. It returns true only once
// the server reports no further page; after a failure the map may hold part of the balances.
// Entries are added or overwritten but not removed, so a caller that reuses the map must clear it
// first.
bool readBalances(PlayerDriver& driver, Player& player, Failures& failures, std::map<std::string, std::int64_t>& balances) {
    int start = 0;
    for (int page = 0; page < 100; ++page) {
        Reply reply = driver.call(player, "GET", "/v1/balances?start=" + std::to_string(start) + "&limit=50", "", "");
        if (reply.status != 200 || !reply.json.is_object() || !reply.json["balances"].is_array()) {
            failures.add(who(player) + ": GET /v1/balances answered " + describe(reply));
            return false;
        }
        for (const auto& entry : reply.json["balances"])
            balances[stringField(entry, "currencyId")] = intField(entry, "balance", 0);
        if (!boolField(reply.json, "hasNext")) return true;
        // Without a nextIndex in the reply, the next page starts 50 further on, the size asked
        // for.
        start = static_cast<int>(intField(reply.json, "nextIndex", start + 50));
    }
    // The page limit turns a server that keeps reporting another page into a failure instead of an
    // endless loop.
    failures.add(who(player) + ": the balances never ended");
    return false;
}

// A currency missing on either side counts as zero, so one that was not touched matches whether or
// not it is listed.
std::int64_t valueOr0(const std::map<std::string, std::int64_t>& map, const std::string& key) {
    auto found = map.find(key);
    return found == map.end() ? 0 : found->second;
}

// Goes through the known currencies only and does not stop at the first difference, so each wrong
// currency gets its own failure.
bool balancesEqual(Player& player, const std::map<std::string, std::int64_t>& stored, Failures& failures, const char* when) {
    bool equal = true;
    for (auto currency : kCurrencyIds) {
        const std::string id(currency);
        const std::int64_t want = valueOr0(player.ledger.balances, id);
        const std::int64_t have = valueOr0(stored, id);
        if (want != have) {
            failures.add(who(player) + " " + when + ": " + id + " is " + std::to_string(have) + ", acknowledged increments sum to " +
                         std::to_string(want));
            equal = false;
        }
    }
    return equal;
}

// Both lists are sorted by ID as copies, since neither order is fixed. The ledger itself must keep
// its order, because a pending update refers to its item by position there.
bool itemsEqual(Player& player, std::vector<Item> stored, Failures& failures, const char* when) {
    auto byId = [](const Item& a, const Item& b) { return a.playerItemId < b.playerItemId; };
    std::vector<Item> want = player.ledger.items;
    std::sort(want.begin(), want.end(), byId);
    std::sort(stored.begin(), stored.end(), byId);
    // Has to come before the loop, which uses one index for both lists.
    if (want.size() != stored.size()) {
        failures.add(who(player) + " " + when + ": holds " + std::to_string(stored.size()) + " items, " +
                     std::to_string(want.size()) + " adds were acknowledged");
        return false;
    }
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Item& a = want[i];
        const Item& b = stored[i];
        if (a.playerItemId != b.playerItemId || a.definitionId != b.definitionId || a.version != b.version ||
            a.instanceData != b.instanceData) {
            failures.add(who(player) + " " + when + ": item " + b.playerItemId + " v" + std::to_string(b.version) + " " +
                         b.instanceData.dump() + ", acknowledged " + a.playerItemId + " v" + std::to_string(a.version) + " " +
                         a.instanceData.dump());
            // Stops at the first difference: one missing or foreign ID shifts everything behind it
            // and would only repeat the message.
            return false;
        }
    }
    return true;
}

// Sends the same body with the same key, so the server should recognise the request and repeat its
// first answer. Both the status and the JSON have to match.
bool replaySame(PlayerDriver& driver, Player& player, const Replay& replay, Failures& failures) {
    Reply again = driver.call(player, "POST", replay.path, replay.body, replay.key);
    if (again.status == replay.status && again.json == replay.answer) return true;
    failures.add(who(player) + ": " + replay.path + " sent again with key " + replay.key + " answered " + describe(again) +
                 ", first answer " + std::to_string(replay.status) + " " + replay.answer.dump());
    return false;
}

}  // namespace

// Needs a player with nothing in flight, since it allows no difference from the ledger.
void checkAfterRun(PlayerDriver& driver, Player& player, Failures& failures, CheckTally& tally) {
    ++tally.playersChecked;
    std::map<std::string, std::int64_t> balances;
    std::vector<Item> items;
    if (readBalances(driver, player, failures, balances) && balancesEqual(player, balances, failures, "after the run"))
        ++tally.balancesEqual;
    if (queryAllItems(driver, player, failures, items) && itemsEqual(player, items, failures, "after the run"))
        ++tally.itemsEqual;

    // A player who made no increment or no add has no replay to send and is skipped, so one player
    // adds between zero and two to replaysSame.
    for (const auto* replay : {&player.lastIncrement, &player.lastAdd}) {
        if (*replay && replaySame(driver, player, **replay, failures)) ++tally.replaysSame;
    }
    // Emptied so that values from the first reading cannot stand in for ones missing from the
    // second.
    balances.clear();
    items.clear();
    // A replay that was carried out twice shows up here, as a balance above the ledger or as an
    // item too many.
    if (readBalances(driver, player, failures, balances) && balancesEqual(player, balances, failures, "after the replays") &&
        queryAllItems(driver, player, failures, items) && itemsEqual(player, items, failures, "after the replays"))
        ++tally.replaysChangedNothing;
}

// If either reading fails, that failure is recorded and the player gets no tally at all.
void checkAfterRestart(PlayerDriver& driver, Player& player, Failures& failures, CheckTally& tally) {
    std::map<std::string, std::int64_t> balances;
    std::vector<Item> items;
    if (!readBalances(driver, player, failures, balances) || !queryAllItems(driver, player, failures, items)) return;
    bool within = true;
    for (auto currency : kCurrencyIds) {
        const std::string id(currency);
        const std::int64_t acknowledged = valueOr0(player.ledger.balances, id);
        const bool inFlight = player.pending && player.pending->kind == OpKind::Increment && player.pending->currencyId == id;
        // With 100 acknowledged and 5 in flight, 99 and 106 fail, 105 counts as applied and 100 as
        // not applied. With nothing in flight both bounds are 100.
        const std::int64_t most = acknowledged + (inFlight ? player.pending->amount : 0);
        const std::int64_t stored = valueOr0(balances, id);
        if (stored < acknowledged || stored > most) {
            failures.add(who(player) + " after the restart: " + id + " is " + std::to_string(stored) + ", acknowledged " +
                         std::to_string(acknowledged) + (inFlight ? " + " + std::to_string(player.pending->amount) + " in flight" : ""));
            within = false;
        } else if (inFlight) {
            ++(stored == most ? tally.inFlightApplied : tally.inFlightNotApplied);
        }
    }
    // Every acknowledged item is there at its acknowledged version, or one later for an update in flight.
    for (std::size_t i = 0; i < player.ledger.items.size(); ++i) {
        const Item& known = player.ledger.items[i];
        auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.playerItemId == known.playerItemId; });
        // The pending operation names its item by position in the ledger, so the index is
        // compared, not the ID.
        const bool updating = player.pending && player.pending->kind == OpKind::UpdateItem && player.pending->item == i;
        if (updating && found != items.end())
            ++(found->version == known.version + 1 ? tally.inFlightApplied : tally.inFlightNotApplied);
        // An item acknowledged at version 3 may be at 3, or at 4 if its update was in flight. A
        // missing item fails in either case.
        const bool ok = found != items.end() &&
                        (found->version == known.version || (updating && found->version == known.version + 1));
        if (!ok) {
            failures.add(who(player) + " after the restart: acknowledged item " + known.playerItemId + " v" +
                         std::to_string(known.version) +
                         (found == items.end() ? " is missing" : " is at v" + std::to_string(found->version)));
            within = false;
        }
    }
    // An add in flight allows one item beyond the ledger: with 10 acknowledged, 11 pass and 12
    // fail.
    const std::size_t extra = player.pending && player.pending->kind == OpKind::AddItem ? 1 : 0;
    if (extra) {
        const bool added = std::any_of(items.begin(), items.end(), [&](const Item& item) { return item.playerItemId == player.pending->playerItemId; });
        ++(added ? tally.inFlightApplied : tally.inFlightNotApplied);
    }
    if (items.size() > player.ledger.items.size() + extra) {
        failures.add(who(player) + " after the restart: holds " + std::to_string(items.size()) + " items, " +
                     std::to_string(player.ledger.items.size()) + " acknowledged");
        within = false;
    }
    if (within) ++tally.withinBounds;
}

}  // namespace LoadBench
