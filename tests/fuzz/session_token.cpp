// The session token both backends cache in the data directory ("session_token"), read back
// at the next start.
#include "FuzzSupport.hpp"
#include "Platform/Services/ServiceCalls.hpp"
#include "Platform/Services/SessionTokenFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = Vellum::Fuzz::scratchDirectory() / "session_token";
    Vellum::Fuzz::writeFile(file, Vellum::Fuzz::text(data, size));
    try {
        Vellum::Platform::readCachedSessionToken(file);
    } catch (const Vellum::Platform::ServiceFailure&) {
        // A damaged token is refused; that is the reader's answer, not a fault.
    }
    return 0;
}
