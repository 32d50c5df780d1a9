#pragma once

#include "Platform/Services/RemoteConfig.hpp"

#include <filesystem>
#include <map>
#include <string>

namespace Vellum::Platform::Local {

// Configuration read from a JSON object file shipped with the game's assets, then from an
// optional file of the same shape in the data directory whose keys replace the shipped
// ones. A file that cannot be read or parsed is logged and left out.
class LocalRemoteConfig final : public RemoteConfig {
public:
    LocalRemoteConfig(const std::filesystem::path& shippedFile, const std::filesystem::path& overrideFile);

    std::string getJson(const std::string& key, const std::string& defaultValue) const override;
    bool hasKey(const std::string& key) const override;

private:
    void merge(const std::filesystem::path& file, bool required);

    std::map<std::string, std::string> values_;  // key -> JSON text
};

}  // namespace Vellum::Platform::Local
