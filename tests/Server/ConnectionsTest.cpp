// The HTTP server's own bounds: slow, idle and oversized clients hold no one else up.
// (Transport only: one store is enough.)
#include "ServerFixture.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <iostream>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace Vellum::Server::Testing {
namespace {

using namespace std::chrono_literals;

// A client socket from a loopback address of its own (127.0.0.2, ...), so that the server
// counts it apart from the test's ordinary calls (127.0.0.1).
class RawClient {
public:
    RawClient(int port, const char* from) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) return;
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
            ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof(server)) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~RawClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    RawClient(RawClient&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

    bool connected() const { return fd_ >= 0; }
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // What the server sent until it closed, or until `wait` passed.
    std::string receive(std::chrono::milliseconds wait) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                closedByServer_ = true;
                break;
            }
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    // Whether the server has closed the connection (without waiting).
    bool closedByServer() {
        if (closedByServer_) return true;
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0) return false;
        char buffer[256];
        const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), MSG_DONTWAIT);
        closedByServer_ = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        return closedByServer_;
    }

private:
    int fd_ = -1;
    bool closedByServer_ = false;
};

class ConnectionsTest : public ServerTest {
protected:
    static void SetUpTestSuite() {
        // Hundreds of sockets on both ends, in this one process.
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
};
INSTANTIATE_TEST_SUITE_P(Transport, ConnectionsTest, ::testing::Values(StoreKind::Sqlite), storeName);

TEST_P(ConnectionsTest, OversizedHeadersAreRefused) {
    start();
    std::string manyLines = "GET /v1/health HTTP/1.1\r\nHost: localhost\r\n";
    for (int i = 0; i < 1000; ++i) manyLines += "X-Line-" + std::to_string(i) + ": 1\r\n";
    const std::string oneLong = "GET /v1/health HTTP/1.1\r\nHost: localhost\r\nX-Long: " + std::string(20'000, 'a') + "\r\n\r\n";
    for (const std::string& request : {manyLines + "\r\n", oneLong}) {
        RawClient client(port(), "127.0.0.2");
        ASSERT_TRUE(client.connected());
        client.send(request);
        const std::string answer = client.receive(5s);
        EXPECT_EQ(answer.rfind("HTTP/1.1 431", 0), 0u) << answer.substr(0, 200);
        EXPECT_NE(answer.find("LimitExceeded"), std::string::npos);
    }
    EXPECT_EQ(call("GET", "/v1/health").status, 200);
}

// 512 clients that send a header byte now and then hold no thread: a new client is answered
// at once, and each slow one is cut off at the request deadline, whatever it still sends.
TEST_P(ConnectionsTest, TricklingClientsHoldNoOneUpAndAreCutOffAtTheDeadline) {
    Http::ServerSettings http;
    http.requestDeadline = 1500ms;
    http.connectionsPerAddress = 1024;
    start({}, {}, http);
    ASSERT_EQ(call("GET", "/v1/health").status, 200);

    std::vector<RawClient> slow;
    for (int i = 0; i < 512; ++i) {
        slow.emplace_back(port(), "127.0.0.2");
        ASSERT_TRUE(slow.back().connected()) << i;
        slow.back().send("GET /v1/health HTTP/1.1\r\nHo");
    }
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + 1500ms;
    std::chrono::milliseconds fresh{-1};
    std::size_t closed = 0;
    // Trickle a byte to each every 100 ms (never the end of the headers), and meanwhile call.
    while (std::chrono::steady_clock::now() < started + 6s && closed < slow.size()) {
        closed = 0;
        for (auto& client : slow) {
            if (client.closedByServer()) {
                ++closed;
            } else {
                client.send("s");
            }
        }
        if (fresh.count() < 0) {
            const auto asked = std::chrono::steady_clock::now();
            const Reply health = call("GET", "/v1/health");
            EXPECT_EQ(health.status, 200);
            fresh = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
            // Before the deadline, none of them was let go yet.
            if (std::chrono::steady_clock::now() < deadline) {
                EXPECT_EQ(closed, 0u);
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    std::cout << "a fresh client among 512 trickling ones was answered in " << fresh.count() << " ms\n";
    // A generous bound (this runs under sanitizers on busy machines): the point is that it is
    // answered long before any slow client is let go.
    EXPECT_LT(fresh.count(), 1000);
    EXPECT_EQ(closed, slow.size());
    EXPECT_GE(std::chrono::steady_clock::now(), deadline);
    EXPECT_EQ(call("GET", "/v1/health").status, 200);
}

TEST_P(ConnectionsTest, AnAddressHoldsAtMostItsConnections) {
    Http::ServerSettings http;
    http.connectionsPerAddress = 4;
    start({}, {}, http);
    std::vector<RawClient> held;
    for (int i = 0; i < 4; ++i) {
        held.emplace_back(port(), "127.0.0.2");
        ASSERT_TRUE(held.back().connected());
    }
    // Let the server count them before the fifth comes.
    std::this_thread::sleep_for(200ms);
    RawClient fifth(port(), "127.0.0.2");
    ASSERT_TRUE(fifth.connected());  // (the kernel accepts it; the server then closes it)
    fifth.send("GET /v1/health HTTP/1.1\r\nHost: localhost\r\n\r\n");
    EXPECT_EQ(fifth.receive(3s), "");
    EXPECT_TRUE(fifth.closedByServer());
    // Another address is served, and one of the four still is.
    EXPECT_EQ(call("GET", "/v1/health").status, 200);
    held[0].send("GET /v1/health HTTP/1.1\r\nHost: localhost\r\n\r\n");
    EXPECT_EQ(held[0].receive(500ms).rfind("HTTP/1.1 200", 0), 0u);
}

}  // namespace
}  // namespace Vellum::Server::Testing
