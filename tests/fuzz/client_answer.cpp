// The game's reading of vellum-server's answers (the remote backend): the body as the HTTP
// session takes it (a JSON object), then what the calls read of it with the answer readers
// (balance pages, item pages, cloud values and versions, documents) and the session's start
// from a sign-in's answer. A malformed answer fails the call with a ServiceFailure; anything
// else is a fault. Nothing is sent: the session is never asked to call the server.
#include "FuzzSupport.hpp"
#include "Platform/Services/Remote/Answers.hpp"
#include "Platform/Services/Remote/HttpSession.hpp"
#include "Platform/Services/Remote/ServicesUrl.hpp"
#include "Platform/Services/ServiceCalls.hpp"

#include <memory>

namespace {

using namespace Vellum::Platform;
namespace Answers = Vellum::Platform::Remote::Answers;

Remote::HttpSession& session() {
    static const auto made = [] {
        std::string error;
        return std::make_unique<Remote::HttpSession>(*Remote::parseServicesUrl("http://127.0.0.1:9", error),
                                                     Remote::HttpPatience{});
    }();
    return *made;
}

template <class Step>
void read(Step step) {
    try {
        step();
    } catch (const ServiceFailure&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto answer = nlohmann::json::parse(Vellum::Fuzz::text(data, size), nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) return 0;  // the session refuses it before any reader
    read([&] {
        for (const auto& entry : Answers::array(answer, "balances")) Answers::balance(entry);
    });
    read([&] { Answers::balance(answer); });
    read([&] {
        for (const auto& entry : Answers::array(answer, "items")) {
            std::int64_t version = 0;
            Answers::item(entry, version);
        }
    });
    read([&] {
        std::int64_t version = 0;
        Answers::item(answer, version);
    });
    read([&] { Answers::boolean(answer, "hasNext"); });
    read([&] { Answers::integer(answer, "nextIndex"); });
    read([&] { Answers::integer(answer, "nextCursor"); });
    read([&] { Answers::object(answer, "versions"); });
    read([&] { Answers::textMap(Answers::field(answer, "values"), "the loaded values"); });
    read([&] { Answers::array(answer, "keys"); });
    read([&] {
        Answers::boolean(answer, "exists");
        const auto& fields = Answers::field(answer, "json");
        if (!fields.is_object()) Answers::text(answer, "json");
    });
    read([&] { session().begin(answer); });
    return 0;
}
