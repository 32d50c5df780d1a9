/*
 * Sends one HTTP request at a time and flattens the outcome into a Reply, so callers look at
 * fields instead of catching exceptions. A transport failure leaves `answered` false and gives the
 * error text; an answer fills in status, body and parsed JSON. The field readers accept whatever
 * JSON came, even none.
 */
#include "ServerApi.hpp"

#include "Stats.hpp"

#include <cstdlib>

namespace LoadBench {

// The type must match exactly: 7 is taken, while 7.0 and "7" give the fallback, as does a
// discarded or null document.
std::int64_t intField(const nlohmann::json& object, const char* key, std::int64_t fallback) {
    if (!object.is_object()) return fallback;
    auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>() : fallback;
}

std::string stringField(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool boolField(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return false;
    auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

ServerApi::ServerApi(const std::string& host, int port) : client_(host, port) {
    client_.set_keep_alive(true);
    client_.set_tcp_nodelay(true);
    client_.set_connection_timeout(std::chrono::seconds(2));
    // Long enough for a loaded server; a server that hangs shows as an attempt without answer.
    client_.set_read_timeout(std::chrono::seconds(20));
    client_.set_write_timeout(std::chrono::seconds(5));
}

Reply ServerApi::send(std::string_view method, const std::string& path, const std::string& body,
                      const std::string& accessToken, const std::string& idempotencyKey) {
    httplib::Headers headers;
    if (!accessToken.empty()) headers.emplace("Authorization", "Bearer " + accessToken);
    if (!idempotencyKey.empty()) headers.emplace("Idempotency-Key", idempotencyKey);
    const auto start = Clock::now();
    // A method other than GET and PUT goes out as POST, and `body` is not used for GET.
    httplib::Result result = method == "GET"  ? client_.Get(path, headers)
                             : method == "PUT" ? client_.Put(path, headers, body, "application/json")
                                               : client_.Post(path, headers, body, "application/json");
    Reply reply;
    reply.seconds = secondsBetween(start, Clock::now());
    if (!result) {
        reply.error = httplib::to_string(result.error());
        return reply;
    }
    reply.answered = true;
    reply.status = result->status;
    reply.body = result->body;
    // With exceptions turned off, a body that is not JSON, an empty one included, gives a
    // discarded value, which the field readers treat as no object.
    reply.json = nlohmann::json::parse(reply.body, nullptr, false);
    // atoi reads a Retry-After given as a date as 0.
    if (result->has_header("Retry-After")) reply.retryAfterSeconds = std::atoi(result->get_header_value("Retry-After").c_str());
    return reply;
}

}  // namespace LoadBench
