/*
 * Turns a JSON text or file into two lists of ids and tells whether a given id is in one of them.
 * The path runs from load, which reads the file, through fromJson, which parses it, to idList,
 * which sorts a list and drops repeats. The binary searches in the two lookups depend on that
 * order.
 */
#include "Server/Store/Economy.hpp"

#include "Platform/Services/Embedded/PrivateFiles.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#ifndef VELLUM_DEFAULT_ECONOMY_FILE
#define VELLUM_DEFAULT_ECONOMY_FILE "assets/Economy/economy.json"
#endif

namespace Vellum::Server {

namespace {

std::vector<std::string> idList(const nlohmann::json& document, const char* field) {
    const auto found = document.find(field);
    if (found == document.end() || !found->is_array()) {
        throw std::runtime_error(std::string("the economy needs an array \"") + field + "\"");
    }
    std::vector<std::string> ids;
    for (const auto& id : *found) {
        if (!id.is_string() || id.get<std::string>().empty()) {
            throw std::runtime_error(std::string("\"") + field + "\" holds something that is not an id");
        }
        ids.push_back(id.get<std::string>());
    }
    // std::unique drops equal neighbours only, so the sort must come first: b, a, b becomes a, b,
    // b and then a, b. An empty array passes and makes every lookup in that list answer no.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

}  // namespace

bool Economy::knowsCurrency(const std::string& id) const {
    return std::binary_search(currencyIds.begin(), currencyIds.end(), id);
}

bool Economy::knowsDefinition(const std::string& id) const {
    return std::binary_search(inventoryDefinitionIds.begin(), inventoryDefinitionIds.end(), id);
}

Economy Economy::fromJson(const std::string& text) {
    // The false turns parse exceptions off: malformed text comes back discarded and ends in the
    // same std::runtime_error as a wrong top-level type, which load can catch and prefix with the
    // path.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) throw std::runtime_error("the economy is not a JSON object");
    return Economy{idList(document, "currencyIds"), idList(document, "inventoryDefinitionIds")};
}

Economy Economy::load(const std::filesystem::path& file) {
    constexpr std::size_t kMaxBytes = 1 << 20;
    const auto text = Platform::Embedded::readSmallFile(file, kMaxBytes);
    if (!text) throw std::runtime_error("cannot read the economy file " + file.string());
    try {
        return fromJson(*text);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

std::filesystem::path Economy::defaultFile() { return VELLUM_DEFAULT_ECONOMY_FILE; }

}  // namespace Vellum::Server
