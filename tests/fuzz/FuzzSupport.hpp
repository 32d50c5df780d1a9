#pragma once

// What the fuzz targets share: the input as text, a quiet log, a scratch directory and,
// for the parsers that read through the engine's files, a headless engine on it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A directory of this process's own under $TMPDIR, removed when the process ends.
const std::filesystem::path& scratchDirectory();

// Replaces the file's content with `bytes`.
void writeFile(const std::filesystem::path& file, const std::string& bytes);

// A headless engine whose data directory is scratchDirectory()/data, made on first use.
Platform::Engine& engine();

}  // namespace Vellum::Fuzz
