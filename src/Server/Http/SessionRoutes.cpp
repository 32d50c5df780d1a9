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

void addSessionRoutes(Http::Router& server, Store& store) {
    server.Post("/v1/auth/anonymous", guarded(store.outages(), [&store = store](const Http::Request& request, Http::Response& response) {
        const auto body = Requests::body(request);
        const Session session = store.signInAnonymously(Requests::text(body, "environment"));
        Log::info("vellum-server: new player " + session.playerId);
        answer(response, 200, dump(sessionJson(session)));
    }));
    server.Post("/v1/auth/refresh", guarded(store.outages(), [&store = store](const Http::Request& request, Http::Response& response) {
        const auto body = Requests::body(request);
        answer(response, 200,
               dump(sessionJson(store.refresh(Requests::text(body, "environment"), Requests::text(body, "refreshToken")))));
    }));
    server.Post("/v1/auth/social", guarded(store.outages(), [&store = store](const Http::Request& request, Http::Response& response) {
        const auto body = Requests::body(request);
        answer(response, 200,
               dump(sessionJson(
                   store.signInWithSocialToken(Requests::text(body, "environment"), Requests::text(body, "socialToken")))));
    }));
    server.Post("/v1/auth/transfer", guarded(store.outages(), [&store = store](const Http::Request& request, Http::Response& response) {
        const auto body = Requests::body(request);
        const Session session =
            store.signInWithTransferCode(Requests::text(body, "environment"), Requests::text(body, "code"));
        Log::info("vellum-server: player " + session.playerId + " continued on another device with a transfer code");
        answer(response, 200, dump(sessionJson(session)));
    }));
    server.Post("/v1/auth/sign-out", guarded(store.outages(), [&store = store](const Http::Request& request, Http::Response& response) {
        signedInPlayer(store, request);
        store.signOut(Requests::bearerToken(request));
        answer(response, 200, "{}");
    }));
    server.Post("/v1/transfer-codes", guarded(store.outages(), [&store = store](const Http::Request& request, Http::Response& response) {
        const auto issued = store.createTransferCode(signedInPlayer(store, request));
        answer(response, 200, dump({{"code", issued.code}, {"expiresAt", issued.expiresAt}}));
    }));
}

}  // namespace Vellum::Server::Routes
