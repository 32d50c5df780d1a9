#pragma once

#include "Platform/Log.hpp"

#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace Vellum {

// Adds without wrapping round: a sum past the type's range stops at its largest (or
// smallest) value.
template <class T>
constexpr T saturatingAdd(T value, T delta) {
    static_assert(std::is_integral_v<T>);
    T sum{};
    if (!__builtin_add_overflow(value, delta, &sum)) return sum;
    return delta > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// `value` += `delta`, stopping at the type's limit; a stop there is an error line naming `what`.
template <class T>
void addKeepingInRange(T& value, T delta, std::string_view what) {
    const T sum = saturatingAdd(value, delta);
    T exact{};
    if (__builtin_add_overflow(value, delta, &exact)) {
        Platform::Log::error(std::string(what) + " stays at " + std::to_string(sum) + ", the most it can hold (" +
                             std::to_string(value) + " + " + std::to_string(delta) + " does not fit)");
    }
    value = sum;
}

}  // namespace Vellum
