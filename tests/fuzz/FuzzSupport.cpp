#include "FuzzSupport.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace Vellum::Fuzz {

namespace {

struct Scratch {
    std::filesystem::path path;
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vellum-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory from " + pattern);
        path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

const std::filesystem::path& scratchDirectory() {
    static Scratch scratch;
    return scratch.path;
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Platform::Engine& engine() {
    // Made after the scratch directory, so it goes first at exit.
    const auto& scratch = scratchDirectory();
    static std::unique_ptr<Platform::Engine> made = [&scratch] {
        Platform::EngineOptions options;
        options.dataDirectory = scratch / "data";
        options.openLogFile = false;
        return std::make_unique<Platform::Engine>(std::move(options));
    }();
    return *made;
}

}  // namespace Vellum::Fuzz

// Every log line would go to stderr and drown libFuzzer's own report (and slow each run).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Vellum::Platform::Log::setStderrEnabled(false);
    return 0;
}
