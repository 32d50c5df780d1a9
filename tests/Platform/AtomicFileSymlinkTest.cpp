#include "Platform/AtomicFile.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace Vellum::Platform {
namespace {

namespace fs = std::filesystem;

// Someone who can write in the data directory plants a symlink where the next write's
// temporary will be: the write must not truncate or fill the link's target.
TEST(AtomicFileTest, ASymlinkPlantedAtTheTemporaryIsNeverWrittenThrough) {
    Vellum::Testing::TempDirectory dir;
    const fs::path victim = dir.path() / "victim";
    std::ofstream(victim) << "precious";
    fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    const fs::path file = dir.path() / "preferences.json";
    fs::path planted = file;
    planted += ".tmp" + std::to_string(::getpid());
    fs::create_symlink(victim, planted);

    std::string error;
    writeFileAtomically(file, "{\"cats\": 1}", error);
    std::ifstream in(victim);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "precious");
    EXPECT_EQ(fs::status(victim).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

}  // namespace
}  // namespace Vellum::Platform
