/*
 * Choosing the address of the services is tested first through the resolver alone and then through
 * a whole application start. The resolver weighs the flag, whether it was given, and services.json
 * in the data directory. A refusal yields no value and fills the error text, which the application
 * prints before it exits with 1.
 */
#include "App/Application.hpp"
#include "App/ServicesSetting.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace Vellum::Testing {
namespace {

TEST(ServicesSetting, TheFlagWinsOverTheDataDirectorySettingAndOnlyHttpAddressesPass) {
    TempDirectory dir;
    std::string error;
    EXPECT_EQ(App::resolveServicesUrl("", false, dir.path(), error), std::string());  // the embedded backend

    std::ofstream(dir.path() / "services.json") << R"({"url": "https://games.example.com/vellum"})";
    EXPECT_EQ(App::resolveServicesUrl("", false, dir.path(), error), "https://games.example.com/vellum");
    EXPECT_EQ(App::resolveServicesUrl("http://127.0.0.1:8765", true, dir.path(), error), "http://127.0.0.1:8765");
    EXPECT_EQ(App::resolveServicesUrl("", true, dir.path(), error), std::string());  // --services "" : embedded

    struct Case {
        const char* flag;
        bool flagGiven;
        const char* file;
        const char* says;
    };
    // The first case runs while services.json still holds the good address from above, so a bad
    // flag is refused rather than replaced by the file's setting.
    const Case refused[] = {
        {"ftp://example.com", true, nullptr, "is not an http:// or https:// address"},
        {"", false, R"({"url": "file:///etc/passwd"})", "is not an http:// or https:// address"},
        {"", false, R"({"url": 8765})", "is not a JSON object with a text \"url\""},
        {"", false, "not json", "is not a JSON object"},
    };
    for (const auto& c : refused) {
        if (c.file) std::ofstream(dir.path() / "services.json", std::ios::trunc) << c.file;
        // Clearing the text keeps one case's message from satisfying the next.
        error.clear();
        EXPECT_FALSE(App::resolveServicesUrl(c.flag, c.flagGiven, dir.path(), error)) << c.flag << c.file;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ServicesSetting, ABadAddressStopsTheGameWithAClearErrorBeforeItStarts) {
    TempDirectory dir;
    const std::string dataDir = dir.path().string();
    std::vector<std::string> words = {"vellum", "--headless", "--frames", "5", "--data-dir", dataDir,
                                      "--services", "gopher://example.com"};
    // These pointers lead into the strings of words, which must stay unchanged while argv is in
    // use.
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    testing::internal::CaptureStderr();
    const int status = App::runApplication(static_cast<int>(argv.size()), argv.data());
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(printed.find("Vellum cannot use the hosted services: the services address \"gopher://example.com\""),
              std::string::npos)
        << printed;
    // No database in the data directory shows that the start ended before the embedded backend
    // created its storage.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "services.db"));
}

}  // namespace
}  // namespace Vellum::Testing
