// vellum-server's economy file (--economy FILE): the currencies and inventory definitions it
// accepts. Damage is reported by a std::runtime_error naming it (the server then does not start).
#include "FuzzSupport.hpp"
#include "Server/Store/Economy.hpp"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto economy = Vellum::Server::Economy::fromJson(Vellum::Fuzz::text(data, size));
        economy.knowsCurrency("COOKIE");
        economy.knowsDefinition("CAT");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
