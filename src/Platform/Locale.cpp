/*
 * Reads the locale for messages from the environment, where an empty variable counts as unset.
 */
#include "Platform/Locale.hpp"

#include <cstdlib>

namespace Vellum::Platform {

std::string systemLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) return value;
    }
    return {};
}

}  // namespace Vellum::Platform
