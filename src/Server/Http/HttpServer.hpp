#pragma once

#include "Server/Http/Router.hpp"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace Vellum::Server::Http {

struct ServerSettings {
    std::string address = "127.0.0.1";
    int port = 0;  // 0: any free port
    // Both given: the server speaks TLS (PEM files).
    std::string certificateFile;
    std::string keyFile;
    // Threads that wait on the sockets (reading and writing never blocks one; each has the
    // sockets it was given), and the threads that run the routes (their store work); a slow or
    // idle client holds neither.
    std::size_t eventThreads = 4;
    std::size_t workerThreads = 32;
    std::size_t maxBodyBytes = 256 * 1024;
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxHeaderLines = 100;
    // A request (its headers and body) must arrive whole within this time of the server
    // waiting for it, however it trickles in; an answer must be taken within the write deadline.
    // An idle kept-alive connection is closed after the request deadline too.
    std::chrono::milliseconds requestDeadline{10'000};
    std::chrono::milliseconds writeDeadline{10'000};
    // Open connections: per client address, and in all. Past them a new one is closed at once.
    std::size_t connectionsPerAddress = 256;
    std::size_t maxConnections = 20'000;
    int listenBacklog = 1024;
};

// The hosted services' HTTP/1.1 server: event-driven sockets (Boost.Beast over Asio) and a
// fixed pool of worker threads for the routes. A request is read whole (bounded) before its
// route runs; malformed, oversized or late requests are answered (or cut off) by the server.
class HttpServer {
public:
    // Throws std::runtime_error when the certificate or key cannot be used.
    HttpServer(const Router& router, ServerSettings settings);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens; the port (the one chosen for port 0), or -1 when it cannot.
    int listen();
    // Serves on the calling thread (and the other event threads) until stop().
    void run();
    // From any thread, a signal's waiter among them.
    void stop();

    struct Impl;  // (the sockets and threads: HttpServer.cpp)

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace Vellum::Server::Http
