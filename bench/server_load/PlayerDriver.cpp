/*
 * Turns a player's next operation into a request, repeats it until the outcome is known and
 * compares the answer with the player's ledger. Requests go through the retry loop in call,
 * including the refresh it starts itself on a 401 and the inventory query that settles a refused
 * update. A request that may have been carried out without an answer is in doubt: the shared
 * counters hold it until its call returns, and the reply says so, which lets write judge a 412.
 * The ledger moves on only with acknowledged writes, so the next expected balance or version
 * follows from it.
 */
#include "PlayerDriver.hpp"

#include <algorithm>
#include <thread>

namespace LoadBench {

namespace {

std::string playerName(const Player& player) { return "player " + std::to_string(player.index); }

}  // namespace

std::string describe(const Reply& reply) {
    // An unanswered reply has no status to show, so its error stands in; bodies below are cut to
    // 200 bytes to keep failure messages short.
    if (!reply.answered) return "no answer (" + reply.error + ")";
    return std::to_string(reply.status) + " " + reply.body.substr(0, 200);
}

Reply PlayerDriver::call(Player& player, std::string_view method, const std::string& path, const std::string& body,
                         const std::string& idempotencyKey) {
    // Runs from the start of the call and is looked at only after a failed attempt, so at least
    // one attempt is made.
    const auto deadline = Clock::now() + context_.retryFor;
    auto backoff = std::chrono::milliseconds(20);
    bool inDoubt = false;
    bool refreshed = false;
    // Each return passes through here, so a doubt counted once is taken back once, whether the
    // call was answered or given up. Only the answered ones count as retried.
    auto settle = [&](Reply& reply) {
        if (inDoubt) {
            --context_.counters.inDoubtNow;
            if (reply.answered) ++context_.counters.retriedInDoubt;
            reply.wasInDoubt = true;
        }
        return reply;
    };
    for (;;) {
        // The token is read anew for each attempt, so a refresh takes effect on the next one; body
        // and key stay the same.
        Reply reply = api_.send(method, path, body, player.accessToken, idempotencyKey);
        const bool retry = !reply.answered || reply.status >= 500 || reply.status == 429;
        if (!retry) {
            // At most one refresh per call. The refresh itself runs through call with an empty
            // access token, and that keeps a 401 there from starting another.
            if (reply.status == 401 && !refreshed && !player.accessToken.empty() && !player.refreshToken.empty()) {
                refreshed = true;
                ++context_.counters.refreshes;
                // When the refresh fails, the 401 is returned as the answer.
                if (refresh(player)) continue;
            }
            return settle(reply);
        }
        if (!reply.answered) {
            ++context_.counters.connectionErrors;
            // Only the first doubtful attempt adds to the count: one call that loses three
            // attempts adds 1, not 3.
            if (!inDoubt) ++context_.counters.inDoubtNow;
            inDoubt = true;
            // Let go once the server is back: try again at once.
            if (context_.gate.parkIfHeld()) backoff = std::chrono::milliseconds(0);
        } else if (reply.status == 429) {
            // A 429 raises no doubt of its own but keeps one left by an earlier attempt.
            ++context_.counters.tooManyRequests;
        } else {
            ++context_.counters.serverErrors;
            context_.failures.add(playerName(player) + ": " + std::string(method) + " " + path + " answered " + describe(reply));
            // A 5xx may come after the work was done: the same key again settles it.
            if (!inDoubt) ++context_.counters.inDoubtNow;
            inDoubt = true;
        }
        // Comes before the sleep, so a worker let out of the gate in an abandoned run stops
        // without another attempt.
        if (context_.abandoned) {
            reply.gaveUp = true;
            return settle(reply);
        }
        if (Clock::now() > deadline) {
            context_.failures.add(playerName(player) + ": " + std::string(method) + " " + path + " still " + describe(reply) +
                                  " after " + std::to_string(context_.retryFor.count()) + " s of retries; giving up the run");
            // The context is shared, so calls of the other drivers using it give up after their
            // next failed attempt.
            context_.abandoned = true;
            reply.gaveUp = true;
            return settle(reply);
        }
        // A 429 waits at least a second: retryAfterSeconds of 0 gives 1000 ms, 3 gives 3000 ms.
        // Other failures wait 20, 40, 80, 160, 320 and then 500 ms each time; after the gate the
        // wait is 0, then 20 again.
        const auto wait = reply.status == 429 ? std::chrono::milliseconds(1000 * std::max(1, reply.retryAfterSeconds)) : backoff;
        std::this_thread::sleep_for(wait);
        backoff = std::clamp(backoff * 2, std::chrono::milliseconds(20), std::chrono::milliseconds(500));
    }
}

bool PlayerDriver::signIn(Player& player, std::vector<double>& latencies) {
    const std::string body = nlohmann::json{{"environment", context_.environment}}.dump();
    Reply reply = call(player, "POST", "/v1/auth/anonymous", body, "");
    if (reply.status != 200 || !reply.json.is_object() || !reply.json.contains("accessToken")) {
        context_.failures.add(playerName(player) + ": sign-in answered " + describe(reply));
        return false;
    }
    // The seconds of the answering attempt alone; call adds neither its waits nor earlier
    // attempts.
    latencies.push_back(reply.seconds);
    player.playerId = stringField(reply.json, "playerId");
    player.accessToken = stringField(reply.json, "accessToken");
    player.refreshToken = stringField(reply.json, "refreshToken");
    return true;
}

bool PlayerDriver::refresh(Player& player) {
    const std::string body =
        nlohmann::json{{"environment", context_.environment}, {"refreshToken", player.refreshToken}}.dump();
    const std::string stale = std::exchange(player.accessToken, "");
    Reply reply = call(player, "POST", "/v1/auth/refresh", body, "");
    if (reply.status != 200 || !reply.json.is_object()) {
        // The old token goes back because the run passes over a player whose token is empty.
        player.accessToken = stale;
        context_.failures.add(playerName(player) + ": refresh after a 401 answered " + describe(reply));
        return false;
    }
    player.accessToken = stringField(reply.json, "accessToken");
    player.refreshToken = stringField(reply.json, "refreshToken");
    return true;
}

void PlayerDriver::write(Player& player, std::vector<double>& latencies) {
    // The op stays pending while call runs, also while parked at the gate, so a check made then
    // can see which write is undecided.
    if (!player.pending) player.pending = player.ops.next(player.ledger);
    // A copy, because pending is cleared while op is still needed.
    const Op op = *player.pending;
    std::string method = "POST";
    std::string path;
    nlohmann::json body;
    // A newly added item is expected to answer with version 1.
    std::int64_t expectedVersion = 1;
    switch (op.kind) {
    case OpKind::Increment:
        path = "/v1/balances/" + op.currencyId + "/increment";
        body = {{"amount", op.amount}};
        break;
    case OpKind::AddItem:
        path = "/v1/inventory";
        body = {{"definitionId", op.definitionId}, {"playerItemId", op.playerItemId}, {"instanceData", op.instanceData}};
        break;
    case OpKind::UpdateItem: {
        const Item& item = player.ledger.items[op.item];
        method = "PUT";
        path = "/v1/inventory/" + item.playerItemId;
        body = {{"instanceData", op.instanceData}, {"version", item.version}};
        // The ledger's version goes out as the one to be replaced: with 3 in the ledger the body
        // says 3 and the answer must say 4.
        expectedVersion = item.version + 1;
        break;
    }
    }
    // Serialised once, so that each attempt, and a later replay, sends the same text under the
    // same key.
    const std::string text = body.dump();
    Reply reply = call(player, method, path, text, op.idempotencyKey);
    player.pending.reset();
    if (reply.gaveUp) return;
    const std::string what = playerName(player) + ": " + method + " " + path;

    std::int64_t version = 0;
    const bool ok = reply.status == 200 || reply.status == 201;
    if (ok && op.kind == OpKind::Increment) {
        // One thread writes each player, so the answer is exactly the acknowledged sum plus this.
        const std::int64_t expected = player.ledger.balances[op.currencyId] + op.amount;
        // A ledger balance of 500 and an amount of 25 call for 525; an answer without the field
        // reads as -1. A mismatch is noted, but the write still counts as acknowledged.
        const std::int64_t answered = reply.json.is_object() ? intField(reply.json, "balance", -1) : -1;
        if (answered != expected)
            context_.failures.add(what + " answered balance " + std::to_string(answered) + ", expected " + std::to_string(expected));
        player.lastIncrement = Replay{path, text, op.idempotencyKey, reply.status, reply.json};
    } else if (ok) {
        version = reply.json.is_object() ? intField(reply.json, "version", -1) : -1;
        if (version != expectedVersion)
            context_.failures.add(what + " answered version " + std::to_string(version) + ", expected " +
                                  std::to_string(expectedVersion));
        if (op.kind == OpKind::AddItem) player.lastAdd = Replay{path, text, op.idempotencyKey, reply.status, reply.json};
    } else if (reply.status == 412 && op.kind == OpKind::UpdateItem && reply.wasInDoubt &&
               updateWasApplied(player, op, version)) {
        // An earlier attempt had already raised the version, so the repeat was refused. The write
        // counts with the version found on the server, but adds no latency, since the reply at
        // hand timed a refusal.
        ++context_.counters.acknowledged;
        applyAcknowledged(player.ledger, op, version);
        return;
    } else {
        context_.failures.add(what + (reply.wasInDoubt ? " (sent again after no answer)" : "") + " answered " + describe(reply));
        return;
    }
    latencies.push_back(reply.seconds);
    ++context_.counters.acknowledged;
    applyAcknowledged(player.ledger, op, version);
}

// The ledger still holds the version that was sent: with 3 there, only version 4 carrying exactly
// this instanceData proves the update was applied.
bool PlayerDriver::updateWasApplied(Player& player, const Op& op, std::int64_t& version) {
    std::vector<Item> items;
    if (!queryAllItems(*this, player, context_.failures, items)) return false;
    const std::string& id = player.ledger.items[op.item].playerItemId;
    auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.playerItemId == id; });
    if (found == items.end() || found->version != player.ledger.items[op.item].version + 1 ||
        found->instanceData != op.instanceData)
        return false;
    version = found->version;
    return true;
}

// Pages are appended to items without clearing it first, and after a false result it may hold the
// pages read so far.
bool queryAllItems(PlayerDriver& driver, Player& player, Failures& failures, std::vector<Item>& items) {
    nlohmann::json cursor;  // none for the first page
    // At 100 items a page this reads up to 100,000 items, and it ends the loop if hasNext stays
    // true.
    for (int page = 0; page < 1000; ++page) {
        nlohmann::json request = {{"definitionIds", nlohmann::json::array()}, {"limit", 100}};
        for (auto id : kDefinitionIds) request["definitionIds"].push_back(id);
        if (!cursor.is_null()) request["cursor"] = cursor;
        Reply reply = driver.call(player, "POST", "/v1/inventory/query", request.dump(), "");
        // For a missing field [] inserts null, which is not an array, so a page without items is
        // refused too.
        if (reply.status != 200 || !reply.json.is_object() || !reply.json["items"].is_array()) {
            failures.add("player " + std::to_string(player.index) + ": inventory query answered " + describe(reply));
            return false;
        }
        for (const auto& item : reply.json["items"]) {
            const auto data = item.is_object() ? item.find("instanceData") : item.end();
            items.push_back({stringField(item, "playerItemId"), stringField(item, "definitionId"),
                             data != item.end() ? *data : nlohmann::json(), intField(item, "version", 0)});
        }
        if (!boolField(reply.json, "hasNext")) return true;
        cursor = reply.json.value("nextCursor", nlohmann::json());
    }
    failures.add("player " + std::to_string(player.index) + ": inventory query never ended");
    return false;
}

}  // namespace LoadBench
