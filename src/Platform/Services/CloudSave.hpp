#pragma once

#include "Platform/Services/ServiceTask.hpp"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace Vellum::Platform {

// A saved value: a text, or a flat map of texts (which loads back as its JSON text).
using CloudValue = std::variant<std::string, std::map<std::string, std::string>>;

struct CloudSaveLimits {
    static constexpr std::size_t maxKeyLength = 255;        // letters, digits, '_' and '-'
    static constexpr std::size_t maxValueBytes = 64 * 1024;  // one value, as stored
    static constexpr std::size_t maxKeysPerSave = 100;
    static constexpr std::size_t maxKeysPerPlayer = 1000;
};

// The signed-in player's key-value store.
class CloudSave {
public:
    virtual ~CloudSave() = default;

    // Every key saved for the player, sorted.
    virtual ServiceTask<std::vector<std::string>> listKeys() = 0;
    // The values of those keys that exist; a map value comes back as its JSON text.
    virtual ServiceTask<std::map<std::string, std::string>> load(const std::set<std::string>& keys) = 0;
    // Writes every entry in one transaction: all are saved or none is.
    virtual ServiceTask<void> save(const std::map<std::string, CloudValue>& values) = 0;
};

}  // namespace Vellum::Platform
