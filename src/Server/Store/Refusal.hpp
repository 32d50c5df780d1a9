#pragma once

#include "Platform/Services/ServiceTask.hpp"

#include <exception>
#include <string>
#include <string_view>

namespace Vellum::Server {

using Platform::ServiceErrorCode;

// A request the store refuses, with the service error code the client gets back.
class Refusal : public std::exception {
public:
    Refusal(ServiceErrorCode code, std::string message, std::string subject = {})
        : code_(code), message_(std::move(message)), subject_(std::move(subject)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    ServiceErrorCode code() const { return code_; }
    const std::string& message() const { return message_; }
    // What refused it (a currency, an item id, a cloud key), or empty.
    const std::string& subject() const { return subject_; }

private:
    ServiceErrorCode code_;
    std::string message_;
    std::string subject_;
};

// The name of a code as the protocol spells it ("InvalidArgument", ...).
std::string_view errorCodeName(ServiceErrorCode code);

}  // namespace Vellum::Server
