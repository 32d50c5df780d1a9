/*
 * Runs the vellum-server binary as a child process, finds its address by polling the file that
 * receives its standard output, and ends it by signal. The constructor returns either with a live
 * child whose host and port are known, or with problem_ set and no child left. pid_ is the state
 * that the constructor, kill() and stop() share: wherever the child is reaped it goes back to -1,
 * which turns later kill() and stop() calls into no-ops.
 */
#include "ServerProcess.hpp"

#include "Platform/Services/Embedded/PrivateFiles.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#ifndef VELLUM_SERVER_BINARY
#error "VELLUM_SERVER_BINARY names the vellum-server the tests start"
#endif

namespace Vellum::Platform::Testing {

namespace {

// A file that cannot be opened reads as an empty string, so the constructor may poll before the
// child has created its output file.
std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// The macro has to be defined for this file to build, but it may be empty, which counts as having
// no server.
bool serverBinaryBuilt() { return VELLUM_SERVER_BINARY[0] != '\0'; }

std::optional<std::string> testPostgresUrl() {
    const char* url = std::getenv("VELLUM_TEST_POSTGRES");
    // A variable that is set but empty counts as not set.
    if (!url || !*url) return std::nullopt;
    return std::string(url);
}

std::string freshSchemaName() { return "t_" + Embedded::randomHex(8); }

ServerProcess::ServerProcess(const std::string& store, const std::string& schema,
                             const std::filesystem::path& workDirectory, int port,
                             std::vector<std::string> extraArguments) {
    const auto out = workDirectory / "server.out";
    const auto err = workDirectory / "server.err";
    std::vector<std::string> arguments = {VELLUM_SERVER_BINARY, "--store", store, "--schema", schema, "--port", std::to_string(port),
                                      // Several tests run at once on one cluster: a few connections each.
                                      "--threads", "4"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    // These pointers lead into the strings of `arguments`, which must not change from here until
    // execv has used them.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ == 0) {
        // The descriptors opened here close at execv, while their dup2 copies on standard output
        // and error do not inherit O_CLOEXEC and stay open for the server.
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // _exit leaves without running the parent's exit handlers or flushing stdio buffers that
        // fork copied.
        if (outFd < 0 || errFd < 0) ::_exit(126);
        ::dup2(outFd, STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid_ < 0) {
        problem_ = "cannot start vellum-server";
        return;
    }
    // The line comes once the server has opened its store and listens.
    const std::regex listening(R"(vellum-server listening on (\S+):(\d+))");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::smatch match;
        const std::string text = contentOf(out);
        if (std::regex_search(text, match, listening)) {
            host_ = match[1].str();
            // Taken from the server's own line, so a request for port 0 ends with the port really
            // bound.
            port_ = std::stoi(match[2].str());
            return;
        }
        int status = 0;
        // WNOHANG gives 0 while the child runs and its pid once it has ended. That call also reaps
        // it, so the pid must be forgotten: the system may give the number to another process.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            problem_ = "vellum-server ended before it listened: " + contentOf(err);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    problem_ = "vellum-server did not say it listens within 60 seconds: " + contentOf(err);
    kill();
}

ServerProcess::~ServerProcess() { stop(); }

// SIGKILL cannot be caught, so the wait may block. It reaps the child and leaves no zombie.
void ServerProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void ServerProcess::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Still alive five seconds after SIGTERM, so it is ended by force.
    kill();
}

}  // namespace Vellum::Platform::Testing
