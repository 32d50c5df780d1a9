/*
 * Lists, loads and saves the player's cloud values, with the session's version map linking the
 * calls. Load and save both record the versions the server answers with, and a later save sends
 * them back for the keys it writes. Jobs run in submission order, so a save queued after a load
 * sees that load's versions. Listing keys records none.
 */
#include "Platform/Services/Remote/RemoteCloudSave.hpp"

#include "Platform/Services/Remote/Answers.hpp"
#include "Platform/Services/Remote/RemoteBackend.hpp"

namespace Vellum::Platform::Remote {

namespace {

// Merges into the map: a key the answer does not name keeps the version seen before. Versions are
// whole numbers, so 3.5 or "3" fails the call.
void recordVersions(HttpSession& http, const nlohmann::json& answer) {
    for (const auto& [key, version] : Answers::object(answer, "versions").items()) {
        if (!version.is_number_integer()) throw ServiceFailure(ServiceErrorCode::Unavailable, "the server's answer is malformed: a version is not a whole number");
        http.cloudVersions()[key] = version.get<std::int64_t>();
    }
}

}  // namespace

ServiceTask<std::vector<std::string>> RemoteCloudSave::listKeys() {
    return backend_.call<std::vector<std::string>>(
        CallKind::CloudListKeys, "Cloud save: list keys", Access::SignedIn, [](RemoteContext& context) {
            HttpCall call;
            call.path = "/v1/cloud/keys";
            const auto answer = context.http().send(call);
            std::vector<std::string> keys;
            for (const auto& key : Answers::array(answer, "keys")) {
                if (!key.is_string()) throw ServiceFailure(ServiceErrorCode::Unavailable, "the server's answer is malformed: a key is not a text");
                keys.push_back(key.get<std::string>());
            }
            return keys;
        });
}

ServiceTask<std::map<std::string, std::string>> RemoteCloudSave::load(const std::set<std::string>& keys) {
    return backend_.call<std::map<std::string, std::string>>(
        CallKind::CloudLoad, "Cloud save: load", Access::SignedIn, [keys](RemoteContext& context) {
            auto& http = context.http();
            HttpCall call;
            call.method = HttpCall::Method::Post;
            call.path = "/v1/cloud/load";
            // The set becomes a JSON array of keys.
            call.body = nlohmann::json{{"keys", keys}};
            const auto answer = http.send(call);
            // The values are checked before the versions are recorded. In the other order, a
            // malformed answer could leave newer versions on record for values the game never
            // received, and its next save would claim to have seen them.
            auto values = Answers::textMap(Answers::field(answer, "values"), "the loaded values");
            recordVersions(http, answer);
            return values;
        });
}

ServiceTask<void> RemoteCloudSave::save(const std::map<std::string, CloudValue>& values) {
    return backend_.call<void>(
        CallKind::CloudSave, "Cloud save: save", Access::SignedIn, [values](RemoteContext& context) {
            auto& http = context.http();
            nlohmann::json entries = nlohmann::json::object();
            nlohmann::json versions = nlohmann::json::object();
            for (const auto& [key, value] : values) {
                // A value is either a map of fields, sent as a JSON object, or a single text, sent
                // as a string.
                if (const auto* map = std::get_if<std::map<std::string, std::string>>(&value)) {
                    nlohmann::json object = nlohmann::json::object();
                    for (const auto& [field, text] : *map) object[field] = text;
                    entries[key] = std::move(object);
                } else {
                    entries[key] = std::get<std::string>(value);
                }
                // Uses find() because operator[] would insert version 0 for an unseen key. Saving
                // "a", last seen at 7, and "b", never seen, sends the versions {"a": 7}.
                if (const auto seen = http.cloudVersions().find(key); seen != http.cloudVersions().end()) {
                    versions[key] = seen->second;
                }
            }
            HttpCall call;
            call.method = HttpCall::Method::Post;
            call.path = "/v1/cloud/save";
            call.body = nlohmann::json{{"values", std::move(entries)}};
            if (!versions.empty()) {
                (*call.body)["versions"] = std::move(versions);
                // Sent twice, the first one's success would make the second a false Conflict.
                call.repeatable = false;
            }
            // Recording the new versions lets the next save of these keys name the state this one
            // left behind.
            recordVersions(http, http.send(call));
            return true;
        });
}

}  // namespace Vellum::Platform::Remote
