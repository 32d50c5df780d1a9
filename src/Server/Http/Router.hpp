#pragma once

#include "Server/Http/Message.hpp"

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace Vellum::Server::Http {

// Finds the route of a request (method and a pattern the whole path matches) and runs it on
// the worker thread that handles the request.
class Router {
public:
    using Handler = std::function<void(const Request&, Response&)>;
    // Runs before routing; answers true when it has answered the request itself.
    using Filter = std::function<bool(const Request&, Response&)>;
    // Writes the answer for a status the router or the transport decided (404, 400, 413, 431, 500).
    using StatusAnswer = std::function<void(int status, Response&)>;

    void Get(const std::string& pattern, Handler handler) { add("GET", pattern, std::move(handler)); }
    void Post(const std::string& pattern, Handler handler) { add("POST", pattern, std::move(handler)); }
    void Put(const std::string& pattern, Handler handler) { add("PUT", pattern, std::move(handler)); }
    void Delete(const std::string& pattern, Handler handler) { add("DELETE", pattern, std::move(handler)); }
    void setFilter(Filter filter) { filter_ = std::move(filter); }
    void setStatusAnswer(StatusAnswer answer) { statusAnswer_ = std::move(answer); }

    // Answers `request` (`request.matches` is set for the route that runs).
    void handle(Request& request, Response& response) const;
    // The answer for a status decided before any route (a malformed or too large request).
    void answerStatus(int status, Response& response) const;

private:
    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;
    };
    void add(std::string method, const std::string& pattern, Handler handler);

    std::vector<Route> routes_;
    Filter filter_;
    StatusAnswer statusAnswer_;
};

}  // namespace Vellum::Server::Http
