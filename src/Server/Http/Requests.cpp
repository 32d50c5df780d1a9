/*
 * Pulls typed values out of a request's JSON body, query and headers, throwing Refusal with
 * InvalidArgument for a value it rejects. For JSON, body comes first: it ensures an object, which
 * the field readers then search. Optional fields may be absent or null, but a wrong type is still
 * refused. bearerToken differs: a header it cannot use gives empty text, not a refusal.
 */
#include "Server/Http/Requests.hpp"

#include "Server/Store/Refusal.hpp"

#include "Server/Http/Message.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Vellum::Server::Requests {

namespace {

[[noreturn]] void refuse(const std::string& message) { throw Refusal(ServiceErrorCode::InvalidArgument, message); }

// The number must fill the whole text: "-42" gives -42, while "42x" stops early and is refused. So
// are "+42", " 42", empty text and values beyond 64 bits.
std::int64_t parseInteger(const std::string& text, const char* what) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        refuse(std::string(what) + " must be a whole number");
    }
    return value;
}

}  // namespace

nlohmann::json body(const Http::Request& request) {
    // The false turns off the parser's exceptions: bad JSON comes back as a discarded value, which
    // the next line turns into a refusal.
    auto parsed = nlohmann::json::parse(request.body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) refuse("the body must be a JSON object");
    return parsed;
}

std::string text(const nlohmann::json& body, const char* field) {
    const auto found = body.find(field);
    if (found == body.end() || !found->is_string()) refuse(std::string("\"") + field + "\" must be a text");
    return found->get<std::string>();
}

std::int64_t integer(const nlohmann::json& value, const char* what) {
    if (value.is_number_integer()) {
        // Compared while still unsigned, because 9223372036854775808, one past the maximum, would
        // turn negative in the conversion below. A number written as 5.0 is not an integer to the
        // parser and is refused further down.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            refuse(std::string(what) + " is too large");
        }
        return value.get<std::int64_t>();
    }
    refuse(std::string(what) + " must be a whole number");
}

std::optional<std::int64_t> optionalInteger(const nlohmann::json& body, const char* field) {
    const auto found = body.find(field);
    if (found == body.end() || found->is_null()) return std::nullopt;
    return integer(*found, field);
}

TextMap textMap(const nlohmann::json& value, const char* what) {
    if (!value.is_object()) refuse(std::string(what) + " must be an object of texts");
    TextMap map;
    for (const auto& [key, entry] : value.items()) {
        if (!entry.is_string()) refuse(std::string(what) + " must be an object of texts");
        map.emplace(key, entry.get<std::string>());
    }
    return map;
}

std::vector<std::string> textList(const nlohmann::json& body, const char* field) {
    const auto found = body.find(field);
    if (found == body.end() || found->is_null()) return {};
    if (!found->is_array()) refuse(std::string("\"") + field + "\" must be a list of texts");
    std::vector<std::string> list;
    for (const auto& entry : *found) {
        if (!entry.is_string()) refuse(std::string("\"") + field + "\" must be a list of texts");
        list.push_back(entry.get<std::string>());
    }
    return list;
}

std::int64_t queryInteger(const Http::Request& request, const char* name, std::int64_t fallback) {
    return optionalQueryInteger(request, name).value_or(fallback);
}

// Only an absent parameter counts as not given; one present but empty is refused, so queryInteger
// does not use its fallback for it.
std::optional<std::int64_t> optionalQueryInteger(const Http::Request& request, const char* name) {
    if (!request.hasParam(name)) return std::nullopt;
    return parseInteger(request.param(name), name);
}

std::string bearerToken(const Http::Request& request) {
    const std::string header = request.header("Authorization");
    constexpr std::string_view kScheme = "Bearer ";
    // The scheme must match exactly, with its capital and one space; the size test also turns away
    // a header with nothing after it.
    if (header.size() <= kScheme.size() || header.compare(0, kScheme.size(), kScheme) != 0) return {};
    return header.substr(kScheme.size());
}

std::string idempotencyKey(const Http::Request& request) {
    if (!request.hasHeader("Idempotency-Key")) return {};
    const std::string key = request.header("Idempotency-Key");
    // The characters are taken as unsigned because isalnum is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    const bool valid = key.size() >= 16 && key.size() <= 128 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '_';
    });
    if (!valid) refuse("an idempotency key is 16 to 128 letters, digits, '-' or '_'");
    return key;
}

}  // namespace Vellum::Server::Requests
