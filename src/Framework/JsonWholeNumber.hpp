#pragma once

// Include only where JSON is read: it brings in the JSON library.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace Vellum {

// The value as a 32-bit whole number; none for anything else (text, 2.5, 1e300, 5000000000).
// Converting such a value with get<std::int32_t>() instead would wrap it, or be undefined.
inline std::optional<std::int32_t> jsonWholeNumber32(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
        return static_cast<std::int32_t>(n);
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
        return static_cast<std::int32_t>(n);
    }
    return std::nullopt;
}

}  // namespace Vellum
