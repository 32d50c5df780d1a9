#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Vellum::App {

// Which hosted services the game talks to: `--services URL` when given, else the "url" of
// "services.json" in the data directory ({"url": "https://..."}), else none (the embedded
// backend). Returns the address ("" for the embedded backend), or nothing with `error` saying
// what is wrong (an address that is not http(s), a setting file that cannot be read).
std::optional<std::string> resolveServicesUrl(const std::string& flag, bool flagGiven,
                                              const std::filesystem::path& dataDirectory, std::string& error);

}  // namespace Vellum::App
