/*
 * Reads and changes the player's items on the server, each call running as work on the backend's
 * worker. Items that come back in an answer pass through one helper, which notes their version in
 * the HTTP session. Updates and deletes look that version up and send it along, so the server can
 * tell whether the item has changed since. Paging goes through a single query, where the page
 * itself carries the filter and cursor needed to ask for the next one.
 */
#include "Platform/Services/Remote/RemoteInventory.hpp"

#include "Platform/Services/Remote/Answers.hpp"
#include "Platform/Services/Remote/RemoteBackend.hpp"

#include <algorithm>
#include <cctype>

namespace Vellum::Platform::Remote {

namespace {

constexpr std::size_t kMaxItemIdLength = 64;

// The id goes into the request's path, so it is checked here as the server would.
void requireItemId(const std::string& id) {
    const bool valid = !id.empty() && id.size() <= kMaxItemIdLength &&
                       std::all_of(id.begin(), id.end(), [](unsigned char c) {
                           return std::isalnum(c) != 0 || c == '-' || c == '_';
                       });
    // Thrown on the worker, where it becomes the error of the caller's task.
    if (!valid) {
        throw ServiceFailure(ServiceErrorCode::InvalidArgument,
                             "a player item id is 1 to 64 letters, digits, '-' or '_'");
    }
}

nlohmann::json instanceJson(const TextMap& data) {
    // Starts as an explicit object because a default json value is null: empty data must be sent
    // as {} and not as null. Data with level = "3" gives {"level":"3"}; the values stay strings.
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : data) object[key] = value;
    return object;
}

// Turns one item of an answer into an InventoryItem and remembers its version, replacing an older
// one. Each path that receives an item must go through here, or the next update would send a stale
// version and be refused.
InventoryItem recordedItem(HttpSession& http, const nlohmann::json& answer) {
    std::int64_t version = 0;
    InventoryItem item = Answers::item(answer, version);
    http.itemVersions()[item.playerItemId] = version;
    return item;
}

}  // namespace

// The first page starts at cursor 0; passing true for pageHasNext lets it through the check in
// fetch.
ServiceTask<InventoryPage> RemoteInventory::getItems(const GetInventoryOptions& options) {
    return fetch(options.definitionIds, options.itemsPerFetch, 0, false, true);
}

// Takes the definition filter and cursor from the page, so the next page continues the same query;
// only the page size may differ between fetches.
ServiceTask<InventoryPage> RemoteInventory::getNextPage(const InventoryPage& page, int itemsPerFetch) {
    return fetch(page.definitionIds, itemsPerFetch, page.nextCursor, true, page.hasNext);
}

ServiceTask<InventoryPage> RemoteInventory::fetch(std::vector<std::string> definitionIds, int itemsPerFetch,
                                                  std::int64_t after, bool continuing, bool pageHasNext) {
    return backend_.call<InventoryPage>(
        CallKind::GetInventory, continuing ? "Economy: get next inventory page" : "Economy: get inventory",
        Access::SignedIn, [=](RemoteContext& context) {
            // Checked inside the work, so asking past the last page gives a failed task instead of
            // an exception at the call.
            if (!pageHasNext) throw ServiceFailure(ServiceErrorCode::InvalidArgument, "the page has no next page");
            auto& http = context.http();
            HttpCall call;
            call.method = HttpCall::Method::Post;
            call.path = "/v1/inventory/query";
            call.body = nlohmann::json{{"definitionIds", definitionIds}, {"cursor", after}, {"limit", itemsPerFetch}};
            const auto answer = http.send(call);
            InventoryPage page;
            // The filter is copied into the result because getNextPage reads it from there.
            page.definitionIds = definitionIds;
            // Besides filling the page, this records the version of each listed item for later
            // updates and deletes.
            for (const auto& entry : Answers::array(answer, "items")) page.items.push_back(recordedItem(http, entry));
            page.hasNext = Answers::boolean(answer, "hasNext");
            page.nextCursor = Answers::integer(answer, "nextCursor");
            return page;
        });
}

ServiceTask<InventoryItem> RemoteInventory::addItem(const std::string& definitionId, const std::string& playerItemId,
                                                    const TextMap& instanceData) {
    return backend_.call<InventoryItem>(
        CallKind::AddInventoryItem, "Economy: add inventory item " + playerItemId, Access::SignedIn,
        [=](RemoteContext& context) {
            auto& http = context.http();
            HttpCall call;
            call.method = HttpCall::Method::Post;
            call.path = "/v1/inventory";
            call.body = nlohmann::json{
                {"definitionId", definitionId}, {"playerItemId", playerItemId}, {"instanceData", instanceJson(instanceData)}};
            // Lets the server recognise a repeated send of the same add, so that a retry does not
            // create the item twice. The item id travels in the body here, not in the path, so
            // requireItemId is not called.
            call.idempotencyKey = true;
            return recordedItem(http, http.send(call));
        });
}

ServiceTask<InventoryItem> RemoteInventory::updateInstanceData(const std::string& playerItemId,
                                                               const TextMap& instanceData) {
    return backend_.call<InventoryItem>(
        CallKind::UpdateInventoryItem, "Economy: update inventory item " + playerItemId, Access::SignedIn,
        [=](RemoteContext& context) {
            requireItemId(playerItemId);
            auto& http = context.http();
            HttpCall call;
            call.method = HttpCall::Method::Put;
            call.path = "/v1/inventory/" + encodePathSegment(playerItemId);
            call.body = nlohmann::json{{"instanceData", instanceJson(instanceData)}};
            const auto& versions = http.itemVersions();
            // An item not seen in this session has no recorded version, and its update is sent
            // without one.
            if (const auto seen = versions.find(playerItemId); seen != versions.end()) {
                (*call.body)["version"] = seen->second;
                // Sent twice, the first one's success would make the second a false Conflict.
                call.repeatable = false;
            }
            // The answer brings the item's new version. Recording it lets a second update follow:
            // after sending version 4 and receiving 5, the next update names 5.
            return recordedItem(http, http.send(call));
        });
}

ServiceTask<void> RemoteInventory::deleteItem(const std::string& playerItemId) {
    return backend_.call<void>(
        CallKind::DeleteInventoryItem, "Economy: delete inventory item " + playerItemId, Access::SignedIn,
        [=](RemoteContext& context) {
            requireItemId(playerItemId);
            auto& http = context.http();
            HttpCall call;
            call.method = HttpCall::Method::Delete;
            call.path = "/v1/inventory/" + encodePathSegment(playerItemId);
            auto& versions = http.itemVersions();
            if (const auto seen = versions.find(playerItemId); seen != versions.end()) {
                // The version goes into the query string because this request has no body, as in
                // "/v1/inventory/sword_1?version=4".
                call.path += "?version=" + std::to_string(seen->second);
            }
            // Sent twice, the first one's success would make the second a false NotFound.
            call.repeatable = false;
            http.send(call);
            // Reached once the server has accepted the delete; if send throws, the recorded
            // version stays for another attempt. Keeping it after a success would attach an old
            // version to a new item with the same id.
            versions.erase(playerItemId);
            return true;
        });
}

}  // namespace Vellum::Platform::Remote
