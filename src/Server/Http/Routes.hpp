#pragma once

#include "Server/Http/Router.hpp"
#include "Server/Store/Store.hpp"

#include <functional>
#include <string>


namespace Vellum::Server::Routes {

// The signed-in player of the request's bearer token; NotSignedIn when there is none.
std::string signedInPlayer(Store& store, const Http::Request& request);
// Answers with `work`'s answer, run once per Idempotency-Key (docs/services-protocol.md).
void answerOnce(Store& store, const Http::Request& request, Http::Response& response,
                const std::string& playerId, const std::function<StoredAnswer(SqlConnection&)>& work);

void addSessionRoutes(Http::Router& server, Store& store);   // /v1/auth/..., /v1/transfer-codes
void addEconomyRoutes(Http::Router& server, Store& store);   // /v1/balances..., /v1/inventory...
void addCloudRoutes(Http::Router& server, Store& store);     // /v1/cloud/..., /v1/documents/...
void addOperationRoutes(Http::Router& server, Store& store); // /v1/operations

}  // namespace Vellum::Server::Routes
