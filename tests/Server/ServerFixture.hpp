#pragma once

// vellum-server's HTTP layer in this process, on a SQLite file or a fresh PostgreSQL schema
// (the cluster named by VELLUM_TEST_POSTGRES; those cases skip without it), with a clock
// the test moves by hand.

#include "Server/Http/Api.hpp"
#include "Server/Http/HttpServer.hpp"
#include "Server/Http/Router.hpp"
#include "Server/Sql/ConnectionPool.hpp"
#include "Server/Store/Store.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace Vellum::Server::Testing {

enum class StoreKind { Sqlite, Postgres };

std::string storeName(const ::testing::TestParamInfo<StoreKind>& info);

struct Reply {
    int status = 0;
    nlohmann::json body;
    std::string retryAfter;

    std::string errorCode() const;
};

class ServerTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the server; the tests that need other limits call it themselves first.
    void start(ApiSettings api = {}, StoreSettings store = {}, Http::ServerSettings http = {});

    Reply call(const std::string& method, const std::string& path, const nlohmann::json& body = nlohmann::json::object(),
               const std::string& token = {}, const httplib::Headers& headers = {});
    Reply callRaw(const std::string& method, const std::string& path, const std::string& body,
                  const std::string& token = {}, const httplib::Headers& headers = {});

    // A new player's session: {"playerId", "accessToken", "refreshToken", "expiresIn"}.
    nlohmann::json signUp(const std::string& environment = "testers");

    void advanceClock(std::int64_t seconds) { now_ += seconds; }
    std::int64_t now() const { return now_.load(); }
    Store& store() { return *store_; }
    int port() const { return port_; }

private:
    void stop();

    std::atomic<std::int64_t> now_{1'800'000'000};
    std::filesystem::path directory_;
    std::string schema_;
    std::unique_ptr<ConnectionPool> pool_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Api> api_;
    std::unique_ptr<Http::Router> router_;
    std::unique_ptr<Http::HttpServer> server_;
    std::thread serving_;
    int port_ = 0;
};

// Every server test runs on both stores.
#define VELLUM_SERVER_TEST_SUITE(suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Stores, suite,                                                                  \
                             ::testing::Values(::Vellum::Server::Testing::StoreKind::Sqlite,                 \
                                               ::Vellum::Server::Testing::StoreKind::Postgres),              \
                             ::Vellum::Server::Testing::storeName)

}  // namespace Vellum::Server::Testing
