/*
 * Turns one array of a JSON document into rows of plain text, so that callers can check and
 * convert fields themselves. Problems are reported in the result's error text, and reading stops
 * at the first entry that is not an object.
 */
#include "Cats/CatalogueRows.hpp"

#include <nlohmann/json.hpp>

namespace Vellum {

namespace {

std::string textOf(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Unsigned values have their own branch because those above the signed 64-bit maximum would
    // not survive the other one.
    if (value.is_number_integer()) return value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                                                      : std::to_string(value.get<std::int64_t>());
    // Other kinds keep their JSON spelling, so true becomes "true" and null becomes "null".
    return value.dump();
}

}  // namespace

CatalogueRows readCatalogueRows(const std::string& jsonText, const std::string& member) {
    CatalogueRows result;
    auto json = nlohmann::json::parse(jsonText, nullptr, false);
    if (json.is_discarded()) {
        result.error = "the text is not valid JSON";
        return result;
    }
    // The order matters: indexing a missing member of a non-const object would insert it as null.
    if (!json.is_object() || !json.contains(member) || !json[member].is_array()) {
        result.error = "there is no array \"" + member + "\"";
        return result;
    }
    const auto& array = json[member];
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_object()) {
            result.error = "entry " + std::to_string(i) + " of \"" + member + "\" is not an object";
            return result;
        }
        std::map<std::string, std::string> row;
        for (const auto& [key, value] : array[i].items()) row.emplace(key, textOf(value));
        result.rows.push_back(std::move(row));
    }
    return result;
}

const char* firstMissingKey(const std::map<std::string, std::string>& row,
                            std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (!row.contains(key)) return key;
    }
    return nullptr;
}

}  // namespace Vellum
