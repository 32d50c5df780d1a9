/*
 * Supplies the asset and source folders fixed by compile-time macros, and scratch directories for
 * tests. A directory's name joins the process id, a per-process counter and a random number,
 * keeping parallel runs and objects apart.
 */
#include "Support/TestPaths.hpp"

#include <atomic>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Vellum::Testing {

std::filesystem::path sourceDir() { return VELLUM_TEST_SOURCE_DIR; }
std::filesystem::path assetDir() { return VELLUM_TEST_ASSET_DIR; }
std::filesystem::path generatedAssetDir() { return VELLUM_TEST_GENERATED_ASSET_DIR; }

TempDirectory::TempDirectory() {
    static std::atomic<int> counter{0};
    std::random_device device;
    auto name = "vellum-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                std::to_string(device());
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(path_);
}

TempDirectory::~TempDirectory() {
    // With an error code, a failed removal is dropped instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace Vellum::Testing
