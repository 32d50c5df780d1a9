/*
 * Sends a player's operation to the server as one POST and turns the answer into an
 * OperationResult. The changes are checked and written as JSON on the worker thread, each item or
 * cloud change taking its version from the maps HttpSession keeps. The answer then updates those
 * same maps, so the next call names current versions. Once the result is back on the main thread,
 * the balance listeners are told of each balance in it.
 */
#include "Platform/Services/Remote/RemoteOperations.hpp"

#include "Platform/Services/OperationChecks.hpp"
#include "Platform/Services/Remote/Answers.hpp"
#include "Platform/Services/Remote/RemoteBackend.hpp"

namespace Vellum::Platform::Remote {

namespace {

using Kind = OperationChange::Kind;

// Starting from an explicit object makes an empty map go out as {}; a default json value would be
// null.
nlohmann::json textObject(const TextMap& map) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : map) object[key] = value;
    return object;
}

// A change as the protocol writes it; a version not named is the one last seen here.
nlohmann::json changeJson(HttpSession& http, const OperationChange& change) {
    std::optional<std::int64_t> version = change.version;
    // A version the change names itself wins. An id not seen in this session leaves the version
    // empty, and the entry then goes out without a "version" field.
    const auto remembered = [&version](const std::map<std::string, std::int64_t>& seen, const std::string& id) {
        if (version) return;
        if (const auto found = seen.find(id); found != seen.end()) version = found->second;
    };
    nlohmann::json entry;
    switch (change.kind) {
        case Kind::Increment:
        case Kind::Decrement:
            entry = {{"kind", change.kind == Kind::Increment ? "increment" : "decrement"},
                     {"currencyId", change.currencyId},
                     {"amount", change.amount}};
            break;
        case Kind::AddItem:
            entry = {{"kind", "addItem"},
                     {"definitionId", change.definitionId},
                     {"playerItemId", change.playerItemId},
                     {"instanceData", textObject(change.instanceData)}};
            break;
        case Kind::UpdateItem:
            remembered(http.itemVersions(), change.playerItemId);
            entry = {{"kind", "updateItem"},
                     {"playerItemId", change.playerItemId},
                     {"instanceData", textObject(change.instanceData)}};
            break;
        case Kind::DeleteItem:
            remembered(http.itemVersions(), change.playerItemId);
            entry = {{"kind", "deleteItem"}, {"playerItemId", change.playerItemId}};
            break;
        case Kind::CloudWrite:
            remembered(http.cloudVersions(), change.cloudKey);
            entry = {{"kind", "cloudWrite"}, {"key", change.cloudKey}};
            // The value's JSON type follows what the variant holds: a text map becomes an object,
            // a plain string stays a string.
            if (const auto* map = std::get_if<TextMap>(&change.cloudValue)) {
                entry["value"] = textObject(*map);
            } else {
                entry["value"] = std::get<std::string>(change.cloudValue);
            }
            break;
    }
    if (version) entry["version"] = *version;
    return entry;
}

// Reads the answer and brings the session's versions up to date on the way, so it must run on the
// worker, which alone uses the session.
OperationResult readResult(HttpSession& http, const nlohmann::json& answer) {
    OperationResult result;
    for (const auto& entry : Answers::array(answer, "balances")) result.balances.push_back(Answers::balance(entry));
    for (const auto& entry : Answers::array(answer, "items")) {
        std::int64_t version = 0;
        InventoryItem item = Answers::item(entry, version);
        http.itemVersions()[item.playerItemId] = version;
        result.items.push_back(std::move(item));
    }
    for (const auto& id : Answers::array(answer, "deletedItemIds")) {
        if (!id.is_string()) {
            throw ServiceFailure(ServiceErrorCode::Unavailable, "the server's answer is malformed: an item id is not a text");
        }
        // Drops the version along with the item, so a later change to the same id does not name
        // the deleted item's version.
        http.itemVersions().erase(id.get<std::string>());
        result.deletedItemIds.push_back(id.get<std::string>());
    }
    for (const auto& [key, version] : Answers::object(answer, "cloudVersions").items()) {
        if (!version.is_number_integer()) {
            throw ServiceFailure(ServiceErrorCode::Unavailable,
                                 "the server's answer is malformed: a version is not a whole number");
        }
        http.cloudVersions()[key] = version.get<std::int64_t>();
        result.cloudVersions[key] = version.get<std::int64_t>();
    }
    return result;
}

}  // namespace

ServiceTask<OperationResult> RemoteOperations::apply(const PlayerOperation& operation) {
    // The hook holds this weak copy rather than the object itself, so a pending call does not keep
    // the listeners alive.
    std::weak_ptr<BalanceListeners> listeners = balanceListeners_;
    return backend_.call<OperationResult>(
        CallKind::ApplyOperation, OperationChecks::label(operation), Access::SignedIn,
        [changes = operation.changes()](RemoteContext& context) {
            // Runs before any request is made; a failure thrown here becomes the task's error.
            OperationChecks::requireShape(changes);
            auto& http = context.http();
            nlohmann::json list = nlohmann::json::array();
            // Versions are looked up when the job runs, not when apply is called. With two updates
            // of one item submitted back to back, if the first is answered with version 5, the
            // second sends 5.
            for (const auto& change : changes) list.push_back(changeJson(http, change));
            HttpCall call;
            call.method = HttpCall::Method::Post;
            call.path = "/v1/operations";
            call.body = nlohmann::json{{"changes", std::move(list)}};
            // The key makes a repeat answer as the first did, versions or not.
            call.idempotencyKey = true;
            return readResult(http, http.send(call));
        },
        [listeners](const OperationResult& result) {
            for (const auto& balance : result.balances) BalanceListeners::notify(listeners, balance.currencyId);
        });
}

}  // namespace Vellum::Platform::Remote
