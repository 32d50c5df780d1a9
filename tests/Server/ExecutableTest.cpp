// vellum-server as the client's tests and the load bench start it: a subprocess that prints
// its address, serves (over TLS when given a certificate) and stops cleanly on SIGTERM.
#include "Support/TestPaths.hpp"
#include "Platform/Services/SelfSignedCertificate.hpp"

#include "Platform/Services/Embedded/PrivateFiles.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace Vellum::Server::Testing {
namespace {

std::filesystem::path serverBinary() { return std::filesystem::path(VELLUM_TEST_BINARY_DIR) / "vellum-server"; }

// A running vellum-server; killed (and reaped) if the test did not stop it.
class ServerProcess {
public:
    // The server's log (stderr) goes to `log`.
    ServerProcess(std::vector<std::string> args, const std::filesystem::path& log) {
        // The pipe carries the child's stdout back to the test. When it cannot be made, no process
        // is started and both members keep -1, so the destructor has nothing to kill or close.
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // O_APPEND lets several servers write to one log in turn, as the loop in
            // RefusesABadCommandLine does. O_CLOEXEC closes this descriptor at execv, while the
            // copy dup2 makes stays open as stderr. If the file cannot be opened, stderr stays the
            // one inherited from the test.
            const int logFile = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
            if (logFile >= 0) dup2(logFile, STDERR_FILENO);
            dup2(out[1], STDOUT_FILENO);
            // Stdout now refers to the pipe's write end, so both original descriptors can go. A
            // copy left open here would be inherited by the server.
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            // argv holds bare pointers, so binary and args must stay alive and unchanged until
            // execv. The first entry is the program's own path and the last must be null.
            const std::string binary = serverBinary().string();
            argv.push_back(const_cast<char*>(binary.c_str()));
            for (auto& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            // Reached only when execv fails. _exit ends the forked copy without running the test
            // process's exit handlers or flushing its stdio buffers a second time.
            _exit(127);
        }
        // The parent must drop its write end, or read() would never report end of file after the
        // server exits and firstLine() would wait out its full minute.
        close(out[1]);
        stdout_ = out[0];
    }
    ~ServerProcess() {
        // terminate() sets pid_ to -1 once it has reaped the child, so a process id the system may
        // have reused is not signalled here. SIGKILL cannot be caught, so the waitpid that follows
        // does not wait on the server's own shutdown.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stdout_ >= 0) close(stdout_);
    }
    // A copy would kill the same process and close the same descriptor twice.
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The first line on stdout, waiting up to a minute (a sanitizer build starts slowly).
    std::string firstLine() {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd ready{stdout_, POLLIN, 0};
            // Waits in slices of 100 ms so the deadline is checked again even when nothing
            // arrives. A timeout (0) and an interrupted call (-1) both just try again.
            if (poll(&ready, 1, 100) <= 0) continue;
            char c = 0;
            // Reads one byte at a time, so nothing after the newline is taken from the pipe. End
            // of file stops the loop and returns what came so far, which is empty for a server
            // that exits without printing.
            if (read(stdout_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line.push_back(c);
        }
        return line;
    }
    // Sends SIGTERM and returns the exit status (-1 when it did not exit normally in time).
    int terminate() {
        kill(pid_, SIGTERM);
        int status = 0;
        // 600 rounds of 50 ms give the server about 30 s. WNOHANG makes waitpid return 0 at once
        // while the child still runs. After the last round pid_ is kept, so the destructor still
        // kills and reaps it.
        for (int i = 0; i < 600; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
};

int portOf(const std::string& line) {
    std::smatch match;
    if (!std::regex_match(line, match, std::regex(R"(vellum-server listening on 127\.0\.0\.1:(\d+))"))) return 0;
    return std::stoi(match[1]);
}


TEST(ServerExecutableTest, PrintsItsPortServesAndStopsOnSigterm) {
    Vellum::Testing::TempDirectory dir;
    // Port 0 lets the system pick a free port, so tests running side by side do not collide. The
    // printed line is then the only way to learn which one it was.
    ServerProcess server({"--store", "sqlite:" + (dir.path() / "server.db").string(), "--port", "0"}, dir.path() / "log");
    const int port = portOf(server.firstLine());
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    auto health = client.Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    auto session = client.Post("/v1/auth/anonymous", R"({"environment": "testers"})", "application/json");
    ASSERT_TRUE(session);
    EXPECT_EQ(session->status, 200);
    EXPECT_EQ(server.terminate(), 0);
}

TEST(ServerExecutableTest, ServesTlsWithACertificateAndKey) {
    Vellum::Testing::TempDirectory dir;
    const auto cert = dir.path() / "cert.pem";
    const auto key = dir.path() / "key.pem";
    Platform::Testing::writeSelfSignedCertificate(cert, key);
    ServerProcess server({"--store", "sqlite:" + (dir.path() / "server.db").string(), "--port", "0", "--cert", cert.string(),
                          "--key", key.string()},
                         dir.path() / "log");
    const int port = portOf(server.firstLine());
    ASSERT_GT(port, 0);
    httplib::SSLClient client("127.0.0.1", port);
    // A self-signed certificate is its own issuer, so the client gets the same file as its CA.
    // Without it, verification would reject the server.
    client.set_ca_cert_path(cert.c_str());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(std::chrono::seconds(10));
    auto health = client.Get("/v1/health");
    ASSERT_TRUE(health) << httplib::to_string(health.error());
    EXPECT_EQ(health->status, 200);
    // Plain HTTP on the TLS port gets nothing useful.
    httplib::Client plain("127.0.0.1", port);
    plain.set_read_timeout(std::chrono::seconds(5));
    auto refused = plain.Get("/v1/health");
    // Either outcome will do: no HTTP answer at all, or an answer with a status other than 200.
    EXPECT_TRUE(!refused || refused->status != 200);
    EXPECT_EQ(server.terminate(), 0);
}

// What a command printed on its first line (popen), or empty.
std::string firstLineOf(const std::string& command) {
    std::string line;
    // If popen fails or the command prints nothing, line stays empty. At most 511 characters of
    // the first line are read.
    if (FILE* out = popen(command.c_str(), "r")) {
        char buffer[512];
        if (fgets(buffer, sizeof(buffer), out)) line = buffer;
        pclose(out);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

std::size_t linesWith(const std::filesystem::path& file, const std::string& text) {
    std::ifstream in(file);
    std::size_t count = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one. A file that cannot be
    // opened counts as 0.
    for (std::string line; std::getline(in, line);) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// PostgreSQL stopped under a running server: requests answer 503 with Retry-After (the client
// tries again) and the log says so once, not once per request; started again, it serves again.
TEST(ServerExecutableTest, AnswersUnavailableWhilePostgresIsDownAndServesWhenItIsBack) {
    // The variable only switches this test on. Its value is not used, because the test has to stop
    // and restart a cluster and so runs one of its own.
    if (!std::getenv("VELLUM_TEST_POSTGRES")) GTEST_SKIP() << "no PostgreSQL for the tests (VELLUM_TEST_POSTGRES)";
    Vellum::Testing::TempDirectory dir;
    // Lets other accounts list and enter the directory that will hold the cluster, while only the
    // owner can write to it.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                 std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                                 std::filesystem::perms::others_exec);
    const std::string cluster = std::string(VELLUM_TEST_SOURCE_DIR) + "/../scripts/pg-cluster";
    const std::string pg = (dir.path() / "pg").string();
    // Stops the cluster on every way out, including a failed ASSERT. Locals are destroyed in
    // reverse order, so the server declared later goes first, then the cluster, and the directory
    // with its files last.
    struct StopCluster {
        std::string command;
        ~StopCluster() { std::system(command.c_str()); }
    } stopAtEnd{cluster + " stop " + pg + " > /dev/null 2>&1"};
    const std::string url = firstLineOf(cluster + " start " + pg);
    // rfind with position 0 matches only at the start, so this checks the prefix. On failure the
    // message shows what the script printed instead.
    ASSERT_EQ(url.rfind("postgresql://", 0), 0u) << url;
    const auto log = dir.path() / "log";
    ServerProcess server({"--store", url, "--port", "0", "--db-connections", "2"}, log);
    const int port = portOf(server.firstLine());
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(std::chrono::seconds(30));
    auto session = client.Post("/v1/auth/anonymous", R"({"environment": "testers"})", "application/json");
    ASSERT_TRUE(session && session->status == 200);
    const std::string token = nlohmann::json::parse(session->body)["accessToken"];
    const httplib::Headers bearer{{"Authorization", "Bearer " + token}};

    ASSERT_EQ(std::system((cluster + " stop " + pg + " > /dev/null").c_str()), 0);
    for (int i = 0; i < 20; ++i) {
        auto down = client.Get("/v1/cloud/keys", bearer);
        ASSERT_TRUE(down);
        EXPECT_EQ(down->status, 503) << down->body;
        EXPECT_EQ(down->get_header_value("Retry-After"), "1");
    }
    EXPECT_EQ(linesWith(log, "the store is unavailable"), 1u);

    // The running server still holds the URL from its command line, so it can reconnect only if
    // the restarted cluster has the same one.
    ASSERT_EQ(firstLineOf(cluster + " start " + pg), url);  // the same port again
    int status = 0;
    // Reconnecting may take a while: up to 300 tries with 100 ms between them, about 30 s plus the
    // requests themselves. No answer counts as status 0 and is tried again. The token from before
    // the outage must be accepted once more.
    for (int i = 0; i < 300 && status != 200; ++i) {
        auto back = client.Get("/v1/cloud/keys", bearer);
        status = back ? back->status : 0;
        if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(status, 200);
    EXPECT_EQ(linesWith(log, "the store is back"), 1u);
    EXPECT_EQ(server.terminate(), 0);
}

TEST(ServerExecutableTest, RefusesABadCommandLine) {
    Vellum::Testing::TempDirectory dir;
    // The cases are a missing store, a store of unknown scheme, a schema given with SQLite, and a
    // schema name with a space in it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--port", "0"}, std::vector<std::string>{"--store", "mysql://x", "--port", "0"},
          std::vector<std::string>{"--store", "sqlite:" + (dir.path() / "s.db").string(), "--schema", "x", "--port", "0"},
          std::vector<std::string>{"--store", "postgresql://127.0.0.1:1/x", "--schema", "bad name", "--port", "0"}}) {
        ServerProcess server(args, dir.path() / "log");
        // Empty because the server exits without a line, which closes the pipe and ends the wait
        // early.
        EXPECT_EQ(server.firstLine(), "");
        // A child that has already exited stays a zombie until it is waited for, so terminate()
        // can still collect its status.
        EXPECT_NE(server.terminate(), 0);
    }
}

}  // namespace
}  // namespace Vellum::Server::Testing
