#include "Framework/Config.hpp"

#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"

namespace Vellum::detail {

std::optional<std::string> loadResourceText(const std::string& path) {
    auto result = Platform::Engine::current().assets().loadTextResource(path);
    if (!result.success) return std::nullopt;
    return std::move(result.text);
}

}  // namespace Vellum::detail
