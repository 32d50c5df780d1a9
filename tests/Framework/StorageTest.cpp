/*
 * Covers what the game stores and loads: typed preferences, JSON saves, data tables by ID and
 * configuration assets. Much of it concerns bad input, where the caller gets an empty, missing or
 * default value and the log gets an error. The saves are real files in the fixture's data folder,
 * which the tests also read, damage and list directly. Two further fixtures override the engine
 * options, because the asset roots must be chosen before the engine starts.
 */
#include "Framework/Config.hpp"
#include "Framework/DataSet.hpp"
#include "Framework/Localization.hpp"
#include "Framework/PlayerPrefsUtility.hpp"
#include "Framework/SaveSystem.hpp"
#include "Platform/Preferences.hpp"
#include "Support/EngineFixture.hpp"

#include <filesystem>
#include <fstream>
#include <map>

using namespace Vellum;

namespace {

class StorageTest : public Testing::EngineFixture {};

TEST_F(StorageTest, IntArrayStoredFormMatchesTheBase64OfKindByteAndLittleEndianInts) {
    // Nine bytes give twelve Base64 characters without padding: 01 01 00 is AQEA, 00 00 02 is AAAC
    // and 00 00 00 is AAAA.
    PlayerPrefsUtility::SetIntArray("packedGifts", {1, 2});
    // 01 | 01 00 00 00 | 02 00 00 00
    EXPECT_EQ(engine->preferences().GetString("packedGifts"), "AQEAAAACAAAA");
    EXPECT_EQ(PlayerPrefsUtility::GetIntArray("packedGifts"), (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(PlayerPrefsUtility::GetIntArray("absent").empty());

    // Values that need more than the low byte: -1 is stored as FF FF FF FF and 100000 as A0 86 01
    // 00.
    PlayerPrefsUtility::SetIntArray("negative", {-1, 100000});
    EXPECT_EQ(PlayerPrefsUtility::GetIntArray("negative"), (std::vector<std::int32_t>{-1, 100000}));

    engine->preferences().SetString("damaged", "not base64!");
    // Damaged data reads as empty, just as an absent key does, but it also logs an error that
    // names the key.
    EXPECT_TRUE(PlayerPrefsUtility::GetIntArray("damaged").empty());
    EXPECT_TRUE(log->containsError("damaged"));
}

TEST_F(StorageTest, BooleansAreOneOrZeroAndOnlyOneReadsTrue) {
    PlayerPrefsUtility::SetBool("isAcceptedToS", true);
    EXPECT_EQ(engine->preferences().GetInt("isAcceptedToS"), 1);
    EXPECT_TRUE(PlayerPrefsUtility::GetBool("isAcceptedToS"));
    // The reading compares with 1 and does not test for non-zero, so a stored 2 is false.
    engine->preferences().SetInt("isAcceptedToS", 2);
    EXPECT_FALSE(PlayerPrefsUtility::GetBool("isAcceptedToS"));
    EXPECT_FALSE(PlayerPrefsUtility::GetBool("missing"));
}

TEST(Base64Test, RoundTripsEveryPaddingLength) {
    // Lengths 0 to 4 cover no padding, two signs and one sign. The last string is given its length
    // because it starts with a zero byte, at which the constructor would otherwise stop.
    for (std::string bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                              std::string("\0\xff\x10\x80", 4)}) {
        std::string decoded;
        ASSERT_TRUE(Base64::Decode(Base64::Encode(bytes), decoded));
        EXPECT_EQ(decoded, bytes);
    }
    std::string out;
    // Refused because the length is not a multiple of four; the next input has the right length
    // but padding in the middle.
    EXPECT_FALSE(Base64::Decode("abc", out));
    EXPECT_FALSE(Base64::Decode("a=bc", out));
}

// The macro uses the field names as JSON keys and throws when one is missing on reading, so
// renaming a field makes older saves unreadable.
struct Progress {
    int day = 0;
    std::vector<int> steps;
    friend bool operator==(const Progress&, const Progress&) = default;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Progress, day, steps)
};

TEST_F(StorageTest, SaveByJsonRoundTripsAndReplacesAtomically) {
    EXPECT_FALSE(SaveSystem::LoadFormJson<std::vector<Progress>>("PlayerDailyPrgressData").has_value());
    std::vector<Progress> saved{{3, {1, 2}}, {4, {}}};
    SaveSystem::SaveByJson("PlayerDailyPrgressData", saved);
    EXPECT_EQ(SaveSystem::LoadFormJson<std::vector<Progress>>("PlayerDailyPrgressData"), saved);

    auto file = dataDir->path() / "PlayerDailyPrgressData";
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The exact text is compared: the name given is the file name with no extension added, and the
    // JSON has no spaces.
    EXPECT_EQ(text, R"([{"day":3,"steps":[1,2]},{"day":4,"steps":[]}])");

    // A crash mid-write leaves only a stray temporary file; the save itself is intact.
    std::ofstream(dataDir->path() / "PlayerDailyPrgressData.tmp") << "[{\"day\":";
    // The half-written temporary file is ignored on loading, and the save that follows must
    // succeed with it still lying there.
    EXPECT_EQ(SaveSystem::LoadFormJson<std::vector<Progress>>("PlayerDailyPrgressData"), saved);
    SaveSystem::SaveByJson("PlayerDailyPrgressData", std::vector<Progress>{{5, {9}}});
    EXPECT_EQ(SaveSystem::LoadFormJson<std::vector<Progress>>("PlayerDailyPrgressData")->front().day, 5);
    // Checked after the second save, so the file that replaced the first one is private to its
    // owner as well.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(StorageTest, SaveByJsonOfTextThatIsNotUtf8LogsAndKeepsThePreviousFile) {
    const std::map<std::string, std::string> good{{"name", "小貓"}};
    ASSERT_TRUE(SaveSystem::SaveByJson("Names", good));
    // Both characters take three bytes in UTF-8, so four bytes keep the first and one stray byte
    // of the second, which the JSON library refuses to write.
    const std::map<std::string, std::string> cut{{"name", std::string("小貓").substr(0, 4)}};  // cut inside a character
    // Starts as true so that the check below can pass only if the save itself returned false.
    bool written = true;
    EXPECT_NO_THROW(written = SaveSystem::SaveByJson("Names", cut));
    EXPECT_FALSE(written);
    EXPECT_TRUE(log->containsError("Could not save Names"));
    EXPECT_EQ((SaveSystem::LoadFormJson<std::map<std::string, std::string>>("Names")), good);
}

// A whole-file save that does not parse (not JSON, or not the record) is kept aside with its
// bytes, so the save the game makes next does not overwrite that day's progress.
TEST_F(StorageTest, ADamagedSaveGivesNoneWithAnErrorAndIsKeptAsideFromTheNextSave) {
    // Maps the name of each file set aside to its bytes, so comparing two results detects a copy
    // that was added, removed or altered.
    const auto asideFiles = [&] {
        std::map<std::string, std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir->path())) {
            const auto name = entry.path().filename().string();
            // rfind with position 0 looks at the start alone, which makes this a test for the
            // prefix.
            if (name.rfind("PlayerDailyPrgressData.damaged-", 0) != 0) continue;
            std::ifstream in(entry.path());
            found[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return found;
    };
    // The first text is not JSON; the second is valid JSON, but an object where a list is
    // expected.
    for (const char* damaged : {"{broken", R"({"not":"a list"})"}) {
        SCOPED_TRACE(damaged);
        // Clears the copy made in the previous pass, so the count of one below belongs to this
        // pass.
        for (const auto& [name, bytes] : asideFiles()) std::filesystem::remove(dataDir->path() / name);
        // Written past SaveSystem on purpose. The temporary stream closes at the end of the
        // statement, so the bytes are in the file before the load.
        std::ofstream(dataDir->path() / "PlayerDailyPrgressData", std::ios::trunc) << damaged;
        EXPECT_FALSE(SaveSystem::LoadFormJson<std::vector<int>>("PlayerDailyPrgressData").has_value());
        EXPECT_TRUE(log->containsError("PlayerDailyPrgressData"));
        const auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside.begin()->second, damaged);
        // The damaged file is moved, not copied: its old name is free for the next save.
        EXPECT_FALSE(std::filesystem::exists(dataDir->path() / "PlayerDailyPrgressData"));
        ASSERT_TRUE(SaveSystem::SaveByJson("PlayerDailyPrgressData", std::vector<int>{1, 2}));
        EXPECT_EQ(asideFiles(), aside) << "the next save leaves the damaged copy alone";
    }
    // A name that would leave the data folder is refused.
    EXPECT_FALSE(SaveSystem::SaveText("../escape", "x"));
}

TEST_F(StorageTest, DataSetLoadsRowsByIdAndRefusesDuplicates) {
    ASSERT_TRUE(LocalizationDataSet::LoadFromText(
        R"({"data":[{"ID":2,"TWN":"水晶","CHS":"水晶","EN":"Gems","JP":"ジェム"},{"ID":1,"TWN":"喵餅乾"}]})"));
    EXPECT_TRUE(log->contains("Load LocalizationDataSet"));
    // The IDs come back in ascending order although the table lists 2 before 1; the rows
    // themselves keep their stored order.
    EXPECT_EQ(LocalizationDataSet::GetAllID(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(LocalizationDataSet::Instance->Data().front().ID, 2) << "stored order kept";
    const LocalizationData* row = nullptr;
    ASSERT_TRUE(LocalizationDataSet::TryGetData(2, row));
    EXPECT_EQ(row->EN, "Gems");
    EXPECT_FALSE(LocalizationDataSet::TryGetData(99, row));
    // A miss sets the pointer to null, so the row found just before cannot be mistaken for the
    // answer.
    EXPECT_EQ(row, nullptr);
    EXPECT_TRUE(LocalizationDataSet::TryGetFirst([](const LocalizationData& d) { return d.TWN == "喵餅乾"; }, row));
    EXPECT_EQ(row->ID, 1);

    // A repeated ID fails the whole load, while an ID out of range, in the next test, costs only
    // its own row.
    EXPECT_FALSE(LocalizationDataSet::LoadFromText(R"({"data":[{"ID":1},{"ID":1}]})"));
    EXPECT_TRUE(log->containsError("Failed to load LocalizationDataSet"));
}

TEST_F(StorageTest, DataSetRowsWhoseIdDoesNotFit32BitsAreSkippedWithAnError) {
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, clashing with the first row.
    // -2147483649 is one below the smallest value, and 2147483647 is the largest that still fits.
    ASSERT_TRUE(LocalizationDataSet::LoadFromText(
        R"({"data":[{"ID":1,"TWN":"一"},{"ID":4294967297,"TWN":"wraps to 1"},{"ID":-2147483649,"TWN":"too low"},)"
        R"({"ID":2147483647,"TWN":"largest"}]})"));
    EXPECT_EQ(LocalizationDataSet::GetAllID(), (std::vector<std::int32_t>{1, 2147483647}));
    const LocalizationData* row = nullptr;
    ASSERT_TRUE(LocalizationDataSet::TryGetData(1, row));
    EXPECT_EQ(row->TWN, "一");
    EXPECT_TRUE(log->containsError("Data table LocalizationDataSet: skipped a row whose ID 4294967297"));
    EXPECT_TRUE(log->containsError("skipped a row whose ID -2147483649"));
}

TEST_F(StorageTest, DataSetLoadsAsynchronouslyFromTheAssets) {
    LocalizationDataSet::Reset();
    auto handle = engine->createObject("Loader").addComponent<Platform::Component>().StartRoutine(
        LocalizationDataSet::LoadAsync(LocalizeConfig::TablePath));
    // Starting the routine does not finish the load; the table appears while the engine is
    // stepped.
    EXPECT_FALSE(LocalizationDataSet::IsLoaded());
    ASSERT_TRUE(stepUntil([&] { return handle.isDone(); }, 10));
    EXPECT_TRUE(LocalizationDataSet::IsLoaded());
    EXPECT_FALSE(LocalizationDataSet::GetAllID().empty());
}

class MissingAssetsTest : public Testing::EngineFixture {
protected:
    Platform::EngineOptions options() override {
        auto o = EngineFixture::options();
        // The folder is not created, so no configuration asset can be found.
        o.assetRoots = {dataDir->path() / "no-assets"};
        return o;
    }
};

TEST_F(MissingAssetsTest, ConfigNotFoundIsLoggedOnEveryAccess) {
    EXPECT_EQ(Config<LocalizeConfig>::Instance(), nullptr);
    EXPECT_EQ(Config<LocalizeConfig>::Instance(), nullptr);
    // A failed lookup is not remembered: both accesses search again and log again.
    EXPECT_EQ(log->count("Config not found: Config/LocalizeConfig"), 2u);
    // This getter still returns a path when no asset is there, whereas Instance returns null.
    EXPECT_EQ(Config<ProjectConfig>::GetSavePath(), "T");
}

class DamagedConfigTest : public Testing::EngineFixture {
protected:
    Platform::EngineOptions options() override {
        auto o = EngineFixture::options();
        const auto root = dataDir->path() / "assets";
        std::filesystem::create_directories(root / "Resources" / "Config");
        // The JSON breaks off after the colon. The file has to sit under Resources/Config with a
        // .json ending, as the configuration is looked up by the path Config/DataSetConfig.
        std::ofstream(root / "Resources" / "Config" / "DataSetConfig.json") << "{\"DataSetSavePath\": ";
        o.assetRoots = {root};
        return o;
    }
};

TEST_F(DamagedConfigTest, ADamagedConfigurationAssetFallsBackToDefaultsWithAnErrorNamingIt) {
    auto* config = Config<DataSetConfig>::Instance();
    // A damaged asset gives an object holding defaults; a missing one gives null, as the test with
    // no assets shows.
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->DataSetSavePath, "Data");
    EXPECT_TRUE(log->containsError("Config Config/DataSetConfig is damaged"));
}

TEST_F(StorageTest, ConfigLoadsFromTheBuiltInResources) {
    auto* config = Config<LocalizeConfig>::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->PlayerPrefKey, "Localization");
    EXPECT_EQ(config->DefaultLanguage, Language::zhTW);
    // The same pointer comes back on a second access, so a loaded configuration is kept and not
    // read anew.
    EXPECT_EQ(Config<LocalizeConfig>::Instance(), config);
}

}  // namespace
