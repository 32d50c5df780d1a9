#include "App/GameSession.hpp"
#include "App/ScriptRunner.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace Vellum::Testing {
namespace {

// A server that takes connections and never answers: a socket that listens (the system
// completes the connections) and is never read.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(fd_, 16) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() {
        if (fd_ >= 0) ::close(fd_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// The start-up against a server that never answers reaches the connection panel within the
// transport's own tries: the script waits 30 s of game time for it, the runner kept in step
// with real time (a frame never runs ahead of the clock).
TEST(RunnerSilentServer, TheConnectionPanelComesUpWithinHalfAMinute) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    SilentServer silent;
    ASSERT_NE(silent.port(), 0);

    App::AppOptions options;
    options.headless = true;
    options.dataDirectory = (dir.path() / "player").string();
    options.seed = 7;
    options.seedGiven = true;
    options.services = "http://127.0.0.1:" + std::to_string(silent.port());
    {
        App::GameSession session(options, /*manualClock=*/true);
        std::string error;
        auto presentation = Platform::installPresentation(session.engine(), Platform::PresentationOptions{}, error);
        ASSERT_TRUE(presentation.input) << error;
        ASSERT_TRUE(session.start());
        App::ScriptRunner runner(session.engine());
        const auto began = std::chrono::steady_clock::now();
        long frames = 0;
        runner.setFramePacer([&] {
            ++frames;
            const auto due = began + std::chrono::duration<double>(frames * App::ScriptRunner::kStep);
            std::this_thread::sleep_until(std::chrono::time_point_cast<std::chrono::steady_clock::duration>(due));
        });
        const auto dump = dir.path() / "down.json";
        ASSERT_EQ(runner.runText("wait-for ConnectionFailedPanel 30\ndump \"" + dump.string() + "\"\n"), 0)
            << runner.failure();
        const auto state = readJsonFile(dump);
        const auto objects = state["objects"].get<std::vector<std::string>>();
        EXPECT_NE(std::find(objects.begin(), objects.end(), "RetryConnectionButton"), objects.end());
        EXPECT_EQ(state["screen"], "ServicesInit");
        EXPECT_EQ(state["pendingCalls"], 0);  // the start-up's call has failed, none is left waiting
    }
    resetGlobalState();
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Testing
