#include "Platform/Preferences.hpp"

#include "Platform/AtomicFile.hpp"
#include "Platform/Log.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <limits>

namespace Vellum::Platform {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { load(); }

void Preferences::load() {
    auto text = readWholeFile(file_);
    if (!text) return;
    try {
        auto json = nlohmann::json::parse(*text);
        if (!json.is_object()) throw std::runtime_error("the top level is not an object");
        for (auto& [key, value] : json.items()) {
            if (value.is_number_integer()) {
                auto n = value.get<std::int64_t>();
                if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
                    throw std::runtime_error("the value of \"" + key + "\" is out of range");
                }
                values_[key] = static_cast<std::int32_t>(n);
            } else if (value.is_string()) {
                values_[key] = value.get<std::string>();
            } else {
                throw std::runtime_error("the value of \"" + key + "\" is neither an integer nor a text");
            }
        }
    } catch (const std::exception& e) {
        values_.clear();
        auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
        std::filesystem::path aside = file_;
        aside += ".damaged-" + std::to_string(stamp);
        std::error_code ec;
        std::filesystem::rename(file_, aside, ec);
        Log::error("The preference file " + file_.string() + " is damaged (" + e.what() + "); it was kept as " +
                   aside.filename().string() + " and the preferences start empty");
    }
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* n = std::get_if<std::int32_t>(&it->second)) return *n;
    return defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) {
    values_[key] = static_cast<std::int32_t>(value);
    dirty_ = true;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return defaultValue;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_ = true;
}

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void Preferences::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) dirty_ = true;
}

void Preferences::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

bool Preferences::Save() {
    if (!dirty_) return true;
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (auto* n = std::get_if<std::int32_t>(&value)) {
            json[key] = *n;
        } else {
            json[key] = std::get<std::string>(value);
        }
    }
    std::string error;
    // A text that is not valid UTF-8 (a name cut inside a character) must not make the save throw.
    const auto text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!writeFileAtomically(file_, text, error)) {
        Log::error("Cannot save the preferences to " + file_.string() + ": " + error);
        return false;
    }
    dirty_ = false;
    ++writes_;
    return true;
}

}  // namespace Vellum::Platform
