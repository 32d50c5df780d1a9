#pragma once

// What several benchmarks share: a scratch directory of their own and durations in seconds.

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace BenchSupport {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A fresh directory under the system's temporary one, removed with everything in it.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix = "vellum-bench-") {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace BenchSupport
