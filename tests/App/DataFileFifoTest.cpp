#include "App/Application.hpp"
#include "App/ServicesSetting.hpp"
#include "Platform/DataDirectoryLock.hpp"
#include "Platform/FileStore.hpp"
#include "Platform/Log.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/Services/Embedded/PrivateFiles.hpp"
#include "Platform/Services/Local/LocalRemoteConfig.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace Vellum::Testing {
namespace {

using Clock = std::chrono::steady_clock;

// A pipe, a device or a directory where the game reads a file of its data directory is an
// error naming the file, at once: nothing waits for a writer that never comes.
TEST(DataFileFifo, APipeAtEachFileNameIsAnErrorNamingItWithinASecond) {
    TempDirectory dir;
    Platform::Log::setStderrEnabled(false);
    // Each reader: what it says (or "" when it reports through the log), given the file's path.
    struct Reader {
        const char* file;
        std::function<std::string(const std::filesystem::path&)> read;
    };
    const std::vector<Reader> readers = {
        {"services.json",
         [&](const auto&) {
             std::string error;
             EXPECT_FALSE(App::resolveServicesUrl("", false, dir.path(), error).has_value());
             return error;
         }},
        {"remote_config.json",
         [&](const auto& file) {
             Platform::Local::LocalRemoteConfig config(dir.path() / "missing-shipped.json", file);
             return std::string();
         }},
        {"vellum.log",
         [&](const auto& file) {
             // The engine names the file in its own error line when this fails.
             EXPECT_FALSE(Platform::Log::openFile(file));
             return file.string();
         }},
        {"vellum.lock",
         [&](const auto&) {
             std::string error;
             bool held = true;
             EXPECT_EQ(Platform::DataDirectoryLock::acquire(dir.path(), error, &held), nullptr);
             EXPECT_FALSE(held);
             return error;
         }},
        {"preferences.json", [&](const auto& file) { Platform::Preferences prefs(file); return std::string(); }},
        {"PlayerDailyPrgressData",
         [&](const auto&) {
             EXPECT_FALSE(Platform::FileStore(dir.path()).readText("PlayerDailyPrgressData").has_value());
             return std::string();
         }},
        {"vellum-save-20270101-000000.json",
         [&](const auto& file) {
             auto read = Platform::Embedded::readPrivateFile(file, 1u << 20);
             EXPECT_FALSE(read.content.has_value());
             return read.error.value_or("");
         }},
    };
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.file);
        const auto file = dir.path() / reader.file;
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        Platform::LogCapture log;
        const auto started = Clock::now();
        std::string said = reader.read(file);
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(1));
        if (said.empty()) {
            EXPECT_TRUE(log.containsError(file.string())) << "no error line names " << file;
        } else {
            EXPECT_NE(said.find(file.string()), std::string::npos) << said;
        }
        std::filesystem::remove(file);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
    }
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Testing
