/*
 * Checks that migrating an up-to-date database applies nothing and keeps the player's balance, and
 * that a database marked with a later version is refused.
 */
#include "ServerFixture.hpp"

#include "Server/Sql/OpenStore.hpp"
#include "Server/Store/Migrations.hpp"

namespace Vellum::Server::Testing {
namespace {

class MigrationsTest : public ServerTest {};
VELLUM_SERVER_TEST_SUITE(MigrationsTest);

TEST_P(MigrationsTest, OpeningAgainKeepsTheDataAndANewerSchemaIsRefused) {
    start();
    const std::string token = signUp()["accessToken"];
    ASSERT_EQ(call("POST", "/v1/balances/GEMS/increment", {{"amount", 3}}, token).status, 200);
    auto& pool = store().pool();
    {
        // The inner scope ends the lease before the next HTTP call, so the test holds no
        // connection while the server needs one.
        auto lease = pool.acquire();
        EXPECT_EQ(migrate(*lease), latestSchemaVersion());  // nothing left to apply
        const auto applied = lease->exec("SELECT count(*) FROM schema_version");
        // One row per version, so the row count equals the latest version number.
        EXPECT_EQ(applied[0].integer(0), latestSchemaVersion());
    }
    EXPECT_EQ(call("GET", "/v1/balances?limit=5", {}, token).body["balances"][2]["balance"], 3);

    // Pretends that a later release has already migrated this database by recording one version
    // past the latest.
    pool.transaction([](SqlConnection& db) {
        db.exec("INSERT INTO schema_version (version, applied_at) VALUES ($1, 0)",
                {static_cast<std::int64_t>(latestSchemaVersion() + 1)});
    });
    auto lease = pool.acquire();
    EXPECT_THROW(migrate(*lease), SqlError);
}

}  // namespace
}  // namespace Vellum::Server::Testing
