/*
 * Joins a plain file name to one directory and reads, writes, checks or deletes the whole file
 * there. Each operation on a name first passes it through isSafeFileName, and a refused name ends
 * the call before the disk is touched. Writing and reading share one size limit. A file that fails
 * to read and one whose content the caller rejects both go through keepAside.
 */
#include "Platform/FileStore.hpp"

#include "Platform/AtomicFile.hpp"
#include "Platform/Log.hpp"

namespace Vellum::Platform {

bool FileStore::isSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // A string_view can hold a NUL, which would cut the path short once it reaches the system as a
    // C string. Dots inside a longer name pass: "a..b" is accepted.
    return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool FileStore::writeText(std::string_view fileName, std::string_view content, std::string& error) const {
    if (!isSafeFileName(fileName)) {
        error = "the file name \"" + std::string(fileName) + "\" is not a plain file name";
        return false;
    }
    // The limit itself is allowed: 4194304 bytes are written, 4194305 are refused.
    if (content.size() > kMaxFileBytes) {
        // The next start could not read it back: the previous file stays.
        error = "it would take " + std::to_string(content.size()) + " bytes, more than the " +
                std::to_string(kMaxFileBytes) + " a saved file may hold";
        return false;
    }
    return writeFileAtomically(directory_ / std::string(fileName), content, error);
}

std::optional<std::string> FileStore::readText(std::string_view fileName) const {
    if (!isSafeFileName(fileName)) return std::nullopt;
    const auto path = directory_ / std::string(fileName);
    FileRead read = readFileUpTo(path, kMaxFileBytes);
    // A missing file is an ordinary answer: it returns nullopt with no error line, and nothing is
    // moved.
    if (read.content || read.missing()) return std::move(read.content);
    // Kept aside, so the save the game makes next does not replace what was there.
    std::string error;
    if (auto aside = keepAside(path, error)) {
        Log::error("The saved file " + path.string() + " cannot be read (" + read.error + "); it was kept as " +
                   aside->filename().string());
    } else {
        Log::error("The saved file " + path.string() + " cannot be read (" + read.error + ") nor moved aside (" +
                   error + ")");
    }
    return std::nullopt;
}

void FileStore::keepDamagedAside(std::string_view fileName, const std::string& why) const {
    if (!isSafeFileName(fileName)) return;
    const auto path = directory_ / std::string(fileName);
    std::string error;
    if (auto aside = keepAside(path, error)) {
        Log::error("The saved file " + path.string() + " is damaged (" + why + "); it was kept as " +
                   aside->filename().string() + " and the game goes on from the defaults");
    } else {
        Log::error("The saved file " + path.string() + " is damaged (" + why + ") and cannot be moved aside (" +
                   error + "); the game goes on from the defaults");
    }
}

bool FileStore::exists(std::string_view fileName) const {
    if (!isSafeFileName(fileName)) return false;
    // With an error_code the call does not throw; a failed lookup reads as false.
    std::error_code ec;
    return std::filesystem::is_regular_file(directory_ / std::string(fileName), ec);
}

bool FileStore::remove(std::string_view fileName) const {
    if (!isSafeFileName(fileName)) return false;
    std::error_code ec;
    // False covers both a file that was not there and a removal that failed, since ec is dropped.
    return std::filesystem::remove(directory_ / std::string(fileName), ec);
}

}  // namespace Vellum::Platform
