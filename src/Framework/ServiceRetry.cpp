/*
 * Holds the parts of the retry logic that do not depend on the request's type: the wait for the
 * player's tap and the log lines of a round. The retry loop logs each failed try, then the failed
 * round, and awaits WaitForRetryTap only when the policy asks the player.
 */
#include "Framework/ServiceRetry.hpp"

#include "Framework/ConnectionPrompt.hpp"
#include "Platform/Engine.hpp"

#include <sstream>

namespace Vellum {

std::string secondsText(double seconds) {
    std::ostringstream text;
    // Stream formatting drops trailing zeros, where std::to_string would give "0.500000".
    text << seconds;
    return text.str();
}

// `what` is taken by value because it is used after the wait. `message` stays a bare pointer, so
// its text must live until the panel has been shown.
Platform::Routine WaitForRetryTap(std::string what, const char* message) {
    auto retry = ConnectionPrompt::Show(Platform::Engine::current(), message ? message : ConnectionPrompt::kMessage);
    auto tapped = [retry] { return *retry; };
    co_await Platform::WaitUntil(tapped);
    Platform::Log::info(what + ": trying again");
}

namespace detail {

// Called only when another try follows: with the default policy the delays are 0.5, 1 and 2
// seconds, and the fourth failure goes to logRoundFailed.
void logRetry(const std::string& what, int attempt, int attempts, const std::string& error, double delay) {
    Platform::Log::info(what + " failed (try " + std::to_string(attempt) + " of " + std::to_string(attempts) +
                        "): " + error + "; trying again in " + secondsText(delay) + " s");
}

void logRoundFailed(const std::string& what, int attempts, const std::string& error, WhenRetriesRunOut then) {
    if (then == WhenRetriesRunOut::GiveUp) {
        Platform::Log::error(what + " failed " + std::to_string(attempts) + " times, giving up: " + error);
    } else {
        Platform::Log::error(what + " failed " + std::to_string(attempts) + " times: " + error +
                             "; the connection failed, waiting for the player to try again");
    }
}

}  // namespace detail

}  // namespace Vellum
