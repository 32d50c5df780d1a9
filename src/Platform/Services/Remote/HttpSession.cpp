/*
 * Sends calls to the services' server over one HTTP client and keeps the session they run under.
 * send() is the way in: it passes the call to exchange(), which repeats it while that is allowed,
 * renews the session once on a 401, and turns the final answer into JSON or a ServiceFailure.
 * begin() takes the tokens from a session answer and end() drops them; both also clear the
 * remembered item and cloud versions. None of these methods takes a lock, so calls on a session
 * must come one at a time.
 */
#include "Platform/Services/Remote/HttpSession.hpp"

#include "Platform/Log.hpp"
#include "Platform/Services/Embedded/PrivateFiles.hpp"
#include "Platform/Services/ServiceCalls.hpp"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <thread>

namespace Vellum::Platform::Remote {

namespace {

constexpr std::size_t kIdempotencyKeyBytes = 16;  // 32 hex digits
constexpr std::size_t kMaxTokenLength = 512;

const char* methodName(HttpCall::Method method) {
    switch (method) {
        case HttpCall::Method::Get: return "GET";
        case HttpCall::Method::Post: return "POST";
        case HttpCall::Method::Put: return "PUT";
        case HttpCall::Method::Delete: return "DELETE";
    }
    // Reached only for a value outside the enumeration.
    return "GET";
}

ServiceErrorCode codeOfName(const std::string& name) {
    static const std::pair<const char*, ServiceErrorCode> kNames[] = {
        {"InvalidArgument", ServiceErrorCode::InvalidArgument},
        {"NotFound", ServiceErrorCode::NotFound},
        {"AlreadyExists", ServiceErrorCode::AlreadyExists},
        {"InsufficientBalance", ServiceErrorCode::InsufficientBalance},
        {"LimitExceeded", ServiceErrorCode::LimitExceeded},
        {"NotSignedIn", ServiceErrorCode::NotSignedIn},
        {"NotInitialized", ServiceErrorCode::NotInitialized},
        {"Unavailable", ServiceErrorCode::Unavailable},
        {"Conflict", ServiceErrorCode::Conflict},
        {"Internal", ServiceErrorCode::Internal},
    };
    for (const auto& [text, code] : kNames) {
        if (name == text) return code;
    }
    // None stands for "no known name" and makes send() fall back to the HTTP status.
    return ServiceErrorCode::None;
}

// When the answer names no code the client knows, its status still says what kind of refusal it is.
ServiceErrorCode codeOfStatus(int status) {
    // exchange() hands back 429 and 503 once it gives up on them, but throws for 502 and 504
    // itself.
    switch (status) {
        case 400: return ServiceErrorCode::InvalidArgument;
        case 401: return ServiceErrorCode::NotSignedIn;
        case 404: return ServiceErrorCode::NotFound;
        case 409: return ServiceErrorCode::AlreadyExists;
        case 412: return ServiceErrorCode::Conflict;
        case 413: return ServiceErrorCode::LimitExceeded;
        case 429:
        case 502:
        case 503:
        case 504: return ServiceErrorCode::Unavailable;
        default: return ServiceErrorCode::Internal;
    }
}

// Tokens are opaque to the client, but they must be plain enough to go into a header and a file.
bool plausibleToken(const nlohmann::json& value) {
    if (!value.is_string()) return false;
    const auto& text = value.get_ref<const std::string&>();
    // Accepts 1 to 512 printable ASCII characters without spaces, so no line break can end the
    // Authorization header early.
    return !text.empty() && text.size() <= kMaxTokenLength &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return c > ' ' && c < 0x7f; });
}

}  // namespace

struct HttpSession::Connection {
    explicit Connection(const std::string& origin) : client(origin) {}
    httplib::Client client;
};

// The last answer after any repeats; its status may be a refusal as well as a success.
struct HttpSession::Answer {
    int status = 0;
    std::string body;
};

// Members are built in the order the class declares them, so connection_ has to stay ahead of
// url_: it reads the origin before url is moved from.
HttpSession::HttpSession(ServicesUrl url, HttpPatience patience, const std::string& caFile)
    : connection_(std::make_unique<Connection>(url.origin())), url_(std::move(url)), patience_(patience) {
    auto& client = connection_->client;
    // An https server must show a certificate for its name that chains to a trusted one.
    // (The browser build has no TLS of its own: it reaches no server yet.)
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    client.enable_server_certificate_verification(true);
    if (!caFile.empty()) client.set_ca_cert_path(caFile.c_str());
#endif
    // The client takes seconds and microseconds apart: 2500 ms becomes 2 and 500000.
    const auto split = [](std::chrono::milliseconds ms) {
        return std::pair<time_t, time_t>(static_cast<time_t>(ms.count() / 1000),
                                         static_cast<time_t>((ms.count() % 1000) * 1000));
    };
    const auto [connectSec, connectUsec] = split(patience_.connectTimeout);
    const auto [readSec, readUsec] = split(patience_.readTimeout);
    client.set_connection_timeout(connectSec, connectUsec);
    client.set_read_timeout(readSec, readUsec);
    // Writing has no patience of its own and shares the read timeout.
    client.set_write_timeout(readSec, readUsec);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);  // a request is headers and body in two writes: no waiting between them
    // A redirect comes back as a plain answer, which send() reports as a failure.
    client.set_follow_location(false);
}

// Defined here, where Connection is complete, because the unique_ptr must be able to delete it.
HttpSession::~HttpSession() = default;

nlohmann::json HttpSession::send(const HttpCall& call) {
    if (call.authorized && !active()) {
        throw ServiceFailure(ServiceErrorCode::NotSignedIn, "no player is signed in");
    }
    // Made once, outside the loop, so each repeat in exchange() and the call sent again after a
    // refresh carry the same key, and the server can tell a repeat from a new call.
    const std::string key = call.idempotencyKey ? Embedded::randomHex(kIdempotencyKeyBytes) : std::string();
    // Allows a single refresh per call: a second 401 is reported to the caller instead of looping.
    bool refreshed = false;
    for (;;) {
        const Answer answer = exchange(call, key);
        if (answer.status == 401 && call.authorized && !refreshed && !tokens_.refreshToken.empty()) {
            // The access token ran out: one refresh, then the same call again (with the same key).
            refreshed = true;
            // When this throws, the failure ends the call. Otherwise the next exchange() builds
            // its header from the new access token.
            refresh();
            continue;
        }
        if (answer.status >= 200 && answer.status < 300) {
            // An answer without a body, such as a 204, becomes an empty object, so callers get an
            // object on every success.
            if (answer.body.empty()) return nlohmann::json::object();
            // The false argument makes bad JSON come back as a discarded value instead of an
            // exception.
            auto parsed = nlohmann::json::parse(answer.body, nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object()) {
                throw ServiceFailure(ServiceErrorCode::Unavailable,
                                     std::string("the server's answer to ") + methodName(call.method) + " " +
                                         call.path + " is not a JSON object");
            }
            return parsed;
        }
        ServiceErrorCode code = ServiceErrorCode::None;
        std::string message;
        std::string subject;
        const auto parsed = nlohmann::json::parse(answer.body, nullptr, false);
        // Each part is looked for before it is read, since [] on a constant object requires the
        // key to exist. With status 412, {"error":{"code":"Conflict","subject":"gold"}} gives
        // Conflict, the subject "gold" and the message "the server refused it (HTTP 412)".
        if (!parsed.is_discarded() && parsed.is_object() && parsed.contains("error") && parsed["error"].is_object()) {
            const auto& error = parsed["error"];
            if (error.contains("code") && error["code"].is_string()) code = codeOfName(error["code"].get<std::string>());
            if (error.contains("message") && error["message"].is_string()) message = error["message"].get<std::string>();
            if (error.contains("subject") && error["subject"].is_string()) subject = error["subject"].get<std::string>();
        }
        if (code == ServiceErrorCode::None) code = codeOfStatus(answer.status);
        if (message.empty()) message = "the server refused it (HTTP " + std::to_string(answer.status) + ")";
        throw ServiceFailure(code, message, subject);
    }
}

// Sends the call until there is an answer worth returning or no repeat is allowed. Refusals are
// returned for the caller to read; lost answers and gateway failures throw Unavailable.
HttpSession::Answer HttpSession::exchange(const HttpCall& call, const std::string& idempotencyKey) {
    const std::string what = std::string(methodName(call.method)) + " " + call.path;
    auto wait = patience_.firstBackoff;
    // Attempts count from 1, so a patience of 3 means at most three sends with two pauses between
    // them.
    for (int attempt = 1;; ++attempt) {
        httplib::Request request;
        request.method = methodName(call.method);
        request.path = url_.basePath + call.path;
        request.headers.emplace("Accept", "application/json");
        if (call.authorized) request.headers.emplace("Authorization", "Bearer " + tokens_.accessToken);
        if (!idempotencyKey.empty()) request.headers.emplace("Idempotency-Key", idempotencyKey);
        if (call.body) {
            // Text that is not valid UTF-8 gets replacement characters; by default dump() would
            // throw on it.
            request.body = call.body->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            request.headers.emplace("Content-Type", "application/json");
        }
        auto result = connection_->client.send(request);

        bool tryAgain = false;
        std::string problem;
        // Kept apart from wait, so a Retry-After lengthens this one pause and not the doubling
        // that follows.
        std::chrono::milliseconds pause = wait;
        if (!result) {
            const httplib::Error error = result.error();
            // A request that never left changes nothing, so any call may go again; one whose
            // answer was lost may have been applied, so only a repeatable call goes again.
            const bool neverSent = error == httplib::Error::Connection || error == httplib::Error::ConnectionTimeout ||
                                   error == httplib::Error::BindIPAddress;
            // Certificate trouble is not repeated, even for a repeatable call: the same
            // certificates would fail again.
            const bool certificate = error == httplib::Error::SSLServerVerification ||
                                     error == httplib::Error::SSLLoadingCerts;
            tryAgain = !certificate && (neverSent || call.repeatable);
            problem = "the services at " + url_.origin() + " did not answer (" + httplib::to_string(error) + ")";
        } else if (result->status == 429 || result->status == 503) {
            // Goes again even when the call is not repeatable, as a busy answer is taken to mean
            // the call was turned away undone.
            tryAgain = true;
            problem = "the server is busy (HTTP " + std::to_string(result->status) + ")";
            const std::string retryAfter = result->get_header_value("Retry-After");
            // Only the form in seconds is used; a date fails the digit test. Five digits at most
            // keep the value to 99999 seconds, far from overflowing.
            if (!retryAfter.empty() && retryAfter.size() < 6 &&
                std::all_of(retryAfter.begin(), retryAfter.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
                // The longer one wins: with a backoff of 500 ms, "2" gives 2000 ms and "0" leaves
                // 500 ms.
                pause = std::max(pause, std::chrono::milliseconds(std::stoll(retryAfter) * 1000));
            }
            // A wait beyond the limit is not shortened; the call gives up at once, as coming back
            // early would meet the same refusal.
            if (pause > patience_.longestWait) tryAgain = false;
            // Returned rather than thrown, so send() can still read the code and message in the
            // body.
            if (!tryAgain || attempt >= patience_.attempts) return Answer{result->status, result->body};
        } else if (result->status == 502 || result->status == 504) {
            // A gateway on the way failed: as with a lost answer, the call may have been done.
            tryAgain = call.repeatable;
            problem = "the way to the server failed (HTTP " + std::to_string(result->status) + ")";
        } else if (result->status == 500) {
            // The server failed inside (its transaction rolled back): the same call may pass,
            // and one that is safe to repeat goes again; the last answer says what failed.
            if (!call.repeatable || attempt >= patience_.attempts) return Answer{result->status, result->body};
            tryAgain = true;
            problem = "the server failed (HTTP 500)";
        } else {
            return Answer{result->status, result->body};
        }
        // Only lost answers and gateway failures can give up here; the busy and 500 branches have
        // already returned their last answer.
        if (!tryAgain || attempt >= patience_.attempts) {
            throw ServiceFailure(ServiceErrorCode::Unavailable, problem);
        }
        Log::info("Services: " + what + ": " + problem + "; trying again in " + std::to_string(pause.count()) + " ms");
        // Blocks the calling thread for the whole pause.
        std::this_thread::sleep_for(pause);
        // From a first backoff of 200 ms the pauses grow to 400 and then 800.
        wait *= 2;
    }
}

// Calls exchange() directly and not send(), so a 401 to the refresh itself cannot start another
// refresh.
void HttpSession::refresh() {
    HttpCall call;
    call.method = HttpCall::Method::Post;
    call.path = "/v1/auth/refresh";
    call.body = nlohmann::json{{"environment", environment_}, {"refreshToken", tokens_.refreshToken}};
    call.authorized = false;
    // The server honours a refresh sent again after its answer was lost (the old token lasts
    // until the new tokens are first used), so a lost answer does not cut the player off.
    call.repeatable = true;
    const Answer answer = exchange(call, {});
    // Only these two statuses end the session; after a busy or failing server the tokens stay, and
    // a later call can try the refresh again.
    if (answer.status == 401 || answer.status == 404) {
        end();
        throw ServiceFailure(ServiceErrorCode::NotSignedIn, "the session has ended on the server; sign in again");
    }
    if (answer.status < 200 || answer.status >= 300) {
        throw ServiceFailure(codeOfStatus(answer.status),
                             "the session could not be renewed (HTTP " + std::to_string(answer.status) + ")");
    }
    const auto parsed = nlohmann::json::parse(answer.body, nullptr, false);
    // begin() clears the remembered versions, as a new sign-in needs. A renewal continues the same
    // session, so they are set aside and put back.
    auto versionsOfItems = std::move(itemVersions_);
    auto versionsOfKeys = std::move(cloudVersions_);
    const std::string player = tokens_.playerId;
    // Text that did not parse is no object, so begin() refuses it as malformed.
    begin(parsed);
    itemVersions_ = std::move(versionsOfItems);
    cloudVersions_ = std::move(versionsOfKeys);
    // Checked before the token is handed on for keeping, so another player's token is never
    // stored.
    if (tokens_.playerId != player) {
        Log::error("Services: the renewed session belongs to another player; it was ended");
        end();
        throw ServiceFailure(ServiceErrorCode::NotSignedIn, "the renewed session belongs to another player");
    }
    // The refresh token may have changed, so the kept copy has to follow it.
    if (persistRefresh_) persistRefresh_(tokens_.refreshToken);
}

SessionTokens HttpSession::begin(const nlohmann::json& answer) {
    // All three fields are checked before the first is stored, so a malformed answer leaves the
    // current tokens and versions as they were.
    const bool wellFormed = answer.is_object() && answer.contains("playerId") && answer["playerId"].is_string() &&
                            !answer["playerId"].get_ref<const std::string&>().empty() &&
                            answer.contains("accessToken") && plausibleToken(answer["accessToken"]) &&
                            answer.contains("refreshToken") && plausibleToken(answer["refreshToken"]);
    if (!wellFormed) {
        throw ServiceFailure(ServiceErrorCode::Unavailable, "the server's session answer is malformed");
    }
    tokens_.playerId = answer["playerId"].get<std::string>();
    tokens_.accessToken = answer["accessToken"].get<std::string>();
    tokens_.refreshToken = answer["refreshToken"].get<std::string>();
    // Versions seen under an earlier session must not be used for this player's items and keys.
    itemVersions_.clear();
    cloudVersions_.clear();
    return tokens_;
}

void HttpSession::end() {
    tokens_ = {};
    itemVersions_.clear();
    cloudVersions_.clear();
}

std::string encodePathSegment(const std::string& segment) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : segment) {
        // These characters stand for themselves; a slash does not, so an id holding one stays a
        // single path segment.
        if (std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            // The high four bits come first, then the low four: "/" is 0x2F and becomes "%2F".
            // Text beyond ASCII is encoded byte by byte.
            encoded += kDigits[c >> 4];
            encoded += kDigits[c & 0xf];
        }
    }
    return encoded;
}

}  // namespace Vellum::Platform::Remote
