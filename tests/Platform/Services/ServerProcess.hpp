#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Vellum::Platform::Testing {

// This build has a vellum-server to start.
bool serverBinaryBuilt();

// The PostgreSQL cluster the server cases use (VELLUM_TEST_POSTGRES), or nothing.
std::optional<std::string> testPostgresUrl();

// A vellum-server started as a child process for one test, on a schema of its own; stopped
// (SIGTERM, then SIGKILL) when it goes.
class ServerProcess {
public:
    // Starts the server with `--store STORE --schema SCHEMA --port PORT` (0: any free one)
    // plus `extraArguments`, and waits for its "vellum-server listening on HOST:PORT" line.
    // `workDirectory` keeps its output. On failure `running()` is false and `problem()` says why.
    ServerProcess(const std::string& store, const std::string& schema, const std::filesystem::path& workDirectory,
                  int port = 0, std::vector<std::string> extraArguments = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool running() const { return pid_ > 0 && port_ > 0; }
    const std::string& problem() const { return problem_; }
    std::string url() const { return "http://" + host_ + ":" + std::to_string(port_); }
    int port() const { return port_; }
    // Kills it at once, as a crash would (no chance to finish anything).
    void kill();
    void stop();

private:
    pid_t pid_ = -1;
    std::string host_;
    int port_ = 0;
    std::string problem_;
};

// A fresh schema name ("t_" and 16 hex digits).
std::string freshSchemaName();

}  // namespace Vellum::Platform::Testing
