/*
 * Turns mangled type names into readable ones and trims qualified names to their last part.
 */
#include "Platform/TypeName.hpp"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Vellum::Platform {

std::string demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return (status == 0 && readable) ? std::string(readable.get()) : std::string(mangled);
}

std::string shortTypeName(const std::string& qualified) {
    // Drop template arguments' namespaces too: only the last component of the outer name matters.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < qualified.size(); ++i) {
        char c = qualified[i];
        // Colons inside angle brackets do not count, so "A::B<C::D>" gives "B<C::D>".
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return qualified.substr(start);
}

}  // namespace Vellum::Platform
