// The remote configuration: the shipped file and the data directory's file over it.
#include "FuzzSupport.hpp"
#include "Platform/Services/Local/LocalRemoteConfig.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = Vellum::Fuzz::scratchDirectory() / "remote_config.json";
    Vellum::Fuzz::writeFile(file, Vellum::Fuzz::text(data, size));
    Vellum::Platform::Local::LocalRemoteConfig config(file, file);
    config.getJson("MAIL_ALL", "{}");
    return 0;
}
