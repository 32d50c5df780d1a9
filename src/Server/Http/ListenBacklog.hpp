#pragma once

namespace Vellum::Server {

// cpp-httplib listens with a backlog of 5, built into the library: a crowd of clients
// reconnecting at once (after a restart) overflows it and waits a second for the SYN to be
// sent again. Linux takes a second listen() on a listening socket as a new backlog, so this
// finds the server's socket (the one listening on `port`) and raises it. Returns whether it did.
bool raiseListenBacklog(int port, int backlog);

}  // namespace Vellum::Server
