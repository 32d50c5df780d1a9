/*
 * Runs an HTTP/1 server, over TLS when a certificate is set, in front of a `Router`. The accepting
 * loop gives each new socket to one of the event loops in turn, within the connection limits; a
 * `Session` then reads a request on that loop, has a worker thread run the route, and returns to
 * the loop to write the answer. `listen()` must succeed before `run()`, which blocks until
 * `stop()`. Sessions live as long as a pending operation holds them, and their end frees their
 * place in the connection count.
 */
#include "Server/Http/HttpServer.hpp"

#include "Server/Http/UrlText.hpp"

// ThreadSanitizer does not model the fences Asio's SSL code uses; GCC says so for every use.
#if defined(__SANITIZE_THREAD__) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wtsan"
#endif

#include <utility>  // (Boost 1.74's Asio uses std::exchange without including it)

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <strings.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Vellum::Server::Http {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Open connections per client address and in all.
class ConnectionCount {
public:
    ConnectionCount(std::size_t perAddress, std::size_t total) : perAddress_(perAddress), most_(total) {}

    // True takes a place that must be returned by one `give` with the same address. With two per
    // address, a third connection is refused until one of the first two ends.
    bool take(const std::string& address) {
        std::lock_guard lock(mutex_);
        auto& count = byAddress_[address];
        if (count >= perAddress_ || total_ >= most_) {
            // The look-up above made an entry for a new address; it is removed on refusal, so
            // refused addresses do not pile up in the map.
            if (count == 0) byAddress_.erase(address);
            return false;
        }
        ++count;
        ++total_;
        return true;
    }
    void give(const std::string& address) {
        std::lock_guard lock(mutex_);
        const auto found = byAddress_.find(address);
        if (found == byAddress_.end()) return;
        --total_;
        // An address leaves the map with its last connection, which keeps the map no larger than
        // the number of open connections.
        if (--found->second == 0) byAddress_.erase(found);
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::size_t> byAddress_;
    std::size_t total_ = 0;
    const std::size_t perAddress_;
    const std::size_t most_;
};

using BeastRequest = http::request<http::string_body>;
using BeastResponse = http::response<http::string_body>;

Request toRequest(BeastRequest&& from, const std::string& remoteAddress) {
    Request request;
    request.method = std::string(from.method_string());
    const std::string_view target(from.target().data(), from.target().size());
    // "/v1/balances?start=20" splits into the path "/v1/balances" and the query "start=20".
    // Without a '?', `query` is npos and the whole target is the path.
    const auto query = target.find('?');
    request.path = UrlText::decode(target.substr(0, query), false);
    if (query != std::string_view::npos) request.params = UrlText::queryParameters(target.substr(query + 1));
    for (const auto& field : from) {
        request.headers.emplace(std::string(field.name_string()), std::string(field.value()));
    }
    request.body = std::move(from.body());
    request.remoteAddress = remoteAddress;
    return request;
}

BeastResponse toBeast(Response&& from, unsigned version, bool keepAlive) {
    BeastResponse answer{static_cast<http::status>(from.status), version};
    for (const auto& [name, value] : from.headers) {
        // Left out because `keep_alive` below writes this header itself, from the decision already
        // made in `work`.
        if (strcasecmp(name.c_str(), "Connection") != 0) answer.insert(name, value);
    }
    answer.body() = std::move(from.body);
    answer.keep_alive(keepAlive);
    // Sets Content-Length from the body, so it must come after the body is in place.
    answer.prepare_payload();
    return answer;
}

}  // namespace

struct HttpServer::Impl {
    // The parameter hides the member of the same name and is moved from at once, so everything
    // after reads `this->settings`. The members are built in the order they are declared: the
    // acceptor needs the first loop to exist already.
    Impl(const Router& router, ServerSettings settings)
        : router(router),
          settings(std::move(settings)),
          connections(this->settings.connectionsPerAddress, this->settings.maxConnections),
          loops(makeLoops(this->settings.eventThreads)),
          acceptor(*loops.front()),
          workers(this->settings.workerThreads) {
        // Without a certificate file `tls` stays empty, and `accept` starts plain sessions.
        if (!this->settings.certificateFile.empty()) {
            tls.emplace(asio::ssl::context::tls_server);
            tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                             asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
            beast::error_code ec;
            tls->use_certificate_chain_file(this->settings.certificateFile, ec);
            // Tried only when the chain was loaded, so that `ec` still holds the first failure
            // when it is reported.
            if (!ec) tls->use_private_key_file(this->settings.keyFile, asio::ssl::context::pem, ec);
            if (ec) throw std::runtime_error("the certificate or key cannot be used: " + ec.message());
        }
    }

    // Makes at least one loop even for a count of 0, since the acceptor, the resolver and `run`
    // use the first without asking.
    static std::vector<std::unique_ptr<asio::io_context>> makeLoops(std::size_t count) {
        std::vector<std::unique_ptr<asio::io_context>> made;
        for (std::size_t i = 0; i < std::max<std::size_t>(count, 1); ++i) made.push_back(std::make_unique<asio::io_context>());
        return made;
    }
    void accept();
    template <class Stream>
    void startSession(Stream stream, std::string address);

    const Router& router;
    const ServerSettings settings;
    // Must stay above `loops`: sessions held by handlers still queued on a loop are destroyed with
    // that loop, and give their address back here.
    ConnectionCount connections;
    std::optional<asio::ssl::context> tls;
    // One event loop per event thread, each owning the sockets given to it in turn: with one
    // loop shared by two threads, one of them was busy all the time at a few thousand requests
    // a second while the other did little.
    std::vector<std::unique_ptr<asio::io_context>> loops;
    std::size_t nextLoop = 0;  // (only the accepting loop's thread moves it)
    tcp::acceptor acceptor;
    // Last: destroyed (joined) first, while the event loop its work posts to still exists.
    asio::thread_pool workers;
};

namespace {

// One client connection: reads a request whole under its deadline, hands it to a worker,
// writes the answer, and reads the next one while the client keeps the connection.
template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
public:
    Session(Stream stream, std::string address, HttpServer::Impl& server, ConnectionCount& connections)
        : stream_(std::move(stream)), address_(std::move(address)), server_(server), connections_(connections) {}
    // Pairs with the `take` in `accept`, whichever way the connection ended.
    ~Session() { connections_.give(address_); }

    auto executor() { return beast::get_lowest_layer(stream_).get_executor(); }

    void start() {
        if constexpr (kTls) {
            // The handshake has a deadline of its own; `readRequest` sets a fresh one for the
            // request.
            socket().expires_after(server_.settings.requestDeadline);
            stream_.async_handshake(asio::ssl::stream_base::server,
                                    beast::bind_front_handler(&Session::onHandshake, this->shared_from_this()));
        } else {
            readRequest();
        }
    }

private:
    // Chosen at compile time, because a plain stream has no handshake or TLS shutdown to call.
    static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

    beast::tcp_stream& socket() { return beast::get_lowest_layer(stream_); }

    void onHandshake(beast::error_code ec) {
        if (!ec) readRequest();
    }

    void readRequest() {
        // A parser serves one message, so each request gets a new one. `buffer_` is kept, as it
        // may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.settings.maxHeaderBytes));
        parser_->body_limit(server_.settings.maxBodyBytes);
        // Covers header and body together: `onHeader` does not renew it, so a body sent slowly
        // uses up the same time.
        socket().expires_after(server_.settings.requestDeadline);
        http::async_read_header(stream_, buffer_, *parser_,
                                beast::bind_front_handler(&Session::onHeader, this->shared_from_this()));
    }

    void onHeader(beast::error_code ec, std::size_t) {
        if (ec == http::error::header_limit) return refuse(431);
        if (ec == http::error::body_limit) return refuse(413);  // from the Content-Length, before the body
        // The client left or ran out of time, so there is nobody to answer.
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted) {
            return close();
        }
        if (ec) return refuse(400);
        const auto& request = parser_->get();
        // Counted apart from the byte limit, which many very short lines could stay under.
        if (static_cast<std::size_t>(std::distance(request.begin(), request.end())) > server_.settings.maxHeaderLines) {
            return refuse(431);
        }
        // A body must state its length, and fit the limit, before any of it is read: a chunked
        // one could only be judged as it arrives.
        if (parser_->chunked() || request.find(http::field::transfer_encoding) != request.end()) return refuse(413);
        // A body of exactly the limit passes.
        if (const auto length = parser_->content_length(); length && *length > server_.settings.maxBodyBytes) {
            return refuse(413);
        }
        // A request without a body, such as a plain GET, is complete with its header.
        if (parser_->is_done()) return dispatch();
        http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&Session::onBody, this->shared_from_this()));
    }

    void onBody(beast::error_code ec, std::size_t) {
        if (ec == http::error::body_limit) return refuse(413);
        if (ec == beast::error::timeout || ec == http::error::end_of_stream || ec == asio::error::operation_aborted) {
            return close();
        }
        if (ec) return refuse(400);
        dispatch();
    }

    // The route runs on a worker thread; nothing of this connection is touched meanwhile.
    void dispatch() {
        // The read deadline must not run on while the route works; `write` sets the next one.
        socket().expires_never();
        asio::post(server_.workers, [self = this->shared_from_this()] { self->work(); });
    }

    void work() {
        // Takes the message out of the parser. The version and the keep-alive wish are read before
        // `toRequest` moves it away.
        BeastRequest beastRequest = parser_->release();
        const unsigned version = beastRequest.version();
        const bool keepAlive = beastRequest.keep_alive();
        Request request = toRequest(std::move(beastRequest), address_);
        Response response;
        server_.router.handle(request, response);
        // A route can end the connection by setting this header, even if the client wished to keep
        // it.
        const bool close = response.headers.count("Connection") != 0 && response.headers.find("Connection")->second == "close";
        // Back to the connection's own strand: the stream may not be used from a worker thread
        // while the loop could touch it. The captured `self` keeps the session alive on the way.
        asio::post(stream_.get_executor(),
                   [self = this->shared_from_this(), answer = toBeast(std::move(response), version, keepAlive && !close)]() mutable {
                       self->write(std::move(answer));
                   });
    }

    // Answers a request the transport refused, then closes: what is left of it is not read.
    void refuse(int status) {
        Response response;
        server_.router.answerStatus(status, response);
        // Version 11 is HTTP/1.1, used because the request may not have been parsed far enough to
        // give its own. The false makes `onWrite` close after the answer.
        write(toBeast(std::move(response), 11, false));
    }

    void write(BeastResponse answer) {
        // Kept in a member because the asynchronous write only refers to the message, which must
        // exist until `onWrite`.
        answer_ = std::move(answer);
        socket().expires_after(server_.settings.writeDeadline);
        http::async_write(stream_, answer_, beast::bind_front_handler(&Session::onWrite, this->shared_from_this()));
    }

    void onWrite(beast::error_code ec, std::size_t) {
        // Starting nothing new drops the last reference, which destroys the session and closes its
        // socket.
        if (ec) return;
        if (!answer_.keep_alive()) return close();
        readRequest();
    }

    void close() {
        beast::error_code ignored;
        if constexpr (kTls) {
            // The TLS goodbye waits for the client's, which may never come, so it gets two
            // seconds. The empty handler is there to hold the session until then.
            socket().expires_after(std::chrono::seconds(2));
            stream_.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
        } else {
            // Only the sending side is shut: the client sees the end of the answer. The socket
            // itself closes with the session, once no handler holds it.
            socket().socket().shutdown(tcp::socket::shutdown_send, ignored);
        }
    }

    Stream stream_;
    std::string address_;
    HttpServer::Impl& server_;
    ConnectionCount& connections_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    BeastResponse answer_;
};

}  // namespace

// The address must already have been counted by `connections.take`, since the session gives it
// back when it is destroyed.
template <class Stream>
void HttpServer::Impl::startSession(Stream stream, std::string address) {
    // Started on its own loop's thread (the accepting loop's thread may be another).
    auto session = std::make_shared<Session<Stream>>(std::move(stream), std::move(address), *this, connections);
    asio::dispatch(session->executor(), [session] { session->start(); });
}

void HttpServer::Impl::accept() {
    // Taken in turn: with three loops, connections go to 0, 1, 2, 0 and so on. The strand made
    // from the loop becomes the socket's executor, so one connection's handlers never run at the
    // same time.
    asio::io_context& loop = *loops[nextLoop++ % loops.size()];
    acceptor.async_accept(asio::make_strand(loop), [this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
        if (!ec) {
            beast::error_code ignored;
            const auto peer = socket.remote_endpoint(ignored);
            // The client may be gone already, leaving no address to read; such connections are
            // counted together under one name.
            std::string address = ignored ? std::string("unknown") : peer.address().to_string();
            if (connections.take(address)) {
                socket.set_option(tcp::no_delay(true), ignored);
                if (tls) {
                    startSession(beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(socket)), *tls),
                                 std::move(address));
                } else {
                    startSession(beast::tcp_stream(std::move(socket)), std::move(address));
                }
            }
            // (Past the limits the socket closes here, unanswered.)
        }
        // Each accept takes one connection, so the next must be asked for here, after a refused
        // one too. Only a closed acceptor ends the chain.
        accept();
    });
}

HttpServer::HttpServer(const Router& router, ServerSettings settings)
    : impl_(std::make_unique<Impl>(router, std::move(settings))) {}

// `run()` must have returned before this, as the loops are destroyed here. Joining the workers
// waits for routes that are queued or running, which still use the router; what they post to the
// stopped loops is not run.
HttpServer::~HttpServer() {
    stop();
    impl_->workers.join();
}

// Returns the port in use, or -1 when any step fails. With port 0 the system picks a free one, and
// the value returned is how the caller learns it. Only the first address the name resolves to is
// tried.
int HttpServer::listen() {
    beast::error_code ec;
    // An address, or a name of this machine ("localhost").
    tcp::resolver resolver(*impl_->loops.front());
    const auto found = resolver.resolve(impl_->settings.address, std::to_string(impl_->settings.port),
                                        tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || found.empty()) return -1;
    const tcp::endpoint endpoint = found.begin()->endpoint();
    auto& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // Lets a restarted server bind its port while old connections are still fading out.
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(impl_->settings.listenBacklog, ec);
    if (ec) return -1;
    return acceptor.local_endpoint().port();
}

// The calling thread runs the first loop, which also accepts; with four loops, three more threads
// are started. It returns once all of them have stopped.
void HttpServer::run() {
    impl_->accept();
    // A loop with no socket yet has nothing to do, and would return at once: kept until stop().
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> kept;
    for (auto& loop : impl_->loops) kept.push_back(asio::make_work_guard(*loop));
    std::vector<std::thread> others;
    for (std::size_t i = 1; i < impl_->loops.size(); ++i) others.emplace_back([loop = impl_->loops[i].get()] { loop->run(); });
    impl_->loops.front()->run();
    for (auto& thread : others) thread.join();
}

void HttpServer::stop() {
    // The acceptor is used by the first loop's thread, so closing it is posted there and not done
    // on the caller's.
    asio::post(*impl_->loops.front(), [impl = impl_.get()] {
        beast::error_code ignored;
        impl->acceptor.close(ignored);
    });
    // Each `run()` returns after the handler it is in, without waiting for open connections to
    // finish. Stopping a loop is allowed from another thread.
    for (auto& loop : impl_->loops) loop->stop();
}

}  // namespace Vellum::Server::Http
