#pragma once

#include <cstddef>

namespace Vellum::Platform {

// The bytes of this process's memory resident in RAM now (0 where the system does not say).
std::size_t residentBytes();

}  // namespace Vellum::Platform
