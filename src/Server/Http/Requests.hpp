#pragma once

#include "Server/Store/Store.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace httplib {
struct Request;
}

namespace Vellum::Server {

// Reading a request: anything malformed or of the wrong type is refused as InvalidArgument.
namespace Requests {

nlohmann::json body(const httplib::Request& request);
std::string text(const nlohmann::json& body, const char* field);
std::int64_t integer(const nlohmann::json& value, const char* what);
std::optional<std::int64_t> optionalInteger(const nlohmann::json& body, const char* field);
TextMap textMap(const nlohmann::json& value, const char* what);
std::vector<std::string> textList(const nlohmann::json& body, const char* field);
// A query parameter as a whole number, or `fallback` when absent.
std::int64_t queryInteger(const httplib::Request& request, const char* name, std::int64_t fallback);
std::optional<std::int64_t> optionalQueryInteger(const httplib::Request& request, const char* name);
// The bearer token of the Authorization header, or empty.
std::string bearerToken(const httplib::Request& request);
// The Idempotency-Key header: empty when absent, refused when malformed.
std::string idempotencyKey(const httplib::Request& request);

}  // namespace Requests

}  // namespace Vellum::Server
