#pragma once

#include <string>

namespace Vellum::Platform {

// Configuration published by the game's operators (mailbox messages among others).
class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;

    // The JSON text of the key's value, or `defaultValue` when the key is absent.
    virtual std::string getJson(const std::string& key, const std::string& defaultValue) const = 0;
    virtual bool hasKey(const std::string& key) const = 0;
};

}  // namespace Vellum::Platform
