/*
 * Converts between a flat map of texts and its JSON text, replacing broken UTF-8 on the way out
 * and checking the shape on the way in.
 */
#include "Platform/Services/Embedded/TextMapJson.hpp"

#include <nlohmann/json.hpp>

namespace Vellum::Platform::Embedded {

std::string textMapToJson(const std::map<std::string, std::string>& map) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : map) object[key] = value;
    // Texts from outside may hold broken UTF-8; store them replaced rather than fail later.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::map<std::string, std::string>> textMapFromJson(const std::string& json) {
    // With exceptions turned off, malformed text yields a discarded value instead of a throw.
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    std::map<std::string, std::string> map;
    for (const auto& [key, value] : parsed.items()) {
        // One wrong value rejects the whole map: {"a":"1","b":2} gives nothing, not just "a".
        if (!value.is_string()) return std::nullopt;
        map[key] = value.get<std::string>();
    }
    return map;
}

}  // namespace Vellum::Platform::Embedded
