/*
 * Turns the results and failures of the hosted services into JSON answers. A route wraps its
 * handler in `guarded`, which runs it and sends what it throws through `refuse`; that takes the
 * status from `statusOf` and the text from `errorBody`, and writes both with `answer`. A handler
 * that succeeds builds its body from the `...Json` functions, prints it with `dump` and calls
 * `answer` itself. The only state shared between requests here is the `OutageLog` given to
 * `guarded`.
 */
#include "Server/Http/Answers.hpp"

#include "Platform/Log.hpp"

#include "Server/Http/Message.hpp"

namespace Vellum::Server::Answers {

namespace {

constexpr const char* kJson = "application/json";

}  // namespace

using nlohmann::json;
using Platform::Log;

// Several codes share a status (three give 409), so a client tells them apart by the code's name
// in the body. A code without a case of its own becomes 500.
int statusOf(ServiceErrorCode code) {
    switch (code) {
        case ServiceErrorCode::InvalidArgument: return 400;
        case ServiceErrorCode::NotSignedIn: return 401;
        case ServiceErrorCode::NotFound: return 404;
        case ServiceErrorCode::AlreadyExists:
        case ServiceErrorCode::InsufficientBalance:
        case ServiceErrorCode::LimitExceeded: return 409;
        case ServiceErrorCode::Conflict: return 412;
        case ServiceErrorCode::Unavailable:
        case ServiceErrorCode::NotInitialized: return 503;
        default: return 500;
    }
}

// Gives {"error":{"code":...,"message":...}}, with "subject" only when there is one. `guarded`
// calls this inside its catch clauses, where an exception from printing broken UTF-8 would escape;
// hence the replacing error handler.
std::string errorBody(ServiceErrorCode code, const std::string& message, const std::string& subject) {
    json error = {{"code", errorCodeName(code)}, {"message", message}};
    if (!subject.empty()) error["subject"] = subject;
    return json{{"error", std::move(error)}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string dump(const nlohmann::json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

void answer(Http::Response& response, int status, const std::string& body) {
    response.status = status;
    response.setContent(body, kJson);
}

void refuse(Http::Response& response, ServiceErrorCode code, const std::string& message, const std::string& subject) {
    answer(response, statusOf(code), errorBody(code, message, subject));
}

nlohmann::json sessionJson(const Session& session) {
    return {{"playerId", session.playerId},
            {"accessToken", session.accessToken},
            {"refreshToken", session.refreshToken},
            {"expiresIn", session.expiresIn}};
}

nlohmann::json itemJson(const Item& item) {
    return {{"playerItemId", item.playerItemId},
            {"definitionId", item.definitionId},
            {"instanceData", item.instanceData},
            {"version", item.version}};
}

nlohmann::json balanceJson(const Balance& balance) { return {{"currencyId", balance.currencyId}, {"balance", balance.balance}}; }

nlohmann::json outcomeJson(const OperationOutcome& outcome) {
    // Started as arrays, so an outcome without balances or items prints [] and not null.
    json balances = json::array();
    for (const auto& balance : outcome.balances) balances.push_back(balanceJson(balance));
    json items = json::array();
    for (const auto& item : outcome.items) items.push_back(itemJson(item));
    return {{"balances", std::move(balances)},
            {"items", std::move(items)},
            {"deletedItemIds", outcome.deletedItemIds},
            {"cloudVersions", outcome.cloudVersions}};
}

// The returned handler keeps a reference to `outages`, which must outlive it. The catch for
// `std::exception` has to stay last, as it would also take the JSON errors.
Handler guarded(OutageLog& outages, Handler handler) {
    return [&outages, handler = std::move(handler)](const Http::Request& request, Http::Response& response) {
        try {
            handler(request, response);
            outages.served();
        } catch (const Refusal& refusal) {
            // A refusal is a decided answer, so it counts as served, not as an outage.
            outages.served();
            refuse(response, refusal.code(), refusal.message(), refusal.subject());
        } catch (const json::exception& error) {
            refuse(response, ServiceErrorCode::InvalidArgument, std::string("malformed request: ") + error.what());
        } catch (const SqlError& error) {
            if (error.kind() == SqlError::Kind::ConnectionLost || error.kind() == SqlError::Kind::Unavailable) {
                outages.failed(error);
            } else {
                Log::error("vellum-server: " + request.method + " " + request.path + " failed in the store: " + error.what());
            }
            // Logging and answering split the kinds differently: ConnectionLost goes to `outages`
            // and gets 503, UniqueViolation goes to the log and gets 500, and a kind outside all
            // four named here is logged and still gets 503.
            if (error.kind() != SqlError::Kind::Other && error.kind() != SqlError::Kind::UniqueViolation) {
                refuse(response, ServiceErrorCode::Unavailable, "the store is unavailable; try again");
                response.setHeader("Retry-After", "1");
            } else {
                refuse(response, ServiceErrorCode::Internal, "the store failed");
            }
        } catch (const std::exception& error) {
            Log::error("vellum-server: " + request.method + " " + request.path + " failed: " + error.what());
            refuse(response, ServiceErrorCode::Internal, "the server failed");
        }
    };
}

}  // namespace Vellum::Server::Answers
