/*
 * Runs a real HTTP server inside the test process, on SQLite or PostgreSQL as the test's parameter
 * says, and turns its answers into Reply values. start() builds the pool, store, API, router and
 * server, each resting on earlier ones, and serves from a thread of its own. The first call starts
 * it with defaults if the test has not. TearDown() takes everything apart in reverse and then
 * removes the test's data.
 */
#include "ServerFixture.hpp"

#include "Server/Sql/OpenStore.hpp"
#include "Server/Sql/PostgresSqlConnection.hpp"

#include "Platform/Log.hpp"
#include "Platform/Services/Embedded/PrivateFiles.hpp"

#include <chrono>
#include <cstdlib>

namespace Vellum::Server::Testing {

namespace {

std::string postgresUrl() {
    const char* url = std::getenv("VELLUM_TEST_POSTGRES");
    // An unset variable gives an empty string, which SetUp() takes as a reason to skip.
    return url != nullptr ? url : "";
}

Economy testEconomy() {
    return Economy::fromJson(
        R"({"currencyIds": ["COOKIES", "GEMS", "ADVENTURETICKETS", "SUMMONTICKETS", "GENERALFRAGMENTS"],
            "inventoryDefinitionIds": ["AVAILABLECAT", "AVAILABLEGIFT"]})");
}

}  // namespace

std::string storeName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

std::string Reply::errorCode() const {
    // Gives an empty code for an answer without an error, including a body that did not parse.
    if (!body.is_object() || !body.contains("error")) return {};
    return body["error"].value("code", "");
}

void ServerTest::SetUp() {
    // The server's lines stay out of the test output; LogCapture still sees them.
    Platform::Log::setStderrEnabled(false);
    if (GetParam() == StoreKind::Postgres && postgresUrl().empty()) {
        // This returns from this SetUp() only, so an overriding fixture has to check IsSkipped()
        // itself. TearDown() still runs and must cope with nothing having been started.
        GTEST_SKIP() << "VELLUM_TEST_POSTGRES is not set (scripts/pg-cluster start DIR prints a URL for it)";
    }
}

void ServerTest::TearDown() {
    Platform::Log::setStderrEnabled(true);
    // The serving thread uses the store and the store uses the pool, so they go in this order. The
    // schema is dropped only after the pool is gone.
    stop();
    store_.reset();
    pool_.reset();
    if (!schema_.empty()) {
        PostgresSqlConnection admin(postgresUrl(), "");
        admin.execScript("DROP SCHEMA IF EXISTS \"" + schema_ + "\" CASCADE");
    }
    if (!directory_.empty()) {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of TearDown().
        std::filesystem::remove_all(directory_, ec);
    }
}

void ServerTest::start(ApiSettings api, StoreSettings storeSettings, Http::ServerSettings http) {
    if (GetParam() == StoreKind::Sqlite) {
        directory_ = std::filesystem::temp_directory_path() / ("vellum-server-test-" + Platform::Embedded::randomHex(8));
        std::filesystem::create_directories(directory_);
        pool_ = openStore("sqlite:" + (directory_ / "server.db").string(), "", 1);
    } else {
        // A random schema for each start keeps tests that share one database apart.
        schema_ = "test_" + Platform::Embedded::randomHex(8);
        pool_ = openStore(postgresUrl(), schema_, 8);
    }
    // Store time comes from now_, so a test can move it without waiting. This replaces any clock
    // the caller set.
    storeSettings.clock = [this] { return now_.load(); };
    store_ = std::make_unique<Store>(*pool_, testEconomy(), storeSettings);
    api_ = std::make_unique<Api>(*store_, api);
    router_ = std::make_unique<Http::Router>();
    api_->install(*router_);
    http.address = "127.0.0.1";
    http.port = 0;
    http.workerThreads = 8;
    server_ = std::make_unique<Http::HttpServer>(*router_, http);
    // Listening before the thread starts means port_ is known by the time start() returns.
    port_ = server_->listen();
    ASSERT_GT(port_, 0);
    serving_ = std::thread([this] { server_->run(); });
}

void ServerTest::stop() {
    // Lets TearDown() call this again after a test already has, or when no server was started.
    if (!server_) return;
    server_->stop();
    if (serving_.joinable()) serving_.join();
    server_.reset();
    router_.reset();
    api_.reset();
}

Reply ServerTest::call(const std::string& method, const std::string& path, const nlohmann::json& body,
                       const std::string& token, const httplib::Headers& headers) {
    return callRaw(method, path, method == "GET" || method == "DELETE" ? std::string() : body.dump(), token, headers);
}

Reply ServerTest::callRaw(const std::string& method, const std::string& path, const std::string& body,
                          const std::string& token, const httplib::Headers& headers) {
    // Threads that call at the same time need the server started beforehand, since this check is
    // not locked.
    if (!server_) start();
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(std::chrono::seconds(30));
    httplib::Headers all = headers;
    if (!token.empty()) all.emplace("Authorization", "Bearer " + token);
    const auto send = [&]() -> httplib::Result {
        if (method == "GET") return client.Get(path, all);
        if (method == "POST") return client.Post(path, all, body, "application/json");
        if (method == "PUT") return client.Put(path, all, body, "application/json");
        return client.Delete(path, all);
    };
    const httplib::Result result = send();
    Reply reply;
    if (!result) {
        ADD_FAILURE() << method << " " << path << ": no answer (" << httplib::to_string(result.error()) << ")";
        return reply;
    }
    reply.status = result->status;
    // With exceptions off, a body that is not JSON becomes a discarded value, reported below as a
    // test failure instead of a throw.
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    reply.retryAfter = result->get_header_value("Retry-After");
    EXPECT_FALSE(reply.body.is_discarded()) << method << " " << path << " answered a body that is not JSON: " << result->body;
    return reply;
}

nlohmann::json ServerTest::signUp(const std::string& environment) {
    const Reply reply = call("POST", "/v1/auth/anonymous", {{"environment", environment}});
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    return reply.body;
}

}  // namespace Vellum::Server::Testing
