/*
 * Checks that saved JSON keeps its members in insertion order and that a failed save leaves the
 * earlier file alone.
 */
#include "Framework/SaveSystem.hpp"
#include "Platform/FileStore.hpp"
#include "Support/EngineFixture.hpp"

namespace Vellum::Testing {
namespace {

using OrderedSaveTest = EngineFixture;

TEST_F(OrderedSaveTest, MembersKeepTheirOrderAndTextThatIsNotUtf8WritesNothing) {
    // The ordered type matters: plain nlohmann::json sorts members by name and would write
    // isCompleted before progress.
    nlohmann::ordered_json record{{"id", 130}, {"progress", 5}, {"isCompleted", false}};
    ASSERT_TRUE(SaveSystem::SaveByJson("PlayerDailyPrgressData", nlohmann::ordered_json::array({record})));
    EXPECT_EQ(engine->files().readText("PlayerDailyPrgressData"), R"([{"id":130,"progress":5,"isCompleted":false}])");

    // The bytes ff and fe never occur in UTF-8, so the text cannot be serialized.
    nlohmann::ordered_json broken{{"Title", std::string("\xff\xfe")}};
    EXPECT_FALSE(SaveSystem::SaveByJson("PlayerDailyPrgressData", broken));
    EXPECT_TRUE(log->containsError("Could not save PlayerDailyPrgressData"));
    EXPECT_EQ(engine->files().readText("PlayerDailyPrgressData"), R"([{"id":130,"progress":5,"isCompleted":false}])");
}

}  // namespace
}  // namespace Vellum::Testing
