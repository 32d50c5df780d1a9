/*
 * Reads the process's resident memory from Linux's /proc and asks glibc to release free heap
 * pages; elsewhere the functions return 0 or do nothing.
 */
#include "Platform/ProcessMemory.hpp"

#include <cstdio>

#if defined(__linux__)
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Vellum::Platform {

std::size_t residentBytes() {
#if defined(__linux__)
    // statm's second field: resident pages.
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return 0;
    unsigned long size = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(file, "%lu %lu", &size, &resident);
    std::fclose(file);
    if (read != 2) return 0;
    const long page = sysconf(_SC_PAGESIZE);
    // The field counts pages: 2,500 pages of 4,096 bytes give 10,240,000 bytes.
    return page > 0 ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(page) : 0;
#else
    return 0;
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    // The 0 asks for no spare space to be kept at the top of the heap.
    malloc_trim(0);
#endif
}

}  // namespace Vellum::Platform
