/*
 * Checks what the key-value store gives back and what it refuses, on both backends. One case
 * saves, partly overwrites and reloads values; the other sends saves with one fault each and then
 * lists the keys to show that nothing was stored.
 */
#include "ServicesFixture.hpp"

#include "Platform/Services/CloudSave.hpp"

#include <nlohmann/json.hpp>

namespace Vellum::Platform::Testing {
namespace {

using CloudSaveTest = OnBothBackends<>;

TEST_P(CloudSaveTest, TextsComeBackAsTheyAreAndMapsAsTheirJsonText) {
    start();
    const std::map<std::string, std::string> tutorial{{"progress", "Phase 2_3"}};
    auto save = hub->cloudSave().save({{"displayName", std::string("小喵")}, {"tutorial", tutorial},
                                       {"pfpID", std::string("5")}});
    run(save);
    ASSERT_TRUE(save.succeeded()) << save.errorMessage();
    // A save touches only the keys it names: pfpID becomes "12" while the other two keep their
    // values.
    run(hub->cloudSave().save({{"pfpID", std::string("12")}}));  // replaces

    auto keys = hub->cloudSave().listKeys();
    auto load = hub->cloudSave().load({"displayName", "tutorial", "pfpID", "playerNote"});
    run(load);
    // Keys come back sorted, not in the order they were passed to save.
    EXPECT_EQ(keys.result(), (std::vector<std::string>{"displayName", "pfpID", "tutorial"}));
    const auto& values = load.result();
    EXPECT_EQ(values.size(), 3u);  // an absent key is simply left out
    EXPECT_EQ(values.at("displayName"), "小喵");
    EXPECT_EQ(values.at("pfpID"), "12");
    // Comparing parsed JSON keeps the test independent of spacing in the stored text.
    EXPECT_EQ(nlohmann::json::parse(values.at("tutorial")), nlohmann::json(tutorial));
}

TEST_P(CloudSaveTest, OversizedOrMalformedSavesFailAsAWholeWithAClearError) {
    start();
    std::map<std::string, CloudValue> tooMany;
    // The bound is inclusive, so this makes 101 entries.
    for (int i = 0; i <= 100; ++i) tooMany["key" + std::to_string(i)] = std::string("v");
    // The first three cases put a valid "ok" entry beside the bad one, so a save applied in part
    // would leave "ok" in the key list. The big value is 65537 bytes, one over 64 KiB.
    const struct {
        std::map<std::string, CloudValue> values;
        ServiceErrorCode expected;
    } cases[] = {
        {{{"ok", std::string("fine")}, {"big", std::string(64 * 1024 + 1, 'x')}}, ServiceErrorCode::LimitExceeded},
        {{{"ok", std::string("fine")}, {"bad key", std::string("x")}}, ServiceErrorCode::InvalidArgument},
        {{{"ok", std::string("fine")}, {"", std::string("x")}}, ServiceErrorCode::InvalidArgument},
        {tooMany, ServiceErrorCode::LimitExceeded},
        {{}, ServiceErrorCode::InvalidArgument},
    };
    for (const auto& c : cases) {
        auto task = hub->cloudSave().save(c.values);
        run(task);
        EXPECT_EQ(task.errorCode(), c.expected) << task.errorMessage();
    }
    auto keys = hub->cloudSave().listKeys();
    run(keys);
    EXPECT_TRUE(keys.result().empty());  // nothing of a refused save was kept
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudSaveTest, bothBackends(), backendName);

}  // namespace
}  // namespace Vellum::Platform::Testing
