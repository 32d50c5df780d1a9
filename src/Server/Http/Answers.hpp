#pragma once

#include "Server/Http/Message.hpp"
#include "Server/Store/OutageLog.hpp"
#include "Server/Store/Refusal.hpp"
#include "Server/Store/Store.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>


namespace Vellum::Server::Answers {

// The HTTP status of a refusal's code (docs/services-protocol.md).
int statusOf(ServiceErrorCode code);
std::string errorBody(ServiceErrorCode code, const std::string& message, const std::string& subject = {});
// JSON text; broken UTF-8 from outside comes back replaced, never as an exception.
std::string dump(const nlohmann::json& value);
void answer(Http::Response& response, int status, const std::string& body);
void refuse(Http::Response& response, ServiceErrorCode code, const std::string& message,
            const std::string& subject = {});

nlohmann::json sessionJson(const Session& session);
nlohmann::json itemJson(const Item& item);
nlohmann::json balanceJson(const Balance& balance);
nlohmann::json outcomeJson(const OperationOutcome& outcome);

using Handler = std::function<void(const Http::Request&, Http::Response&)>;
// The handler with every failure answered in the protocol's form: a refusal with its code,
// malformed JSON as InvalidArgument, a store that cannot be reached or cannot take writes as
// 503 Unavailable with Retry-After (said in the log through `outages`, not once per request),
// anything else as Internal. Failures are logged by call, never with a token, a code or a body.
Handler guarded(OutageLog& outages, Handler handler);

}  // namespace Vellum::Server::Answers
