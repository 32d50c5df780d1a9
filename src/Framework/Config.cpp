/*
 * Reads a built-in resource's text and tests whether it is a JSON object, for the Config template.
 */
#include "Framework/Config.hpp"

#include <nlohmann/json.hpp>

#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"

namespace Vellum::detail {

std::optional<std::string> loadResourceText(const std::string& path) {
    auto result = Platform::Engine::current().assets().loadTextResource(path);
    if (!result.success) return std::nullopt;
    return std::move(result.text);
}

bool isJsonObject(const std::string& text) {
    // The false turns off exceptions, so malformed text comes back as a discarded value.
    auto json = nlohmann::json::parse(text, nullptr, false);
    return !json.is_discarded() && json.is_object();
}

}  // namespace Vellum::detail
