/*
 * Checks how asset paths and resource names turn into files, using temporary directories as roots.
 * Tests write small files into a root, ask the loader for them and compare the text or the error.
 * Lookups by path, by resource name and asynchronously are covered, including names outside ASCII.
 * A third directory that is not a root holds a file that must stay out of reach.
 */
#include "Platform/Assets.hpp"
#include "Support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace Vellum::Platform {
namespace {

namespace fs = std::filesystem;

void put(const fs::path& root, const std::string& relative, const std::string& content) {
    // The bytes are passed on as char8_t so that the path is built from UTF-8. Built from a plain
    // string it would use the platform's own encoding, which could change the Chinese names.
    fs::path file = root / fs::path(std::u8string(reinterpret_cast<const char8_t*>(relative.data()), relative.size()));
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// Two asset roots: "generated" is searched before "source".
class AssetsTest : public Testing::EngineFixture {
protected:
    Platform::EngineOptions options() override {
        auto o = EngineFixture::options();
        o.assetRoots = {generated.path(), source.path()};
        return o;
    }
    AssetLoader& assets() { return engine->assets(); }

    Testing::TempDirectory generated;
    Testing::TempDirectory source;
    Testing::TempDirectory outside;
};

TEST_F(AssetsTest, AssetPathsMapUnderTheRootsSearchedInOrder) {
    put(source.path(), "Resources_moved/禮物/gift_database.json", "gifts");
    put(source.path(), "shared.txt", "from source");
    put(generated.path(), "shared.txt", "from generated");

    struct Case {
        const char* path;
        std::optional<std::string> text;
    };
    // The Assets/ prefix is optional, a file present in both roots comes from the first, and a
    // directory counts as a failure just like a missing file.
    for (const Case& c : {Case{"Assets/Resources_moved/禮物/gift_database.json", "gifts"},
                          Case{"Resources_moved/禮物/gift_database.json", "gifts"},
                          Case{"Assets/shared.txt", "from generated"},
                          Case{"Assets/missing.txt", std::nullopt},
                          Case{"Assets/Resources_moved", std::nullopt}}) {
        SCOPED_TRACE(c.path);
        auto result = assets().readText(c.path);
        EXPECT_EQ(result.success, c.text.has_value());
        if (c.text) {
            EXPECT_EQ(result.text, *c.text);
        } else {
            // The error must name the path as the caller wrote it, not the place where it was
            // searched.
            EXPECT_NE(result.error.find(c.path), std::string::npos) << result.error;
        }
    }
}

TEST_F(AssetsTest, PathsThatClimbOutOfARootAreRefused) {
    put(outside.path(), "secret.txt", "do not read");
    put(source.path(), "Resources/secret.json", "inside");
    // Goes one step up from a root and down into the outside directory by its name, so it would
    // reach the file when the temporary directories have a common parent.
    const std::string climb = "../" + outside.path().filename().string() + "/secret.txt";
    // Covers the climb with and without the prefix, a climb that first enters a subdirectory and
    // so needs two steps up, an absolute path, and a prefix with nothing after it.
    const std::vector<std::string> paths = {"Assets/" + climb, climb,
                                            "Assets/a/../../" + outside.path().filename().string() + "/secret.txt",
                                            (outside.path() / "secret.txt").string(), "Assets/"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(assets().readText(path).success);
    }
    // This file does exist inside the root, so the refusal is due to the step upwards. The same
    // file loads by its plain name on the next line.
    EXPECT_FALSE(assets().loadTextResource("../Resources/secret").success);
    EXPECT_TRUE(assets().loadTextResource("secret").success);
}

TEST_F(AssetsTest, BuiltInResourcesAreNamedWithoutExtension) {
    put(source.path(), "Resources/csv/觸發任務.csv", "id,task");
    put(source.path(), "Resources/csv/both.csv", "csv");
    put(source.path(), "Resources/csv/both.json", "json");
    put(source.path(), "Resources/notes.txt", "txt");

    auto csv = assets().loadTextResource("csv/觸發任務");
    EXPECT_TRUE(csv.success);
    EXPECT_EQ(csv.text, "id,task");
    EXPECT_EQ(assets().loadTextResource("csv/both").text, "json") << ".json is tried first";
    EXPECT_EQ(assets().loadTextResource("notes").text, "txt");
    // No such file was written, so the load has to fail and name the resource that was asked for.
    auto missing = assets().loadTextResource("csv/貓咪升階積分");
    EXPECT_FALSE(missing.success);
    EXPECT_NE(missing.error.find("csv/貓咪升階積分"), std::string::npos);
    EXPECT_FALSE(assets().loadTextResource("csv/觸發任務.csv").success) << "the name carries no extension";
}

class ProbeUpdate : public Component {
public:
    // Keeps a pointer to the caller's list, so component updates and load callbacks are written
    // into one sequence whose order can be compared.
    explicit ProbeUpdate(std::vector<std::string>& trace) : trace_(&trace) {}

protected:
    void Update() override { trace_->push_back("Update"); }

private:
    std::vector<std::string>* trace_;
};

TEST_F(AssetsTest, AsyncLoadsReportAtTheStartOfTheNextFrame) {
    put(source.path(), "cats.json", "[]");
    std::vector<std::string> trace;
    engine->createObject("Probe").addComponent<ProbeUpdate>(trace);
    frames(1);
    // Drops what the first frame recorded, so the list starts empty just before the loads are
    // requested.
    trace.clear();

    assets().loadTextAsync("Assets/cats.json", [&](TextAssetResult r) {
        trace.push_back(r.success ? "loaded " + r.text : "failed");
    });
    assets().loadTextAsync("Assets/dogs.json", [&](TextAssetResult r) {
        trace.push_back(r.success ? "loaded" : "failed: " + r.error);
    });
    EXPECT_TRUE(trace.empty()) << "never during the call";
    frames(1);
    // Both results arrive in the order of the requests and before Update of the same frame, so a
    // component can already use them there. A missing file is reported through the callback too,
    // not during the call.
    EXPECT_EQ(trace, (std::vector<std::string>{"loaded []", "failed: asset not found: Assets/dogs.json", "Update"}));
}

}  // namespace
}  // namespace Vellum::Platform
