#pragma once

// Whole-record JSON saves in the player's data folder. Include only where a record
// is saved or loaded: it brings in the JSON library.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Vellum::SaveSystem {

// Replaces the file's content atomically; false (with an error line) if it could not.
bool SaveText(const std::string& saveFileName, const std::string& text);
// The file's content, or none if there is no such file.
std::optional<std::string> LoadText(const std::string& saveFileName);
// The file does not parse: kept aside as "<name>.damaged-<seconds>" with an error line.
void LogDamaged(const std::string& saveFileName, const std::string& why);
void LogUnsaved(const std::string& saveFileName, const std::string& why);

// Writes `date` as compact JSON (through its to_json) to the file `saveFileName`. A record
// that cannot be written as JSON (text that is not valid UTF-8...) is an error line and the
// previous file stays as it was; returns whether the file was written.
template <class T>
bool SaveByJson(const std::string& saveFileName, const T& date) {
    std::string text;
    try {
        nlohmann::json json = date;
        text = json.dump();
    } catch (const std::exception& e) {
        LogUnsaved(saveFileName, e.what());
        return false;
    }
    return SaveText(saveFileName, text);
}

// Writes an ordered document as compact JSON: members stay in the order they were put in
// (a record's fields in declaration order). Text that is not valid UTF-8 is an error
// line and nothing is written; returns whether the file was written.
bool SaveByJson(const std::string& saveFileName, const nlohmann::ordered_json& date);

// Reads the file back as T: none if it is missing, or damaged (then with an error line).
template <class T>
std::optional<T> LoadFormJson(const std::string& saveFileName) {
    auto text = LoadText(saveFileName);
    if (!text) return std::nullopt;
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        LogDamaged(saveFileName, "not valid JSON");
        return std::nullopt;
    }
    try {
        return json.get<T>();
    } catch (const std::exception& e) {
        LogDamaged(saveFileName, e.what());
        return std::nullopt;
    }
}

}  // namespace Vellum::SaveSystem
