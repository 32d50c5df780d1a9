#include "Platform/FileStore.hpp"

#include "Platform/AtomicFile.hpp"

namespace Vellum::Platform {

bool FileStore::isSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool FileStore::writeText(std::string_view fileName, std::string_view content, std::string& error) const {
    if (!isSafeFileName(fileName)) {
        error = "the file name \"" + std::string(fileName) + "\" is not a plain file name";
        return false;
    }
    return writeFileAtomically(directory_ / std::string(fileName), content, error);
}

std::optional<std::string> FileStore::readText(std::string_view fileName) const {
    if (!isSafeFileName(fileName)) return std::nullopt;
    return readWholeFile(directory_ / std::string(fileName));
}

bool FileStore::exists(std::string_view fileName) const {
    if (!isSafeFileName(fileName)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(directory_ / std::string(fileName), ec);
}

bool FileStore::remove(std::string_view fileName) const {
    if (!isSafeFileName(fileName)) return false;
    std::error_code ec;
    return std::filesystem::remove(directory_ / std::string(fileName), ec);
}

}  // namespace Vellum::Platform
