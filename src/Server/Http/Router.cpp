/*
 * Passes a request to the filter, then tries the routes in the order they were added; the first
 * with the same method and a pattern matching the whole path answers, otherwise 404.
 */
#include "Server/Http/Router.hpp"

namespace Vellum::Server::Http {

void Router::add(std::string method, const std::string& pattern, Handler handler) {
    routes_.push_back(Route{std::move(method), std::regex(pattern), std::move(handler)});
}

void Router::handle(Request& request, Response& response) const {
    try {
        if (filter_ && filter_(request, response)) return;
        for (const auto& route : routes_) {
            if (route.method != request.method) continue;
            if (!std::regex_match(request.path, request.matches, route.pattern)) continue;
            route.handler(request, response);
            return;
        }
        answerStatus(404, response);
    } catch (...) {
        // Throws away what was written before the exception, so no half-built headers or body go
        // out with the 500.
        response = Response{};
        answerStatus(500, response);
    }
}

void Router::answerStatus(int status, Response& response) const {
    response.status = status;
    if (statusAnswer_) statusAnswer_(status, response);
}

}  // namespace Vellum::Server::Http
