#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Vellum::Platform {

// Named parts of the game's state that the scripted runner's `dump` writes
// next to the scenes and objects. A provider returns its value as JSON text
// ("null" when it has nothing to say). Kept as an engine facility:
//   engine.provide(std::make_shared<StateDump>()) once, then add providers.
class StateDump {
public:
    using Provider = std::function<std::string()>;

    void add(std::string key, Provider provider) {
        for (auto& [k, p] : providers_) {
            if (k == key) {
                p = std::move(provider);
                return;
            }
        }
        providers_.emplace_back(std::move(key), std::move(provider));
    }
    void remove(const std::string& key) {
        std::erase_if(providers_, [&](const auto& entry) { return entry.first == key; });
    }
    const std::vector<std::pair<std::string, Provider>>& providers() const { return providers_; }

private:
    std::vector<std::pair<std::string, Provider>> providers_;
};

class Engine;
// The engine's dump registry, made on first use.
StateDump& stateDump(Engine& engine);

}  // namespace Vellum::Platform
