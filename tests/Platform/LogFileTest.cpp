/*
 * Writes through the real Log into a temporary directory and checks the files left on disk: their
 * sizes, permission bits and contents. Log is used through static calls, so its open file and its
 * stderr switch outlast a test and are put back in TearDown.
 */
#include "Platform/Log.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace Vellum::Testing {
namespace {

using Platform::Log;

unsigned modeOf(const std::filesystem::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setStderrEnabled(false); }
    void TearDown() override {
        Log::closeFile();
        Log::setStderrEnabled(true);
    }
    TempDirectory dir;
};

TEST_F(LogFileTest, AFullLogMovesAsideAndStartsAnew) {
    const auto file = dir.path() / "vellum.log";
    ASSERT_TRUE(Log::openFile(file));
    const std::string line(1000, 'x');
    // Counts message bytes alone, so the limit is crossed whatever Log adds to a line.
    for (std::uintmax_t written = 0; written < Log::kMaxFileBytes + 4096; written += line.size()) Log::info(line);
    Log::closeFile();
    const auto older = dir.path() / "vellum.log.1";
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_LE(std::filesystem::file_size(older), Log::kMaxFileBytes + 2048);
    EXPECT_LT(std::filesystem::file_size(file), Log::kMaxFileBytes / 2);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(older), 0600u);
}

TEST_F(LogFileTest, ASymlinkInThePlaceOfTheLogIsRefused) {
    const auto target = dir.path() / "someone-elses-file";
    { std::ofstream(target) << "keep me"; }
    ::chmod(target.c_str(), 0644);
    const auto file = dir.path() / "vellum.log";
    std::filesystem::create_symlink(target, file);
    EXPECT_FALSE(Log::openFile(file));
    Log::info("not for that file");
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keep me");
    // The mode is checked as well, since an open that followed the link could have tightened it to
    // 0600 without writing a byte.
    EXPECT_EQ(modeOf(target), 0644u);
}

}  // namespace
}  // namespace Vellum::Testing
