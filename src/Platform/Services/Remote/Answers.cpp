/*
 * Turns the server's JSON into typed values, or fails the call with a message naming what was
 * wrong. The typed readers go through field(), which checks the container and the presence of the
 * name, and then check the type themselves. The readers for balances and items are built from
 * these, so one bad field fails the whole entry.
 */
#include "Platform/Services/Remote/Answers.hpp"

#include "Platform/Services/ServiceCalls.hpp"

namespace Vellum::Platform::Remote::Answers {

namespace {

// Being noreturn, it lets the readers go on after a failed check as if the value were good.
[[noreturn]] void malformed(const std::string& why) {
    throw ServiceFailure(ServiceErrorCode::Unavailable, "the server's answer is malformed: " + why);
}

}  // namespace

// The reference points into the given object, so it must not outlive it; the same holds for
// array() and object().
const nlohmann::json& field(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) malformed(std::string("expected an object holding \"") + name + "\"");
    const auto found = object.find(name);
    if (found == object.end()) malformed(std::string("\"") + name + "\" is missing");
    return *found;
}

const nlohmann::json& array(const nlohmann::json& object, const char* name) {
    const auto& value = field(object, name);
    if (!value.is_array()) malformed(std::string("\"") + name + "\" is not a list");
    return value;
}

const nlohmann::json& object(const nlohmann::json& object, const char* name) {
    // The parameter hides the function of the same name here, so "object" means the JSON value.
    const auto& value = field(object, name);
    if (!value.is_object()) malformed(std::string("\"") + name + "\" is not an object");
    return value;
}

std::string text(const nlohmann::json& object, const char* name) {
    const auto& value = field(object, name);
    if (!value.is_string()) malformed(std::string("\"") + name + "\" is not a text");
    return value.get<std::string>();
}

std::int64_t integer(const nlohmann::json& object, const char* name) {
    const auto& value = field(object, name);
    // Nothing is rounded: 3 passes, while 3.0 is stored as a floating-point number and is refused.
    if (!value.is_number_integer()) malformed(std::string("\"") + name + "\" is not a whole number");
    return value.get<std::int64_t>();
}

bool boolean(const nlohmann::json& object, const char* name) {
    const auto& value = field(object, name);
    if (!value.is_boolean()) malformed(std::string("\"") + name + "\" is not true or false");
    return value.get<bool>();
}

PlayerBalance balance(const nlohmann::json& entry) { return {text(entry, "currencyId"), integer(entry, "balance")}; }

TextMap textMap(const nlohmann::json& value, const char* what) {
    // "what" is put into the message as it stands, because the value comes without its field name.
    if (!value.is_object()) malformed(std::string(what) + " is not an object");
    TextMap map;
    for (const auto& [key, entry] : value.items()) {
        if (!entry.is_string()) malformed(std::string(what) + " holds a value that is not a text");
        map.emplace(key, entry.get<std::string>());
    }
    return map;
}

InventoryItem item(const nlohmann::json& entry, std::int64_t& version) {
    InventoryItem item;
    item.playerItemId = text(entry, "playerItemId");
    item.definitionId = text(entry, "definitionId");
    item.instanceData = textMap(field(entry, "instanceData"), "the instance data");
    // The version goes both to the caller's variable and into the item, so the two agree; when an
    // earlier field is malformed, the variable is left untouched.
    version = integer(entry, "version");
    item.version = version;
    return item;
}

}  // namespace Vellum::Platform::Remote::Answers
