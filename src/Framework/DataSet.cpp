#include "Framework/DataSet.hpp"

#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"

#include <nlohmann/json.hpp>

namespace Vellum::detail {

bool parseDataRows(const std::string& text, std::vector<DataFields>& rows, std::string& error) {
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
