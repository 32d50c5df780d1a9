#pragma once

namespace Vellum::Server {

// vellum-server's command line: opens the store, serves the protocol until SIGTERM or
// SIGINT, and returns the process's exit status.
int runServer(int argc, char** argv);

}  // namespace Vellum::Server
