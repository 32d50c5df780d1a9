#include "ServicesFixture.hpp"
#include "SelfSignedCertificate.hpp"

#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/EconomyInventory.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Platform/Services/Remote/ServicesUrl.hpp"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>
#include <sstream>

namespace Vellum::Platform::Testing {
namespace {

std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A loopback port nothing listens on (bound for a moment, then let go).
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

TEST(ServicesUrlTest, OnlyHttpAndHttpsAddressesAreAccepted) {
    struct Accepted {
        const char* text;
        const char* origin;
        const char* basePath;
    };
    const Accepted accepted[] = {
        {"http://127.0.0.1:8765", "http://127.0.0.1:8765", ""},
        {"https://games.example.com/vellum/", "https://games.example.com:443", "/vellum"},
        {"http://localhost", "http://localhost:80", ""},
        {"http://[::1]:9000/", "http://[::1]:9000", ""},
    };
    for (const auto& c : accepted) {
        std::string error;
        const auto url = Remote::parseServicesUrl(c.text, error);
        ASSERT_TRUE(url) << c.text << ": " << error;
        EXPECT_EQ(url->origin(), c.origin);
        EXPECT_EQ(url->basePath, c.basePath);
    }
    for (const char* refused : {"", "127.0.0.1:8765", "ftp://example.com", "file:///etc/passwd", "http://",
                                "http://user:secret@example.com", "http://example.com:0", "http://example.com:65536",
                                "http://example.com:80x", "http://example.com/a?b=1", "http://example.com/../x",
                                "http://exa mple.com", "javascript:alert(1)"}) {
        std::string error;
        EXPECT_FALSE(Remote::parseServicesUrl(refused, error)) << refused;
        EXPECT_NE(error.find("the services address"), std::string::npos) << refused << ": " << error;
    }
}

using UnreachableServicesTest = ServicesTest;

TEST_F(UnreachableServicesTest, ABadAddressOrAServerThatDoesNotAnswerFailsInitialisationSayingWhy) {
    ServiceHubSettings settings;
    settings.servicesUrl = "ftp://example.com";
    open(settings);
    LogCapture log;
    auto refused = hub->core().initialize({"testers"});
    run(refused);
    EXPECT_EQ(refused.errorCode(), ServiceErrorCode::InvalidArgument);
    EXPECT_TRUE(log.containsError("is not an http:// or https:// address")) << refused.errorMessage();
    EXPECT_EQ(hub->core().state(), ServicesState::Failed);

    // Nobody listens there: the game's connection panel takes over (Unavailable), and it may
    // try again as often as it likes.
    settings.servicesUrl = "http://127.0.0.1:" + std::to_string(closedPort());
    open(settings);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto unreachable = hub->core().initialize({"testers"});
        run(unreachable);
        EXPECT_EQ(unreachable.errorCode(), ServiceErrorCode::Unavailable);
        EXPECT_NE(unreachable.errorMessage().find("did not answer"), std::string::npos) << unreachable.errorMessage();
        EXPECT_EQ(hub->core().state(), ServicesState::Failed);
    }
}

// Every case against a vellum-server of its own.
class RemoteServicesTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        useServer();
    }
};

TEST_F(RemoteServicesTest, AServerThatGoesAwayFailsTheCallsAndLosesNothingItAcknowledged) {
    const std::string player = start();
    auto kept = hub->balances().incrementBalance("GEMS", 5);
    run(kept);
    ASSERT_TRUE(kept.succeeded()) << kept.errorMessage();

    server->kill();
    auto lost = hub->balances().incrementBalance("GEMS", 3);
    auto save = hub->cloudSave().save({{"displayName", std::string("Mimi")}});
    run(save);
    EXPECT_EQ(lost.errorCode(), ServiceErrorCode::Unavailable);  // never reported as done
    EXPECT_EQ(save.errorCode(), ServiceErrorCode::Unavailable);

    // Back on the same address: the same hub goes on where it was.
    restartServer();
    auto page = hub->balances().getBalances({5, 0});
    run(page);
    ASSERT_TRUE(page.succeeded()) << page.errorMessage();
    EXPECT_EQ(page.result().balances[2].balance, 5);  // GEMS

    // And a restarted game signs in as the same player from the cached token.
    EXPECT_EQ(start(), player);
}

TEST_F(RemoteServicesTest, AnExpiredAccessTokenIsRenewedOnceAndTheCallGoesThrough) {
    useServer({"--token-seconds", "1"});
    if (IsSkipped()) return;
    const std::string player = start();
    const auto tokenFile = dir.path() / "session_token";
    const std::string firstToken = contentOf(tokenFile);
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));

    auto increment = hub->balances().incrementBalance("COOKIES", 7);
    run(increment);
    ASSERT_TRUE(increment.succeeded()) << increment.errorMessage();
    EXPECT_EQ(increment.result().balance, 7);
    const std::string renewed = contentOf(tokenFile);
    EXPECT_NE(renewed, firstToken);  // refresh tokens work once: the new one is cached
    EXPECT_EQ(renewed.size(), 64u);
    EXPECT_EQ(start(), player);
}

TEST_F(RemoteServicesTest, ATransferCodeMovesThePlayerAndTwoDevicesNeverSilentlyOverwriteEachOther) {
    const std::string player = start();
    ASSERT_TRUE(hub->auth().transferCodesSupported());
    run(hub->cloudSave().save({{"displayName", std::string("Mimi")}}));
    auto cat = hub->inventory().addItem(kCatDefinitionId, "30", {{"level", "1"}});
    auto code = hub->auth().createTransferCode();
    run(code);
    ASSERT_TRUE(code.succeeded()) << code.errorMessage();
    EXPECT_EQ(code.result().code.size(), 14u);  // ABCD-EFGH-JKLM

    // The second device: a data directory and a frame queue of its own.
    TempDir otherDir;
    MainThreadQueue otherQueue;
    ServiceHubSettings settings;
    settings.economy = testEconomy();
    settings.servicesUrl = servicesUrl;
    ServiceHub other(otherDir.path(), otherQueue, settings);
    const auto runOther = [&](const auto& task) { await(otherQueue, task); };
    auto init = other.core().initialize({"testers"});
    runOther(init);
    auto moved = other.auth().signInWithTransferCode(code.result().code);
    runOther(moved);
    ASSERT_TRUE(moved.succeeded()) << moved.errorMessage();
    EXPECT_EQ(other.auth().playerId(), player);
    EXPECT_TRUE(std::filesystem::exists(otherDir.path() / "session_token"));

    // The second device reads, then changes the name and the cat.
    auto read = other.cloudSave().load({"displayName"});
    auto items = other.inventory().getItems({{}, 20});
    runOther(items);
    EXPECT_EQ(read.result().at("displayName"), "Mimi");
    auto rename = other.cloudSave().save({{"displayName", std::string("Momo")}});
    auto levelUp = other.inventory().updateInstanceData("30", {{"level", "2"}});
    runOther(levelUp);
    ASSERT_TRUE(rename.succeeded()) << rename.errorMessage();
    ASSERT_TRUE(levelUp.succeeded()) << levelUp.errorMessage();

    // The first device still holds the old versions: its writes are refused, not lost over the others.
    auto staleName = hub->cloudSave().save({{"displayName", std::string("Mimi 2")}});
    auto staleCat = hub->inventory().updateInstanceData("30", {{"level", "9"}});
    auto staleDelete = hub->inventory().deleteItem("30");
    run(staleDelete);
    EXPECT_EQ(staleName.errorCode(), ServiceErrorCode::Conflict) << staleName.errorMessage();
    EXPECT_EQ(staleCat.errorCode(), ServiceErrorCode::Conflict) << staleCat.errorMessage();
    EXPECT_EQ(staleDelete.errorCode(), ServiceErrorCode::Conflict) << staleDelete.errorMessage();

    // Having read again, it may write.
    auto fresh = hub->cloudSave().load({"displayName"});
    auto freshItems = hub->inventory().getItems({{}, 20});
    run(freshItems);
    EXPECT_EQ(fresh.result().at("displayName"), "Momo");
    EXPECT_EQ(freshItems.result().items.at(0).instanceData.at("level"), "2");
    auto retry = hub->cloudSave().save({{"displayName", std::string("Mimi 2")}});
    run(retry);
    EXPECT_TRUE(retry.succeeded()) << retry.errorMessage();

    // A code works once.
    TempDir thirdDir;
    ServiceHub third(thirdDir.path(), otherQueue, settings);
    auto thirdInit = third.core().initialize({"testers"});
    auto reused = third.auth().signInWithTransferCode(code.result().code);
    runOther(reused);
    EXPECT_EQ(reused.errorCode(), ServiceErrorCode::NotFound) << reused.errorMessage();
    EXPECT_FALSE(third.auth().isSignedIn());
}

// Stands between the game and the server like a gateway that can lose answers: it forwards
// every request, and answers the first `loseAnswers` requests whose path holds `lost` (balance
// increments unless said) with 504 after the server has done them.
class LosingGateway {
public:
    LosingGateway(const std::string& serverUrl, int loseAnswers, std::string lost = "/increment")
        : upstream_(serverUrl), loseAnswers_(loseAnswers), lost_(std::move(lost)) {
        upstream_.set_tcp_nodelay(true);
        server_.set_tcp_nodelay(true);
        const auto forward = [this](const httplib::Request& request, httplib::Response& response) {
            httplib::Request copy;
            copy.method = request.method;
            copy.path = request.target;
            copy.headers = request.headers;
            copy.headers.erase("Host");
            copy.headers.erase("REMOTE_ADDR");
            copy.headers.erase("REMOTE_PORT");
            copy.headers.erase("LOCAL_ADDR");
            copy.headers.erase("LOCAL_PORT");
            copy.body = request.body;
            std::lock_guard lock(mutex_);
            const bool watched = request.path.find(lost_) != std::string::npos;
            if (watched) keys_.push_back(request.get_header_value("Idempotency-Key"));
            auto answer = upstream_.send(copy);
            if (!answer) {
                response.status = 502;
                return;
            }
            if (watched && loseAnswers_ > 0) {
                --loseAnswers_;
                response.status = 504;  // the work was done; its answer never reaches the game
                return;
            }
            response.status = answer->status;
            response.body = answer->body;
            for (const auto& [name, value] : answer->headers) {
                if (name == "Content-Type" || name == "Retry-After") response.set_header(name, value);
            }
        };
        server_.Get(".*", forward);
        server_.Post(".*", forward);
        server_.Put(".*", forward);
        server_.Delete(".*", forward);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LosingGateway() {
        server_.stop();
        thread_.join();
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> incrementKeys() {
        std::lock_guard lock(mutex_);
        return keys_;
    }

private:
    httplib::Client upstream_;
    httplib::Server server_;
    std::mutex mutex_;
    int loseAnswers_;
    std::string lost_;
    std::vector<std::string> keys_;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(RemoteServicesTest, ABalanceChangeWhoseAnswerWasLostIsSentAgainWithItsKeyAndAppliedOnce) {
    LosingGateway gateway(servicesUrl, 2);
    servicesUrl = gateway.url();
    start();
    auto gems = hub->balances().incrementBalance("GEMS", 10);
    auto cookies = hub->balances().incrementBalance("COOKIES", 1);
    auto page = hub->balances().getBalances({5, 0});
    run(page);
    ASSERT_TRUE(gems.succeeded()) << gems.errorMessage();
    EXPECT_EQ(gems.result().balance, 10);  // the third try got the answer of the first
    EXPECT_EQ(page.result().balances[2].balance, 10);
    EXPECT_EQ(page.result().balances[1].balance, 1);
    const auto keys = gateway.incrementKeys();
    ASSERT_EQ(keys.size(), 4u);  // three tries of the first change, one of the second
    EXPECT_EQ(keys[0].size(), 32u);
    EXPECT_EQ(keys[1], keys[0]);
    EXPECT_EQ(keys[2], keys[0]);
    EXPECT_NE(keys[3], keys[0]);
    hub.reset();  // its kept-alive connection would hold the gateway's stop up
}

// Versions or not, an operation is sent again under its key: the server answers the repeat
// as it answered first, so a lost answer neither applies the operation twice nor turns into
// a false Conflict.
TEST_F(RemoteServicesTest, AnOperationWhoseAnswerWasLostIsSentAgainWithItsKeyAndAppliedOnce) {
    LosingGateway gateway(servicesUrl, 2, "/v1/operations");
    servicesUrl = gateway.url();
    start();
    auto grant = hub->balances().incrementBalance("COOKIES", 100);
    auto add = hub->inventory().addItem(kCatDefinitionId, "30", {{"level", "1"}});
    run(add);
    ASSERT_TRUE(add.succeeded()) << add.errorMessage();
    auto upgrade =
        hub->operations().apply(PlayerOperation("star upgrade").decrement("COOKIES", 60).updateItem("30", {{"level", "2"}}, 1));
    run(upgrade);
    ASSERT_TRUE(upgrade.succeeded()) << upgrade.errorMessage();
    EXPECT_EQ(upgrade.result().balanceOf("COOKIES"), 40);
    ASSERT_EQ(upgrade.result().items.size(), 1u);
    EXPECT_EQ(upgrade.result().items[0].version, 2);
    const auto keys = gateway.incrementKeys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[1], keys[0]);
    EXPECT_EQ(keys[2], keys[0]);
    auto page = hub->balances().getBalances({5, 0});
    run(page);
    EXPECT_EQ(page.result().balances[1].balance, 40);  // charged once
    hub.reset();
}

#ifdef VELLUM_TEST_TLS
// Over https the server's certificate is checked: one the game does not trust is refused
// (the call fails, nothing is sent), one from the given certificates is accepted.
TEST_F(RemoteServicesTest, AnHttpsServerIsTrustedOnlyWithACertificateThatChecksOut) {
    const auto cert = serverDir.path() / "cert.pem";
    const auto key = serverDir.path() / "key.pem";
    writeSelfSignedCertificate(cert, key);
    useServer({"--cert", cert.string(), "--key", key.string()});
    if (IsSkipped()) return;
    ServiceHubSettings settings;
    settings.servicesUrl = "https://127.0.0.1:" + std::to_string(server->port());
    open(settings);
    LogCapture log;
    auto untrusted = hub->core().initialize({"testers"});
    run(untrusted);
    EXPECT_EQ(untrusted.errorCode(), ServiceErrorCode::Unavailable);
    EXPECT_NE(untrusted.errorMessage().find("did not answer"), std::string::npos) << untrusted.errorMessage();

    settings.servicesCaFile = cert.string();
    open(settings);
    initialize();
    EXPECT_FALSE(signInAnonymously().empty());
    auto gems = hub->balances().incrementBalance("GEMS", 3);
    run(gems);
    ASSERT_TRUE(gems.succeeded()) << gems.errorMessage();
    EXPECT_EQ(gems.result().balance, 3);
}
#endif

}  // namespace
}  // namespace Vellum::Platform::Testing
