/*
 * Fills one map from key to text during construction and only reads it afterwards. The shipped
 * file must be merged first, because a later merge overwrites equal keys.
 */
#include "Platform/Services/Local/LocalRemoteConfig.hpp"

#include "Platform/Log.hpp"
#include "Platform/Services/Embedded/PrivateFiles.hpp"

#include <nlohmann/json.hpp>

namespace Vellum::Platform::Local {

namespace {

constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(const std::filesystem::path& shippedFile,
                                     const std::filesystem::path& overrideFile) {
    merge(shippedFile, true);
    merge(overrideFile, false);
}

void LocalRemoteConfig::merge(const std::filesystem::path& file, bool required) {
    std::error_code ec;
    // The error_code overload does not throw; a check that fails is treated like an absent file,
    // which is logged only for the required one.
    if (!std::filesystem::exists(file, ec)) {
        if (required) Log::error("Remote config: " + file.string() + " is missing");
        return;
    }
    const auto text = Embedded::readSmallFile(file, kMaxFileBytes);
    if (!text) {
        Log::error("Remote config: cannot read " + file.string() + " (unreadable or larger than 4 MiB)");
        return;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // catches.
    const auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::error("Remote config: " + file.string() + " is not a JSON object; it is ignored");
        return;
    }
    // Replacement is per top-level key, not deep: {"a":{"x":1}} followed by {"a":{"y":2}} leaves
    // "a" as {"y":2}.
    for (const auto& [key, value] : parsed.items()) {
        // A text value is handed out as it is, so a value may also be written as JSON text.
        values_[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
}

std::string LocalRemoteConfig::getJson(const std::string& key, const std::string& defaultValue) const {
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

bool LocalRemoteConfig::hasKey(const std::string& key) const { return values_.count(key) != 0; }

}  // namespace Vellum::Platform::Local
