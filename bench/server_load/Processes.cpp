/*
 * Starts and ends the bench's two outside helpers, a database cluster run by a script and the
 * server under load, with posix_spawn and waitpid. A script call is waited for and gives back its
 * first line of output, while the server runs on with its output appended to a log that start
 * reads until the listening line appears. The server object holds one child at a time: start sets
 * the process id, it returns to -1 once the child is reaped, and the other methods go by it.
 */
#include "Processes.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace LoadBench {

namespace {

// Runs `argv`, waits for it, and returns its first line of output; throws when it fails.
std::string runForLine(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    // The pointers lead into the strings of argv, which must live until the spawn. posix_spawn
    // takes the first one as a path and does not search PATH.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this copy of the write end left open, read would never see the end of the output, even
    // after the child had closed its own.
    close(pipeFds[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n;
        // Up to the first line only: a server the script leaves running may hold the pipe open.
        while (output.find('\n') == std::string::npos &&
               ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
            if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    // Reported only after both pipe ends are closed, so a failed spawn leaves no descriptor
    // behind.
    if (spawned != 0) throw std::runtime_error("could not run " + argv[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // The message names argv[1], so callers pass at least two arguments.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " " + argv[1] + " failed");
    const auto end = output.find('\n');
    // Without a newline, end is npos and the whole output is returned.
    return output.substr(0, end);
}

}  // namespace

PgCluster::PgCluster(std::filesystem::path script, std::filesystem::path dir) : script_(std::move(script)), dir_(std::move(dir)) {
    url_ = runForLine({script_.string(), "start", dir_.string()});
    if (url_.rfind("postgres", 0) != 0) {
        // A destructor does not run for an object whose constructor throws, so the cluster is
        // stopped here. An error from stopping is dropped in favour of the one thrown below.
        try {
            runForLine({script_.string(), "stop", dir_.string()});
        } catch (const std::exception&) {
        }
        throw std::runtime_error("pg-cluster printed no connection URL: " + url_);
    }
}

PgCluster::~PgCluster() {
    // An exception leaving a destructor would end the process, so a failed stop is only printed.
    try {
        runForLine({script_.string(), "stop", dir_.string()});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stopping the PostgreSQL cluster: %s\n", e.what());
    }
}

ServerProcess::ServerProcess(std::filesystem::path binary, std::vector<std::string> arguments, std::filesystem::path log)
    : binary_(std::move(binary)), arguments_(std::move(arguments)), log_(std::move(log)) {}

ServerProcess::~ServerProcess() { stop(); }

// The process id is overwritten here, so an earlier server has to be stopped or killed first.
void ServerProcess::start(int port) {
    // The log grows across restarts and still holds the listening line of an earlier process.
    // Reading from its old end finds only what the new one writes.
    const auto offset = std::filesystem::exists(log_) ? std::filesystem::file_size(log_) : 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> argv{binary_.string()};
    argv.insert(argv.end(), arguments_.begin(), arguments_.end());
    argv.insert(argv.end(), {"--port", std::to_string(port)});
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid_ = -1;
        throw std::runtime_error("could not run " + binary_.string());
    }

    const std::string marker = "vellum-server listening on ";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(log_);
        in.seekg(static_cast<std::streamoff>(offset));
        std::string line;
        while (std::getline(in, line)) {
            const auto at = line.find(marker);
            if (at == std::string::npos) continue;
            // The last colon is taken because the address may contain others; a line ending in
            // ":8080" gives 8080.
            const auto colon = line.rfind(':');
            port_ = std::stoi(line.substr(colon + 1));
            return;
        }
        int status = 0;
        // This also reaps the child, so the id must be dropped: the system may give it to another
        // process.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("vellum-server exited before listening; see " + log_.string());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Without this, a server that is running but silent would outlive the failed start.
    kill();
    throw std::runtime_error("vellum-server did not say it listens within 60 s; see " + log_.string());
}

bool ServerProcess::exited(std::string& how) {
    if (pid_ <= 0) return false;
    int status = 0;
    // The result is 0 while the child runs. Its status can be collected once, so an exit is
    // reported by a single call.
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    how = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                              : "exit status " + std::to_string(WEXITSTATUS(status));
    return true;
}

void ServerProcess::kill() {
    // For the system call an id of 0 or -1 means a whole set of processes instead of one child, so
    // it must not get that far.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    // Waits until the process is really gone and leaves no zombie behind.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void ServerProcess::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // 100 polls 50 ms apart give the server about 5 s to end by itself before SIGKILL.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill();
}

}  // namespace LoadBench
