#include "ServerFixture.hpp"

#include "Server/Sql/ConnectionPool.hpp"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace Vellum::Server::Testing {
namespace {

// A statement run later goes with the next one or the commit: it is part of its transaction
// all the same, its error is thrown there, and the connection serves the next request.
class TransactionTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        start();
        store().pool().transaction(
            [](SqlConnection& db) { db.execScript("CREATE TABLE probe (id BIGINT PRIMARY KEY, note TEXT NOT NULL)"); });
    }
    std::vector<std::string> notes() {
        std::vector<std::string> kept;
        for (const auto& row : store().pool().single("SELECT note FROM probe ORDER BY id")) kept.push_back(row.text(0));
        return kept;
    }
    static void insert(SqlConnection& db, std::int64_t id, const std::string& note, bool later) {
        const std::string sql = "INSERT INTO probe (id, note) VALUES ($1, $2)";
        if (later) db.execLater(sql, {id, note});
        else db.exec(sql, {id, note});
    }
};
VELLUM_SERVER_TEST_SUITE(TransactionTest);

TEST_P(TransactionTest, AStatementRunLaterCommitsOrFailsWithItsTransaction) {
    auto& pool = store().pool();
    pool.transaction([](SqlConnection& db) {
        insert(db, 1, "first", false);
        insert(db, 2, "later", true);
    });
    EXPECT_EQ(notes(), (std::vector<std::string>{"first", "later"}));

    // Its failure (a taken key) comes from the commit and takes the whole transaction back.
    try {
        pool.transaction([](SqlConnection& db) {
            insert(db, 3, "kept?", false);
            insert(db, 1, "taken", true);
        });
        ADD_FAILURE() << "the commit did not fail";
    } catch (const SqlError& error) {
        EXPECT_EQ(error.kind(), SqlError::Kind::UniqueViolation) << error.what();
    }
    // The first statement failing (sent with the BEGIN), and one failing after a later one.
    for (bool laterFirst : {false, true}) {
        EXPECT_THROW(pool.transaction([laterFirst](SqlConnection& db) {
            if (laterFirst) insert(db, 4, "kept?", true);
            insert(db, 2, "taken", false);
        }),
                     SqlError);
    }
    EXPECT_EQ(notes(), (std::vector<std::string>{"first", "later"}));

    // The same connections go on: a transaction with nothing in it, then a write.
    pool.transaction([](SqlConnection&) {});
    pool.transaction([](SqlConnection& db) { insert(db, 5, "after", true); });
    EXPECT_EQ(notes(), (std::vector<std::string>{"first", "later", "after"}));
}

// A connection that is never used for SQL: the pool's order of service alone.
class IdleConnection final : public SqlConnection {
public:
    Dialect dialect() const override { return Dialect::Sqlite; }
    SqlRows exec(std::string_view, const SqlParams&) override { return {}; }
    void execScript(std::string_view) override {}
    void begin() override {}
    void commit() override {}
    void rollback() override {}
    bool healthy() const override { return true; }
};

bool waitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

TEST(ConnectionPoolTest, WaitersAreServedInTheOrderTheyCameAndOneThatGivesUpLeavesTheLine) {
    ConnectionPool pool(Dialect::Sqlite, [] { return std::make_unique<IdleConnection>(); }, 1, std::chrono::seconds(10));
    std::mutex mutex;
    std::vector<int> served;
    std::vector<std::thread> threads;
    {
        auto held = pool.acquire();
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([&, i] {
                auto lease = pool.acquire();
                std::lock_guard lock(mutex);
                served.push_back(i);
            });
            ASSERT_TRUE(waitUntil([&] { return pool.waiting() == static_cast<std::size_t>(i + 1); }));
        }
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(served, (std::vector<int>{0, 1, 2, 3}));

    // Had it stayed in the line, the connection given back would go to nobody.
    ConnectionPool impatient(Dialect::Sqlite, [] { return std::make_unique<IdleConnection>(); }, 1, std::chrono::milliseconds(50));
    {
        auto held = impatient.acquire();
        EXPECT_THROW(impatient.acquire(), SqlError);
        EXPECT_EQ(impatient.waiting(), 0u);
    }
    EXPECT_NO_THROW(impatient.acquire());
}

}  // namespace
}  // namespace Vellum::Server::Testing
