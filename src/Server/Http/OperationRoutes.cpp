/*
 * Turns the JSON list of changes posted to /v1/operations into typed changes to a player's
 * currencies, items and saved values, and hands them to the store in one call. The player comes
 * from signedInPlayer, not from the body. The whole list is read before answerOnce is reached, so
 * one malformed entry refuses the request before any change is applied. Refusals leave the handler
 * as exceptions, through the wrapper made by guarded.
 */
#include "Server/Http/Answers.hpp"
#include "Server/Http/Requests.hpp"
#include "Server/Http/Routes.hpp"

#include "Server/Http/Message.hpp"
#include "Server/Http/Router.hpp"
#include <nlohmann/json.hpp>

namespace Vellum::Server::Routes {

using namespace Answers;
using nlohmann::json;
using Change = Platform::OperationChange;

namespace {

// The kind decides which fields are read; fields that belong to other kinds are ignored, not
// refused. An increment with amount 5 becomes Kind::Increment with 5; the sign is not checked
// here, so -5 is passed on as it stands.
Change readChange(const json& entry) {
    if (!entry.is_object()) throw Refusal(ServiceErrorCode::InvalidArgument, "each change must be an object");
    const std::string kind = Requests::text(entry, "kind");
    Change change;
    // Absent instance data reads as an empty map, which addItem accepts. updateItem tests for the
    // field before calling this, so that leaving it out is not taken for an empty map.
    const auto instanceData = [&entry]() {
        const auto data = entry.find("instanceData");
        return data == entry.end() ? TextMap{} : Requests::textMap(*data, "the instance data");
    };
    if (kind == "increment" || kind == "decrement") {
        change.kind = kind == "increment" ? Change::Kind::Increment : Change::Kind::Decrement;
        change.currencyId = Requests::text(entry, "currencyId");
        const auto amount = entry.find("amount");
        if (amount == entry.end()) throw Refusal(ServiceErrorCode::InvalidArgument, "\"amount\" is missing");
        change.amount = Requests::integer(*amount, "the amount");
    } else if (kind == "addItem") {
        change.kind = Change::Kind::AddItem;
        change.definitionId = Requests::text(entry, "definitionId");
        change.playerItemId = Requests::text(entry, "playerItemId");
        change.instanceData = instanceData();
    } else if (kind == "updateItem") {
        change.kind = Change::Kind::UpdateItem;
        change.playerItemId = Requests::text(entry, "playerItemId");
        if (entry.find("instanceData") == entry.end()) {
            throw Refusal(ServiceErrorCode::InvalidArgument, "\"instanceData\" is missing");
        }
        change.instanceData = instanceData();
    } else if (kind == "deleteItem") {
        change.kind = Change::Kind::DeleteItem;
        change.playerItemId = Requests::text(entry, "playerItemId");
    } else if (kind == "cloudWrite") {
        change.kind = Change::Kind::CloudWrite;
        change.cloudKey = Requests::text(entry, "key");
        const auto value = entry.find("value");
        if (value == entry.end()) throw Refusal(ServiceErrorCode::InvalidArgument, "\"value\" is missing");
        // A JSON string is kept as one text; anything else must be an object of texts, so a
        // number, an array or null is refused by textMap.
        if (value->is_string()) {
            change.cloudValue = value->get<std::string>();
        } else {
            change.cloudValue = Requests::textMap(*value, "a saved value");
        }
    } else {
        throw Refusal(ServiceErrorCode::InvalidArgument, "unknown kind of change \"" + kind + "\"");
    }
    // An absent or null version is passed on as no version. For the other kinds a version in the
    // entry is not read at all.
    if (change.kind == Change::Kind::UpdateItem || change.kind == Change::Kind::DeleteItem ||
        change.kind == Change::Kind::CloudWrite) {
        change.version = Requests::optionalInteger(entry, "version");
    }
    return change;
}

}  // namespace

void addOperationRoutes(Http::Router& server, Store& store) {
    // The handler keeps a reference to the store, so the store must outlive the router that holds
    // it.
    server.Post("/v1/operations", guarded(store.outages(), [&store = store](const Http::Request& request, Http::Response& response) {
        const std::string playerId = signedInPlayer(store, request);
        const auto body = Requests::body(request);
        const auto list = body.find("changes");
        if (list == body.end() || !list->is_array()) {
            throw Refusal(ServiceErrorCode::InvalidArgument, "\"changes\" must be an array");
        }
        // Checked before the entries are read, so an overlong list costs no further work. Exactly
        // maxChanges entries pass, and so does an empty list.
        if (list->size() > Platform::PlayerOperation::maxChanges) {
            throw Refusal(ServiceErrorCode::InvalidArgument,
                          "an operation holds at most " + std::to_string(Platform::PlayerOperation::maxChanges) +
                              " changes");
        }
        std::vector<Change> changes;
        for (const auto& entry : *list) changes.push_back(readChange(entry));
        answerOnce(store, request, response, playerId, [&](SqlConnection& db) {
            return StoredAnswer{200, dump(outcomeJson(store.applyOperation(db, playerId, changes)))};
        });
    }));
}

}  // namespace Vellum::Server::Routes
