#pragma once

// One keep-alive HTTP connection to vellum-server, one attempt per call.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace LoadBench {

struct Reply {
    bool answered = false;  // an HTTP answer came back (any status)
    int status = 0;
    std::string body;
    nlohmann::json json;  // discarded when the body is not JSON
    int retryAfterSeconds = 0;
    std::string error;  // when not answered: why
    double seconds = 0;
    bool wasInDoubt = false;  // set by the driver: an earlier attempt of this call got no answer
    bool gaveUp = false;      // set by the driver: no answer before the retry deadline
};

// Fields of an answer, `fallback` when missing or of another type (an answer never throws).
std::int64_t intField(const nlohmann::json& object, const char* key, std::int64_t fallback);
std::string stringField(const nlohmann::json& object, const char* key);
bool boolField(const nlohmann::json& object, const char* key);

class ServerApi {
public:
    ServerApi(const std::string& host, int port);

    // `method` is GET, POST or PUT; `accessToken` and `idempotencyKey` are left out when empty.
    Reply send(std::string_view method, const std::string& path, const std::string& body,
               const std::string& accessToken, const std::string& idempotencyKey);

private:
    httplib::Client client_;
};

}  // namespace LoadBench
