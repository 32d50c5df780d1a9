#pragma once

#include <filesystem>

namespace Vellum::Testing {

std::filesystem::path sourceDir();
std::filesystem::path assetDir();
std::filesystem::path generatedAssetDir();

// A fresh, empty directory under the system temp folder, removed when the object goes.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace Vellum::Testing
