// vellum-server's reading of a request body: the JSON object, then the members its routes
// read (texts, whole numbers, lists of texts, maps of texts). A refusal is the answer 400,
// and so is a JSON type error (the routes' guard answers it so); anything else is a fault.
// The same bytes are also read as a URL's query and path.
#include "FuzzSupport.hpp"
#include "Server/Http/Requests.hpp"
#include "Server/Http/UrlText.hpp"
#include "Server/Store/Refusal.hpp"


namespace {

using namespace Vellum::Server;

template <class Step>
void read(Step step) {
    try {
        step();
    } catch (const Refusal&) {
    } catch (const nlohmann::json::exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Http::Request request;
    request.body = Vellum::Fuzz::text(data, size);
    // The same bytes as a request target's query and path.
    Http::UrlText::queryParameters(request.body);
    Http::UrlText::decode(request.body, false);
    nlohmann::json body;
    try {
        body = Requests::body(request);
    } catch (const Refusal&) {
        return 0;
    }
    for (const char* field : {"environment", "refreshToken", "socialToken", "code", "definitionId", "playerItemId"}) {
        read([&] { Requests::text(body, field); });
    }
    for (const char* field : {"cursor", "limit", "version"}) read([&] { Requests::optionalInteger(body, field); });
    for (const char* field : {"definitionIds", "keys"}) read([&] { Requests::textList(body, field); });
    // "amount", "instanceData", the saved "values" and their "versions": every member, one level down too.
    for (const auto& [key, value] : body.items()) {
        read([&] { Requests::integer(value, key.c_str()); });
        read([&] { Requests::textMap(value, key.c_str()); });
        if (!value.is_object()) continue;
        for (const auto& [inner, member] : value.items()) {
            read([&] { Requests::integer(member, inner.c_str()); });
            read([&] { Requests::textMap(member, inner.c_str()); });
        }
    }
    return 0;
}
