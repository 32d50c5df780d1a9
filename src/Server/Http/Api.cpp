#include "Server/Http/Api.hpp"

#include "Server/Http/Answers.hpp"
#include "Server/Http/Requests.hpp"
#include "Server/Http/Routes.hpp"
#include "Server/Store/Refusal.hpp"
#include "Server/Store/Store.hpp"

#include "Platform/Log.hpp"
#include "Platform/Services/Embedded/Sha256.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace Vellum::Server {

using namespace Answers;

Api::Api(Store& store, ApiSettings settings)
    : store_(store), settings_(settings), limiter_(settings.ratePerSecond, settings.burst) {}

void Api::install(httplib::Server& server) {
    // Larger bodies are answered 413 from their Content-Length, before they are read.
    server.set_payload_max_length(settings_.maxBodyBytes);

    // Runs before a body is read: a caller over its rate is turned away cheaply.
    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        const std::string token = Requests::bearerToken(request);
        const std::string caller =
            token.empty() ? "address:" + request.remote_addr : "token:" + Platform::Embedded::sha256Hex(token);
        if (const auto wait = limiter_.take(caller)) {
            response.set_header("Retry-After", std::to_string(*wait));
            refuse(response, ServiceErrorCode::Unavailable, "too many requests; try again in " + std::to_string(*wait) + " s");
            response.status = 429;
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // httplib's own refusals (no such route, too large, a request it cannot parse) in the
    // protocol's form.
    server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const int status = response.status;
        if (status == 413) {
            // (httplib also refuses a form-encoded body past 8 KiB; the protocol sends JSON only.)
            answer(response, 413, errorBody(ServiceErrorCode::LimitExceeded, "the request is too large (256 KiB at most)"));
        } else if (status == 404) {
            answer(response, 404, errorBody(ServiceErrorCode::NotFound, "no such call"));
        } else if (status < 500) {
            answer(response, status, errorBody(ServiceErrorCode::InvalidArgument, "malformed request"));
        } else {
            answer(response, status, errorBody(ServiceErrorCode::Internal, "the server failed"));
        }
        return httplib::Server::HandlerResponse::Handled;
    }));
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        refuse(response, ServiceErrorCode::Internal, "the server failed");
    });

    server.Get("/v1/health", guarded([](const httplib::Request&, httplib::Response& response) {
        answer(response, 200, dump({{"ok", true}, {"version", 1}}));
    }));

    Routes::addSessionRoutes(server, store_);
    Routes::addEconomyRoutes(server, store_);
    Routes::addCloudRoutes(server, store_);
    Routes::addOperationRoutes(server, store_);
}

}  // namespace Vellum::Server
