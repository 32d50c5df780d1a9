#include "ServicesFixture.hpp"

#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/EconomyInventory.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Platform/Services/ServiceFaults.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vellum::Platform::Testing {
namespace {

class OperationsTest : public OnBothBackends<> {
protected:
    ServiceTask<OperationResult> apply(const PlayerOperation& operation) {
        auto task = hub->operations().apply(operation);
        run(task);
        return task;
    }

    void give(const std::string& currency, std::int64_t amount) {
        auto task = hub->balances().incrementBalance(currency, amount);
        run(task);
        ASSERT_TRUE(task.succeeded()) << task.errorMessage();
    }

    std::map<std::string, std::int64_t> balances() {
        auto task = hub->balances().getBalances({5, 0});
        run(task);
        EXPECT_TRUE(task.succeeded()) << task.errorMessage();
        std::map<std::string, std::int64_t> out;
        if (task.succeeded()) {
            for (const auto& entry : task.result().balances) out[entry.currencyId] = entry.balance;
        }
        return out;
    }

    std::vector<InventoryItem> items() {
        auto task = hub->inventory().getItems({{}, 100});
        run(task);
        EXPECT_TRUE(task.succeeded()) << task.errorMessage();
        return task.succeeded() ? task.result().items : std::vector<InventoryItem>{};
    }

    std::map<std::string, std::string> cloud(std::set<std::string> keys) {
        auto task = hub->cloudSave().load(keys);
        run(task);
        EXPECT_TRUE(task.succeeded()) << task.errorMessage();
        return task.succeeded() ? task.result() : std::map<std::string, std::string>{};
    }
};

TEST_P(OperationsTest, AppliesEveryChangeAndAnswersWithWhatItLeft) {
    start();
    give("SUMMONTICKETS", 10);
    give("COOKIES", 50);
    std::vector<std::string> notified;
    auto subscription = hub->balances().onBalanceUpdated([&](const std::string& id) { notified.push_back(id); });

    // A ten-draw: the tickets, a new cat, a duplicate's fragments, and the draw's record.
    PlayerOperation draw("Summon: ten-draw");
    draw.decrement("SUMMONTICKETS", 10)
        .addItem(kCatDefinitionId, "7", {{"level", "1"}})
        .increment("GENERALFRAGMENTS", 15)
        .increment("COOKIES", 5)
        .decrement("COOKIES", 20)
        .writeCloud("summonGuarantee", std::string("3"))
        .writeCloud("lastDraw", std::map<std::string, std::string>{{"cat", "7"}});
    auto done = apply(draw);
    ASSERT_TRUE(done.succeeded()) << done.errorMessage();
    const auto& result = done.result();
    EXPECT_EQ(result.balanceOf("SUMMONTICKETS"), 0);
    EXPECT_EQ(result.balanceOf("GENERALFRAGMENTS"), 15);
    EXPECT_EQ(result.balanceOf("COOKIES"), 35);  // the changes of one currency add up, in order
    EXPECT_FALSE(result.balanceOf("GEMS").has_value());
    ASSERT_EQ(result.items.size(), 1u);
    EXPECT_EQ(result.items[0].playerItemId, "7");
    EXPECT_EQ(result.items[0].definitionId, kCatDefinitionId);
    EXPECT_EQ(result.items[0].version, 1);
    EXPECT_EQ(result.cloudVersions, (std::map<std::string, std::int64_t>{{"lastDraw", 1}, {"summonGuarantee", 1}}));
    // Once per currency changed, as the single calls would.
    EXPECT_EQ(notified, (std::vector<std::string>{"COOKIES", "GENERALFRAGMENTS", "SUMMONTICKETS"}));

    EXPECT_EQ(balances(), (std::map<std::string, std::int64_t>{
                              {"ADVENTURETICKETS", 0}, {"COOKIES", 35}, {"GEMS", 0}, {"GENERALFRAGMENTS", 15}, {"SUMMONTICKETS", 0}}));
    const auto held = items();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].instanceData, (TextMap{{"level", "1"}}));
    EXPECT_EQ(held[0].version, 1);
    EXPECT_EQ(cloud({"summonGuarantee", "lastDraw"}),
              (std::map<std::string, std::string>{{"lastDraw", R"({"cat":"7"})"}, {"summonGuarantee", "3"}}));

    // Updates and deletes answer with the versions they leave.
    PlayerOperation upgrade("Collection: star upgrade");
    upgrade.updateItem("7", {{"level", "2"}}, 1).writeCloud("summonGuarantee", std::string("4"), 1);
    auto upgraded = apply(upgrade);
    ASSERT_TRUE(upgraded.succeeded()) << upgraded.errorMessage();
    ASSERT_EQ(upgraded.result().items.size(), 1u);
    EXPECT_EQ(upgraded.result().items[0].version, 2);
    EXPECT_EQ(upgraded.result().items[0].definitionId, kCatDefinitionId);
    EXPECT_EQ(upgraded.result().cloudVersions.at("summonGuarantee"), 2);
    EXPECT_TRUE(upgraded.result().balances.empty());

    auto removed = apply(PlayerOperation().deleteItem("7", 2));
    ASSERT_TRUE(removed.succeeded()) << removed.errorMessage();
    EXPECT_EQ(removed.result().deletedItemIds, (std::vector<std::string>{"7"}));
    EXPECT_TRUE(items().empty());
}

// Each refused change sits among others that would succeed; the whole operation changes nothing.
TEST_P(OperationsTest, ARefusalAnywhereChangesNothingAndSaysWhatRefused) {
    start();
    give("COOKIES", 100);
    give("GEMS", 5);
    {
        auto made = apply(PlayerOperation()
                              .addItem(kGiftDefinitionId, "100", {{"count", "1"}})
                              .writeCloud("tutorial", std::string("2")));
        ASSERT_TRUE(made.succeeded()) << made.errorMessage();
    }
    const auto balancesBefore = balances();
    const auto itemsBefore = items();
    const auto cloudBefore = cloud({"tutorial", "claimed"});
    std::vector<std::string> notified;
    auto subscription = hub->balances().onBalanceUpdated([&](const std::string& id) { notified.push_back(id); });

    struct Case {
        const char* what;
        PlayerOperation operation;
        ServiceErrorCode code;
        const char* subject;
    };
    const auto grant = [](PlayerOperation operation) {
        return operation.increment("COOKIES", 10).addItem(kCatDefinitionId, "30", {}).writeCloud("claimed", std::string("1"));
    };
    const std::vector<Case> cases = {
        {"a decrement below zero among three changes",
         PlayerOperation().increment("COOKIES", 10).decrement("GEMS", 6).writeCloud("claimed", std::string("1")),
         ServiceErrorCode::InsufficientBalance, "GEMS"},
        {"a decrement after the grants", grant(PlayerOperation()).decrement("COOKIES", 500),
         ServiceErrorCode::InsufficientBalance, "COOKIES"},
        {"a stale item version", grant(PlayerOperation()).updateItem("100", {{"count", "2"}}, 7),
         ServiceErrorCode::Conflict, "100"},
        {"a stale cloud version", grant(PlayerOperation()).writeCloud("tutorial", std::string("3"), 4),
         ServiceErrorCode::Conflict, "tutorial"},
        {"a cloud key that must be new", grant(PlayerOperation()).writeCloud("tutorial", std::string("3"), 0),
         ServiceErrorCode::Conflict, "tutorial"},
        {"a stale delete", grant(PlayerOperation()).deleteItem("100", 3), ServiceErrorCode::Conflict, "100"},
        {"an item added twice", grant(PlayerOperation()).addItem(kGiftDefinitionId, "100", {}),
         ServiceErrorCode::AlreadyExists, "100"},
        {"an update of a missing item", grant(PlayerOperation()).updateItem("404", {}), ServiceErrorCode::NotFound,
         "404"},
        {"a delete of a missing item", grant(PlayerOperation()).deleteItem("404"), ServiceErrorCode::NotFound, "404"},
        {"an unknown currency", grant(PlayerOperation()).increment("DOUBLOONS", 1), ServiceErrorCode::InvalidArgument,
         "DOUBLOONS"},
        {"an amount of zero", grant(PlayerOperation()).decrement("COOKIES", 0), ServiceErrorCode::InvalidArgument,
         "COOKIES"},
        {"a malformed cloud key", grant(PlayerOperation()).writeCloud("no spaces", std::string("x")),
         ServiceErrorCode::InvalidArgument, "no spaces"},
        {"an oversized cloud value", grant(PlayerOperation()).writeCloud("big", std::string(70 * 1024, 'x')),
         ServiceErrorCode::LimitExceeded, "big"},
        {"a cloud text holding U+0000", grant(PlayerOperation()).writeCloud("nul", std::string("a\0b", 3)),
         ServiceErrorCode::InvalidArgument, "nul"},
        {"nothing at all", PlayerOperation(), ServiceErrorCode::InvalidArgument, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto refused = apply(c.operation);
        ASSERT_TRUE(refused.IsFaulted());
        EXPECT_EQ(refused.errorCode(), c.code) << refused.errorMessage();
        EXPECT_EQ(refused.error().subject, c.subject) << refused.errorMessage();
        if (c.code == ServiceErrorCode::InsufficientBalance) {
            EXPECT_NE(refused.errorMessage().find(c.subject), std::string::npos) << refused.errorMessage();
        }
    }
    EXPECT_EQ(balances(), balancesBefore);
    const auto itemsAfter = items();
    ASSERT_EQ(itemsAfter.size(), itemsBefore.size());
    EXPECT_EQ(itemsAfter[0].instanceData, itemsBefore[0].instanceData);
    EXPECT_EQ(itemsAfter[0].version, itemsBefore[0].version);
    EXPECT_EQ(cloud({"tutorial", "claimed"}), cloudBefore);
    EXPECT_TRUE(notified.empty());
}

// Many operations on one balance at once: each is judged on the balance the ones before it left.
TEST_P(OperationsTest, ABurstOfChargesNeverTakesABalanceBelowZero) {
    start();
    give("SUMMONTICKETS", 25);
    std::vector<ServiceTask<OperationResult>> tasks;
    for (int i = 0; i < 12; ++i) {
        tasks.push_back(hub->operations().apply(
            PlayerOperation().decrement("SUMMONTICKETS", 10).addItem(kCatDefinitionId, "cat" + std::to_string(i), {})));
    }
    int charged = 0;
    std::int64_t last = 25;
    for (const auto& task : tasks) {
        run(task);
        if (task.succeeded()) {
            ++charged;
            last = *task.result().balanceOf("SUMMONTICKETS");
        } else {
            EXPECT_EQ(task.errorCode(), ServiceErrorCode::InsufficientBalance) << task.errorMessage();
        }
    }
    EXPECT_EQ(charged, 2);
    EXPECT_EQ(last, 5);
    EXPECT_EQ(balances().at("SUMMONTICKETS"), 5);
    EXPECT_EQ(items().size(), 2u);  // one cat per charge that went through, none for the refused
}

TEST_P(OperationsTest, NeedsASignedInPlayer) {
    open();
    initialize();
    auto refused = apply(PlayerOperation().increment("COOKIES", 1));
    EXPECT_EQ(refused.errorCode(), ServiceErrorCode::NotSignedIn);
}

TEST_P(OperationsTest, AnInjectedFailureChangesNothing) {
    start();
    hub->faults().failNext(CallKind::ApplyOperation, 1, "injected", ServiceErrorCode::Unavailable);
    auto failed = apply(PlayerOperation().increment("COOKIES", 1));
    EXPECT_EQ(failed.errorCode(), ServiceErrorCode::Unavailable);
    EXPECT_EQ(balances().at("COOKIES"), 0);
    auto next = apply(PlayerOperation().increment("COOKIES", 1));
    EXPECT_TRUE(next.succeeded()) << next.errorMessage();
}

INSTANTIATE_TEST_SUITE_P(Backends, OperationsTest, bothBackends(), backendName);

}  // namespace
}  // namespace Vellum::Platform::Testing
