#pragma once

#include <cstddef>

namespace Vellum::Platform {

// The bytes of this process's memory resident in RAM now (0 where the system does not say).
std::size_t residentBytes();

// Hands the memory the process freed back to the system where the allocator keeps it (glibc
// keeps freed pages of its heaps mapped): after a screen change lets go of a screen's pictures.
void returnFreedMemory();

}  // namespace Vellum::Platform
