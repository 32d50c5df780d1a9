#pragma once

// The PostgreSQL cluster and the vellum-server process the load runs against.

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace LoadBench {

// A cluster made and started by scripts/pg-cluster in `dir`, stopped on destruction.
class PgCluster {
public:
    PgCluster(std::filesystem::path script, std::filesystem::path dir);
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    const std::string& url() const { return url_; }

private:
    std::filesystem::path script_;
    std::filesystem::path dir_;
    std::string url_;
};

// vellum-server as a child process, its output appended to one log file.
class ServerProcess {
public:
    ServerProcess(std::filesystem::path binary, std::vector<std::string> arguments, std::filesystem::path log);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts it on `port` (0: any free one, the first time) and waits for its "listening" line.
    void start(int port = 0);
    // SIGKILL, and reaps it.
    void kill();
    // SIGTERM, then SIGKILL after a few seconds.
    void stop();
    // Whether it ended by itself (reaped); `how` says how.
    bool exited(std::string& how);
    int port() const { return port_; }
    bool running() const { return pid_ > 0; }

private:
    std::filesystem::path binary_;
    std::vector<std::string> arguments_;
    std::filesystem::path log_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace LoadBench
