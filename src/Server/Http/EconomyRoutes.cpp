/*
 * Serves a player's currency balances and inventory. Each route finds the player by the session
 * first, then reads its parameters, then calls the store and prints what comes back. Changing a
 * balance and adding an item go through `answerOnce`, which is handed a callback that does the
 * work on a given connection and returns the answer as status and text; the other routes call the
 * store directly and answer themselves. Failures leave by exception and are answered by `guarded`.
 */
#include "Server/Http/Answers.hpp"
#include "Server/Http/Requests.hpp"
#include "Server/Http/Routes.hpp"

#include "Platform/Log.hpp"

#include "Server/Http/Message.hpp"
#include "Server/Http/Router.hpp"
#include <nlohmann/json.hpp>

#include <algorithm>

namespace Vellum::Server::Routes {

using namespace Answers;
using nlohmann::json;
using Platform::Log;

void addEconomyRoutes(Http::Router& server, Store& store) {
    server.Get("/v1/balances", guarded(store.outages(), [&store = store](const Http::Request& request, Http::Response& response) {
        const std::string playerId = signedInPlayer(store, request);
        const auto start = Requests::queryInteger(request, "start", 0);
        const auto limit = Requests::queryInteger(request, "limit", 20);
        // Brought into range before the cast, so a huge number cannot wrap around as an int:
        // 5'000'000'000 becomes 1'000'000, and -7 becomes -1, still negative for the store to see.
        const auto clamp = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -1, 1'000'000)); };
        const BalancePage page = store.balances(playerId, clamp(start), clamp(limit));
        json balances = json::array();
        for (const auto& balance : page.balances) balances.push_back(balanceJson(balance));
        answer(response, 200, dump({{"balances", balances}, {"hasNext", page.hasNext}, {"nextIndex", page.nextIndex}}));
    }));
    // Makes the handler for both directions, which differ only in `increment`. That flag is
    // captured by value because the handler outlives this call.
    const auto balanceChange = [&store = store](bool increment) {
        return guarded(store.outages(), [&store = store, increment](const Http::Request& request, Http::Response& response) {
            const std::string playerId = signedInPlayer(store, request);
            const auto body = Requests::body(request);
            const auto found = body.find("amount");
            if (found == body.end()) throw Refusal(ServiceErrorCode::InvalidArgument, "\"amount\" is missing");
            const std::int64_t amount = Requests::integer(*found, "the amount");
            const std::string currencyId = request.matches[1];
            // The request is fully checked before this point. The callback captures the handler's
            // locals by reference, so it may run only while the handler does, and its store call
            // must use the `db` it is given.
            answerOnce(store, request, response, playerId, [&](SqlConnection& db) {
                return StoredAnswer{200, dump(balanceJson(store.changeBalance(db, playerId, currencyId, amount, increment)))};
            });
        });
    };
    server.Post(R"(/v1/balances/([^/]+)/increment)", balanceChange(true));
    server.Post(R"(/v1/balances/([^/]+)/decrement)", balanceChange(false));

    server.Post("/v1/inventory/query", guarded(store.outages(), [&store = store](const Http::Request& request, Http::Response& response) {
        const std::string playerId = signedInPlayer(store, request);
        const auto body = Requests::body(request);
        // The cursor is passed on in its full width, unlike the limit, which is clamped to fit an
        // int. Left out, they are 0 and 20.
        const auto cursor = Requests::optionalInteger(body, "cursor").value_or(0);
        const auto limit = Requests::optionalInteger(body, "limit").value_or(20);
        const ItemPage page = store.items(playerId, Requests::textList(body, "definitionIds"), cursor,
                                          static_cast<int>(std::clamp<std::int64_t>(limit, -1, 1'000'000)));
        json items = json::array();
        for (const auto& item : page.items) items.push_back(itemJson(item));
        answer(response, 200, dump({{"items", items}, {"hasNext", page.hasNext}, {"nextCursor", page.nextCursor}}));
    }));
    server.Post("/v1/inventory", guarded(store.outages(), [&store = store](const Http::Request& request, Http::Response& response) {
        const std::string playerId = signedInPlayer(store, request);
        const auto body = Requests::body(request);
        const std::string definitionId = Requests::text(body, "definitionId");
        const std::string playerItemId = Requests::text(body, "playerItemId");
        const auto data = body.find("instanceData");
        // A new item may leave its data out and starts with an empty map; the PUT route below
        // refuses a request without it.
        const TextMap instanceData = data == body.end() ? TextMap{} : Requests::textMap(*data, "the instance data");
        answerOnce(store, request, response, playerId, [&](SqlConnection& db) {
            const Item item = store.addItem(db, playerId, definitionId, playerItemId, instanceData);
            // Checked after the item is added and on the same connection. When this throws, the
            // callback ends before a 201 answer is built.
            store.requireInventoryQuota(db, playerId);
            return StoredAnswer{201, dump(itemJson(item))};
        });
    }));
    server.Put(R"(/v1/inventory/([^/]+))", guarded(store.outages(), [&store = store](const Http::Request& request, Http::Response& response) {
        const std::string playerId = signedInPlayer(store, request);
        const auto body = Requests::body(request);
        const auto data = body.find("instanceData");
        if (data == body.end()) throw Refusal(ServiceErrorCode::InvalidArgument, "\"instanceData\" is missing");
        // The version is optional: left out, the store receives an empty optional and not a zero.
        const Item item = store.updateItem(playerId, request.matches[1], Requests::textMap(*data, "the instance data"),
                                           Requests::optionalInteger(body, "version"));
        answer(response, 200, dump(itemJson(item)));
    }));
    server.Delete(R"(/v1/inventory/([^/]+))", guarded(store.outages(), [&store = store](const Http::Request& request, Http::Response& response) {
        const std::string playerId = signedInPlayer(store, request);
        // The version comes from the query here, as this route reads no body.
        store.deleteItem(playerId, request.matches[1], Requests::optionalQueryInteger(request, "version"));
        answer(response, 200, "{}");
    }));
}

}  // namespace Vellum::Server::Routes
