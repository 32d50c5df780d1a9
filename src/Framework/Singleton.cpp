/*
 * Writes the error line for a singleton requested by its own hooks during creation; Instance()
 * looks for the instance afterwards.
 */
#include "Framework/Singleton.hpp"

#include "Platform/Log.hpp"

namespace Vellum::detail {

void logSingletonReentry(const std::string& typeName) {
    Platform::Log::error("Singleton: " + typeName + "::Instance() was asked for by " + typeName +
                         "'s own hooks while it was being made; it answers with the instance being made");
}

}  // namespace Vellum::detail
