#pragma once

#include "Server/Store/Store.hpp"

#include <functional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace Vellum::Server::Routes {

// The signed-in player of the request's bearer token; NotSignedIn when there is none.
std::string signedInPlayer(Store& store, const httplib::Request& request);
// Answers with `work`'s answer, run once per Idempotency-Key (docs/services-protocol.md).
void answerOnce(Store& store, const httplib::Request& request, httplib::Response& response,
                const std::string& playerId, const std::function<StoredAnswer(SqlConnection&)>& work);

void addSessionRoutes(httplib::Server& server, Store& store);   // /v1/auth/..., /v1/transfer-codes
void addEconomyRoutes(httplib::Server& server, Store& store);   // /v1/balances..., /v1/inventory...
void addCloudRoutes(httplib::Server& server, Store& store);     // /v1/cloud/..., /v1/documents/...
void addOperationRoutes(httplib::Server& server, Store& store); // /v1/operations

}  // namespace Vellum::Server::Routes
