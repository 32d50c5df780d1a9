#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Vellum::Server {

// The currencies and inventory definitions the server accepts; anything else is refused.
struct Economy {
    std::vector<std::string> currencyIds;             // sorted, no repeats (the order pages use)
    std::vector<std::string> inventoryDefinitionIds;  // sorted, no repeats

    bool knowsCurrency(const std::string& id) const;
    bool knowsDefinition(const std::string& id) const;

    // Reads {"currencyIds": [..], "inventoryDefinitionIds": [..]}; throws std::runtime_error
    // naming what is wrong.
    static Economy fromJson(const std::string& text);
    static Economy load(const std::filesystem::path& file);
    // The game's own economy file, found beside the game's assets.
    static std::filesystem::path defaultFile();
};

}  // namespace Vellum::Server
