/*
 * Turns a table asset's JSON text into one field set per row and starts the asynchronous read of
 * that text. The DataSet template calls both, then builds its map and row list from the result.
 * Damaged structure fails the whole table, while an ID outside 32 bits costs only its own row.
 */
#include "Framework/DataSet.hpp"

#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>

namespace Vellum::detail {

bool parseDataRows(const std::string& text, std::vector<DataFields>& rows, std::string& error, const char* table) {
    // With exceptions turned off, bad JSON comes back as a discarded value instead of throwing.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!json.is_object() || !json.contains("data") || !json["data"].is_array()) {
        error = "no \"data\" list";
        return false;
    }
    for (const auto& row : json["data"]) {
        if (!row.is_object() || !row.contains("ID") || !row["ID"].is_number_integer()) {
            error = "a row without an integer \"ID\"";
            return false;
        }
        // A key that does not fit would be kept under a wrapped value, colliding with another row.
        const auto& id = row["ID"];
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // is compared in its own type: 5000000000 fails the first test, -5 passes the second.
        const bool fits = id.is_number_unsigned()
                              ? id.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                              : id.get<std::int64_t>() >= INT32_MIN && id.get<std::int64_t>() <= INT32_MAX;
        if (!fits) {
            logError(std::string("Data table ") + table + ": skipped a row whose ID " + id.dump() +
                     " does not fit 32 bits");
            continue;
        }
        rows.emplace_back(row.dump());
    }
    return true;
}

void loadDataText(const std::string& path, std::function<void(bool, std::string, std::string)> done) {
    Platform::Engine::current().assets().loadTextAsync(path, [done = std::move(done)](Platform::TextAssetResult r) {
        done(r.success, std::move(r.text), std::move(r.error));
    });
}

void logInfo(const std::string& line) { Platform::Log::info(line); }
void logError(const std::string& line) { Platform::Log::error(line); }

}  // namespace Vellum::detail
