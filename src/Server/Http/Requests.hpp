#pragma once

#include "Server/Http/Message.hpp"
#include "Server/Store/Store.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>


namespace Vellum::Server {

// Reading a request: anything malformed or of the wrong type is refused as InvalidArgument.
namespace Requests {

nlohmann::json body(const Http::Request& request);
std::string text(const nlohmann::json& body, const char* field);
std::int64_t integer(const nlohmann::json& value, const char* what);
std::optional<std::int64_t> optionalInteger(const nlohmann::json& body, const char* field);
TextMap textMap(const nlohmann::json& value, const char* what);
std::vector<std::string> textList(const nlohmann::json& body, const char* field);
// A query parameter as a whole number, or `fallback` when absent.
std::int64_t queryInteger(const Http::Request& request, const char* name, std::int64_t fallback);
std::optional<std::int64_t> optionalQueryInteger(const Http::Request& request, const char* name);
// The bearer token of the Authorization header, or empty.
std::string bearerToken(const Http::Request& request);
// The Idempotency-Key header: empty when absent, refused when malformed.
std::string idempotencyKey(const Http::Request& request);

}  // namespace Requests

}  // namespace Vellum::Server
