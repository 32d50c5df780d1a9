/*
 * Supplies the error line and the wait for the retry loop in the header. After a failed request
 * the loop calls logFailed and then, unless its policy gives up, WaitForRetryTap before asking
 * again.
 */
#include "Framework/ServiceRetry.hpp"

#include "Framework/ConnectionPrompt.hpp"
#include "Platform/Engine.hpp"

namespace Vellum {

// `what` is taken by value because it is read after the wait, when a caller's string may be gone.
// `message` is only a pointer, so its text must last at least until the panel is shown.
Platform::Routine WaitForRetryTap(std::string what, const char* message) {
    auto retry = ConnectionPrompt::Show(Platform::Engine::current(), message ? message : ConnectionPrompt::kMessage);
    auto tapped = [retry] { return *retry; };
    co_await Platform::WaitUntil(tapped);
    Platform::Log::info(what + ": trying again");
}

bool isTransient(Platform::ServiceErrorCode code) {
    using Platform::ServiceErrorCode;
    return code == ServiceErrorCode::Unavailable || code == ServiceErrorCode::Internal ||
           code == ServiceErrorCode::Injected;
}

namespace detail {

void logFailed(const std::string& what, const Platform::ServiceError& error, WhenRetriesRunOut then) {
    const char* kind = isTransient(error.code) ? " failed" : " was refused";
    if (then == WhenRetriesRunOut::GiveUp) {
        Platform::Log::error(what + kind + ", giving up: " + error.message);
    } else {
        Platform::Log::error(what + kind + ": " + error.message +
                             (isTransient(error.code) ? "; the connection failed" : "") +
                             ", waiting for the player to try again");
    }
}

}  // namespace detail

}  // namespace Vellum
