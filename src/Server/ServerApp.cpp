#include "Server/ServerApp.hpp"

#include "Server/Http/Api.hpp"
#include "Server/Http/HttpServer.hpp"
#include "Server/Http/Router.hpp"
#include "Server/Sql/OpenStore.hpp"
#include "Server/Store/Store.hpp"

#include "Platform/Log.hpp"

#include <CLI/CLI.hpp>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace Vellum::Server {

namespace {

using Platform::Log;

struct Options {
    std::string store;
    std::string schema;
    std::string listen = "127.0.0.1";
    int port = 8765;
    std::string cert;
    std::string key;
    std::int64_t tokenSeconds = 3600;
    double rateLimit = 50;
    double burst = 200;
    double signInsPerAddress = 60;
    double signupsPerMinute = 600;
    std::string economy;
    // The request threads each use one store connection at a time: as many threads as
    // connections keeps every connection busy under load, and no request waits for one in the
    // pool (it waits, first come first served, in the queue in front of the threads).
    int threads = 0;  // 0: as many as --db-connections
    int connectionsPerAddress = 256;
    // Enough for PostgreSQL to commit many transactions with one flush of its log under load,
    // and within its default max_connections (100) for one server.
    int dbConnections = 64;
    std::int64_t purgeInactiveDays = 0;  // > 0: purge, then exit instead of serving
};

void addOptions(CLI::App& cli, Options& options) {
    cli.add_option("--store", options.store, "sqlite:PATH or postgresql://user@host:port/database")->required();
    cli.add_option("--schema", options.schema, "PostgreSQL: the schema to use (made when missing)");
    cli.add_option("--listen", options.listen, "the address to listen on (127.0.0.1: this machine only)");
    cli.add_option("--port", options.port, "the port (0: any free port)")->check(CLI::Range(0, 65535));
    cli.add_option("--cert", options.cert, "TLS: the certificate chain (PEM)")->check(CLI::ExistingFile);
    cli.add_option("--key", options.key, "TLS: the private key (PEM)")->check(CLI::ExistingFile);
    cli.add_option("--token-seconds", options.tokenSeconds, "how long an access token lives")->check(CLI::PositiveNumber);
    cli.add_option("--rate-limit", options.rateLimit, "requests per second per caller")->check(CLI::PositiveNumber);
    cli.add_option("--burst", options.burst, "requests a caller may make at once")->check(CLI::PositiveNumber);
    cli.add_option("--signups-per-minute", options.signupsPerMinute, "new players the whole server makes a minute at most")
        ->check(CLI::PositiveNumber);
    cli.add_option("--sign-ins-per-address", options.signInsPerAddress,
                   "sign-ins that may make a player or try a transfer code, per client address a minute")
        ->check(CLI::PositiveNumber);
    cli.add_option("--economy", options.economy, "the currencies and inventory definitions (JSON)")->check(CLI::ExistingFile);
    cli.add_option("--threads", options.threads, "threads that run the requests (their store work); default: as many as --db-connections")
        ->check(CLI::Range(1, 1024));
    cli.add_option("--connections-per-address", options.connectionsPerAddress,
                   "open connections one client address may hold (behind a proxy: all of them)")
        ->check(CLI::Range(1, 1'000'000));
    cli.add_option("--db-connections", options.dbConnections,
                   "PostgreSQL connections the request threads share (all servers' together below PostgreSQL's max_connections)")
        ->capture_default_str()
        ->check(CLI::Range(1, 256));
    cli.add_option("--purge-inactive", options.purgeInactiveDays,
                   "remove the players who signed in only anonymously and not for DAYS days, then exit")
        ->type_name("DAYS")
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{36500}));
}

// Waits for SIGTERM or SIGINT on a thread of its own (the signals are blocked everywhere
// else) and stops the server; also ends when told the server stopped by itself.
class ShutdownOnSignal {
public:
    ShutdownOnSignal() {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGTERM);
        sigaddset(&signals_, SIGINT);
        // Threads inherit the mask of the thread that starts them, so blocking here keeps the
        // signals pending for sigwait instead of ending the process.
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);  // before any other thread starts
    }
    ~ShutdownOnSignal() {
        // Nothing to join when startup failed before start() was called.
        if (!waiter_.joinable()) return;
        // Set before the wake-up below, so that the waiter finds it once sigwait returns and skips
        // stop().
        done_ = true;
        // The waiter sits in sigwait and would block the join for ever; a signal sent to that very
        // thread releases it. If one has already arrived, none is needed.
        if (!fired_) pthread_kill(waiter_.native_handle(), SIGTERM);
        waiter_.join();
    }
    ShutdownOnSignal(const ShutdownOnSignal&) = delete;
    ShutdownOnSignal& operator=(const ShutdownOnSignal&) = delete;

    // Call this at most once: assigning to a thread that is still joinable ends the process.
    void start(std::function<void()> stop) {
        waiter_ = std::thread([this, stop = std::move(stop)] {
            int signal = 0;
            sigwait(&signals_, &signal);
            fired_ = true;
            if (!done_) {
                Log::info(std::string("vellum-server: ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + ", stopping");
                stop();
            }
        });
    }

private:
    sigset_t signals_{};
    std::atomic<bool> done_{false};
    std::atomic<bool> fired_{false};
    std::thread waiter_;
};

// Forgets expired sessions, codes and kept answers now and then.
class Housekeeping {
public:
    explicit Housekeeping(Store& store) : thread_([this, &store] { loop(store); }) {}
    ~Housekeeping() {
        {
            // The flag changes under the mutex so that the change cannot fall between the loop's
            // test and its wait. Otherwise the wake-up could be lost and the join could take up to
            // ten minutes.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Housekeeping(const Housekeeping&) = delete;
    Housekeeping& operator=(const Housekeeping&) = delete;

private:
    void loop(Store& store) {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            // The purge runs without the lock, so the destructor can set the flag meanwhile; its
            // join still waits for a running purge to finish.
            lock.unlock();
            try {
                store.purgeExpired();
            } catch (const std::exception& error) {
                // An exception leaving a thread would end the process. A failed purge is logged
                // and tried again in the next round.
                Log::error(std::string("vellum-server: housekeeping failed: ") + error.what());
            }
            lock.lock();
            // The first purge runs at once and later ones ten minutes apart; the condition ends
            // the wait early on shutdown and ignores spurious wake-ups.
            wake_.wait_for(lock, std::chrono::minutes(10), [this] { return stopping_; });
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    // Declared last because members are built in this order: the thread starts in the constructor
    // and uses the mutex, the condition and the flag at once.
    std::thread thread_;
};

}  // namespace

int runServer(int argc, char** argv) {
    Options options;
    CLI::App cli{"vellum-server: the hosted services of Vellum"};
    addOptions(cli, options);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }
    if (options.cert.empty() != options.key.empty()) {
        std::cerr << "vellum-server: TLS needs both --cert and --key\n";
        return 2;
    }

    ShutdownOnSignal shutdown;
    try {
        const Economy economy = Economy::load(options.economy.empty() ? Economy::defaultFile() : std::filesystem::path(options.economy));
        auto pool = openStore(options.store, options.schema, static_cast<std::size_t>(options.dbConnections));
        StoreSettings storeSettings;
        storeSettings.accessTokenSeconds = options.tokenSeconds;
        Store store(*pool, economy, storeSettings);
        if (options.purgeInactiveDays > 0) {
            const std::int64_t removed = store.purgeInactive(options.purgeInactiveDays);
            store.purgeExpired();
            Log::info("vellum-server: removed " + std::to_string(removed) + " anonymous players not seen for " +
                      std::to_string(options.purgeInactiveDays) + " days");
            std::cout << "vellum-server: removed " << removed << " inactive anonymous players" << std::endl;
            return 0;
        }
        ApiSettings apiSettings;
        apiSettings.ratePerSecond = options.rateLimit;
        apiSettings.burst = options.burst;
        apiSettings.signInsPerAddressPerMinute = options.signInsPerAddress;
        apiSettings.signupsPerMinute = options.signupsPerMinute;
        Api api(store, apiSettings);

        Http::Router router;
        api.install(router);
        Http::ServerSettings serverSettings;
        serverSettings.address = options.listen;
        serverSettings.port = options.port;
        serverSettings.certificateFile = options.cert;
        serverSettings.keyFile = options.key;
        serverSettings.workerThreads = static_cast<std::size_t>(options.threads > 0 ? options.threads : options.dbConnections);
        serverSettings.connectionsPerAddress = static_cast<std::size_t>(options.connectionsPerAddress);
        std::unique_ptr<Http::HttpServer> server;
        try {
            server = std::make_unique<Http::HttpServer>(router, serverSettings);
        } catch (const std::runtime_error&) {
            std::cerr << "vellum-server: the certificate or key cannot be used\n";
            return 1;
        }
        const int port = server->listen();
        if (port <= 0) {
            std::cerr << "vellum-server: cannot listen on " << options.listen << ":" << options.port << "\n";
            return 1;
        }
        const bool loopback = options.listen == "127.0.0.1" || options.listen == "::1" || options.listen == "localhost";
        if (!loopback && options.cert.empty()) {
            Log::error("vellum-server: listening on " + options.listen +
                       " without TLS: bearer tokens cross the network in the clear; give --cert and --key, "
                       "or listen on 127.0.0.1 behind a TLS proxy");
        }
        Housekeeping housekeeping(store);
        Log::info("vellum-server: serving " + describeStore(options.store) + (options.schema.empty() ? "" : " schema " + options.schema) +
                  (options.cert.empty() ? "" : " over TLS"));
        std::cout << "vellum-server listening on " << options.listen << ":" << port << std::endl;
        shutdown.start([&server] { server->stop(); });
        server->run();
        Log::info("vellum-server: stopped");
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "vellum-server: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace Vellum::Server
