#include "Account/GameEconomy.hpp"

#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace Vellum {
namespace {

std::vector<std::string> sorted(std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

// vellum-server reads the economy from assets/Economy/economy.json (it cannot see the game's
// code); the file must name exactly the currencies and definitions the game uses.
TEST(GameEconomyTest, TheServersEconomyFileIsTheGamesEconomy) {
    std::ifstream file(Testing::assetDir() / "Economy" / "economy.json");
    ASSERT_TRUE(file.good());
    const auto document = nlohmann::json::parse(file);
    const auto economy = GameEconomy();
    EXPECT_EQ(sorted(document.at("currencyIds").get<std::vector<std::string>>()), sorted(economy.currencyIds));
    EXPECT_EQ(sorted(document.at("inventoryDefinitionIds").get<std::vector<std::string>>()),
              sorted(economy.inventoryDefinitionIds));
}

}  // namespace
}  // namespace Vellum
