#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Vellum::Platform {

// Whole files in the player's data directory, by plain file name. Writes are
// atomic; a name that could leave the directory ("..", '/', empty) is refused.
// A file is at most kMaxFileBytes: a larger one, or one that cannot be read, is
// an error line and is kept aside (".damaged-<time>"), never read whole.
class FileStore {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

    explicit FileStore(std::filesystem::path directory) : directory_(std::move(directory)) {}

    bool writeText(std::string_view fileName, std::string_view content, std::string& error) const;
    std::optional<std::string> readText(std::string_view fileName) const;
    bool exists(std::string_view fileName) const;
    bool remove(std::string_view fileName) const;
    // A file whose content the game cannot use (it does not parse): moved to
    // "<name>.damaged-<seconds>" so the next save does not replace what was there, with an
    // error line saying `why`. The game goes on from its defaults.
    void keepDamagedAside(std::string_view fileName, const std::string& why) const;

    const std::filesystem::path& directory() const { return directory_; }
    static bool isSafeFileName(std::string_view fileName);

private:
    std::filesystem::path directory_;
};

}  // namespace Vellum::Platform
