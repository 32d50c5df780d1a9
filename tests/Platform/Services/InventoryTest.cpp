#include "ServicesFixture.hpp"

#include "Platform/Services/EconomyInventory.hpp"

#include <vector>

namespace Vellum::Platform::Testing {
namespace {

class InventoryTest : public OnBothBackends<> {
protected:
    ServiceTask<InventoryItem> add(const std::string& definition, const std::string& id, TextMap data = {}) {
        auto task = hub->inventory().addItem(definition, id, data);
        run(task);
        return task;
    }

    // Every item of the definitions, page by page.
    std::vector<InventoryItem> all(std::vector<std::string> definitions, int pageSize, int* pages = nullptr) {
        auto task = hub->inventory().getItems({std::move(definitions), pageSize});
        std::vector<InventoryItem> items;
        int count = 0;
        for (;;) {
            run(task);
            EXPECT_TRUE(task.succeeded()) << task.errorMessage();
            if (!task.succeeded()) break;
            ++count;
            const auto& page = task.result();
            items.insert(items.end(), page.items.begin(), page.items.end());
            if (!page.hasNext) break;
            task = hub->inventory().getNextPage(page, pageSize);
        }
        if (pages) *pages = count;
        return items;
    }

    static std::vector<std::string> ids(const std::vector<InventoryItem>& items) {
        std::vector<std::string> out;
        for (const auto& item : items) out.push_back(item.playerItemId);
        return out;
    }
};

TEST_P(InventoryTest, PagingVisitsEveryItemOnceInTheOrderAdded) {
    start();
    std::vector<std::string> cats;
    for (int id = 1; id <= 7; ++id) {
        ASSERT_TRUE(add(kCatDefinitionId, std::to_string(id * 10), {{"level", std::to_string(id)}}).succeeded());
        cats.push_back(std::to_string(id * 10));
        if (id % 2 == 0) add(kGiftDefinitionId, "10" + std::to_string(id), {{"count", "1"}});
    }
    int pages = 0;
    const auto items = all({kCatDefinitionId}, 3, &pages);
    EXPECT_EQ(ids(items), cats);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(items[2].instanceData.at("level"), "3");
    EXPECT_EQ(items[2].definitionId, kCatDefinitionId);

    // An exact multiple of the page size ends without an empty extra page.
    const auto gifts = all({kGiftDefinitionId}, 3, &pages);
    EXPECT_EQ(ids(gifts), (std::vector<std::string>{"102", "104", "106"}));
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(all({}, 100).size(), 10u);

    // Updating keeps an item's place.
    auto update = hub->inventory().updateInstanceData("10", {{"level", "9"}});
    run(update);
    ASSERT_TRUE(update.succeeded()) << update.errorMessage();
    EXPECT_EQ(update.result().definitionId, kCatDefinitionId);
    const auto again = all({kCatDefinitionId}, 2);
    EXPECT_EQ(ids(again), cats);
    EXPECT_EQ(again.front().instanceData, (TextMap{{"level", "9"}}));
}

TEST_P(InventoryTest, DuplicateAndMissingIdsAreErrorsThatChangeNothing) {
    start();
    ASSERT_TRUE(add(kGiftDefinitionId, "100", {{"count", "2"}}).succeeded());

    auto duplicate = add(kGiftDefinitionId, "100", {{"count", "9"}});
    EXPECT_EQ(duplicate.errorCode(), ServiceErrorCode::AlreadyExists);
    auto update = hub->inventory().updateInstanceData("200", {{"count", "1"}});
    auto remove = hub->inventory().deleteItem("200");
    run(remove);
    EXPECT_EQ(update.errorCode(), ServiceErrorCode::NotFound);
    EXPECT_EQ(remove.errorCode(), ServiceErrorCode::NotFound);

    const std::pair<std::string, std::string> malformed[] = {
        {kGiftDefinitionId, ""}, {kGiftDefinitionId, "1 OR 1=1"}, {kGiftDefinitionId, std::string(65, '7')},
        {"AVAILABLEDOG", "5"}};
    for (const auto& [definition, id] : malformed) {
        EXPECT_EQ(add(definition, id).errorCode(), ServiceErrorCode::InvalidArgument) << definition << "/" << id;
    }

    const auto items = all({}, 20);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].instanceData, (TextMap{{"count", "2"}}));

    auto deleted = hub->inventory().deleteItem("100");
    run(deleted);
    EXPECT_TRUE(deleted.succeeded());
    EXPECT_TRUE(all({}, 20).empty());
    EXPECT_TRUE(add(kGiftDefinitionId, "100", {{"count", "1"}}).succeeded());  // gone, so it may come back
}

TEST_P(InventoryTest, InstanceDataKeepsAnyTextExactly) {
    start();
    const TextMap data{{"name", "小滴"}, {"quote", "it's \"fine\"; DROP TABLE inventory;--"}, {"", "empty key"}};
    ASSERT_TRUE(add(kCatDefinitionId, "30", data).succeeded());
    EXPECT_EQ(all({kCatDefinitionId}, 5).at(0).instanceData, data);
    EXPECT_EQ(add(kCatDefinitionId, "31", {{"big", std::string(17 * 1024, 'x')}}).errorCode(),
              ServiceErrorCode::LimitExceeded);
}

INSTANTIATE_TEST_SUITE_P(Backends, InventoryTest, bothBackends(), backendName);

}  // namespace
}  // namespace Vellum::Platform::Testing
