/*
 * Serves a player's saved cloud values and the shared documents. The three cloud routes first find
 * the player by the session, then check the request's JSON, and only then call the store; whatever
 * is thrown on the way is answered by `guarded`. The handlers keep no state of their own, only a
 * reference to the store, which must outlive the router.
 */
#include "Server/Http/Answers.hpp"
#include "Server/Http/Requests.hpp"
#include "Server/Http/Routes.hpp"

#include "Platform/Log.hpp"

#include "Server/Http/Message.hpp"
#include "Server/Http/Router.hpp"
#include <nlohmann/json.hpp>

namespace Vellum::Server::Routes {

using namespace Answers;
using nlohmann::json;
using Platform::Log;

void addCloudRoutes(Http::Router& server, Store& store) {
    server.Get("/v1/cloud/keys", guarded(store.outages(), [&store = store](const Http::Request& request, Http::Response& response) {
        answer(response, 200, dump({{"keys", store.cloudKeys(signedInPlayer(store, request))}}));
    }));
    server.Post("/v1/cloud/load", guarded(store.outages(), [&store = store](const Http::Request& request, Http::Response& response) {
        const std::string playerId = signedInPlayer(store, request);
        const auto body = Requests::body(request);
        const auto list = Requests::textList(body, "keys");
        // The set drops repeated keys: ["a", "b", "a"] asks the store for a and b.
        const CloudLoad loaded = store.cloudLoad(playerId, std::set<std::string>(list.begin(), list.end()));
        answer(response, 200, dump({{"values", loaded.values}, {"versions", loaded.versions}}));
    }));
    server.Post("/v1/cloud/save", guarded(store.outages(), [&store = store](const Http::Request& request, Http::Response& response) {
        const std::string playerId = signedInPlayer(store, request);
        const auto body = Requests::body(request);
        const auto values = body.find("values");
        if (values == body.end() || !values->is_object()) {
            throw Refusal(ServiceErrorCode::InvalidArgument, "\"values\" must be an object");
        }
        // A value is either a text or a map of texts, as in {"name": "x", "bag": {"slot": "1"}}.
        // Everything is converted before `cloudSave` is called, so one bad value refuses the
        // request with nothing saved.
        std::map<std::string, CloudValue> toSave;
        for (const auto& [key, value] : values->items()) {
            if (value.is_string()) {
                toSave.emplace(key, value.get<std::string>());
            } else {
                toSave.emplace(key, Requests::textMap(value, "a saved value"));
            }
        }
        std::map<std::string, std::int64_t> versions;
        const auto named = body.find("versions");
        // Missing or null versions leave the map empty; another type is refused and not taken for
        // "none".
        if (named != body.end() && !named->is_null()) {
            if (!named->is_object()) throw Refusal(ServiceErrorCode::InvalidArgument, "\"versions\" must be an object");
            for (const auto& [key, version] : named->items()) versions.emplace(key, Requests::integer(version, "a version"));
        }
        answer(response, 200, dump({{"versions", store.cloudSave(playerId, toSave, versions)}}));
    }));

    // The documents are shared and read-only: they need no session (the game reads them
    // early), though a client may send its token.
    server.Get(R"(/v1/documents/([^/]+)/([^/]+))", guarded(store.outages(), [&store = store](const Http::Request& request, Http::Response& response) {
        // The two parts of the path, neither empty nor holding a slash: /v1/documents/shop/prices
        // gives "shop" and "prices".
        const Document document = store.document(request.matches[1], request.matches[2]);
        answer(response, 200, dump({{"exists", document.exists}, {"json", document.json}}));
    }));
}

}  // namespace Vellum::Server::Routes
