// Which hosted services the game talks to: "services.json" in the data directory
// ({"url": "https://..."}) and the address in it (the same check as `vellum --services URL`).
#include "App/ServicesSetting.hpp"
#include "FuzzSupport.hpp"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto directory = Vellum::Fuzz::scratchDirectory() / "services";
    std::filesystem::create_directories(directory);
    Vellum::Fuzz::writeFile(directory / "services.json", Vellum::Fuzz::text(data, size));
    std::string error;
    Vellum::App::resolveServicesUrl("", false, directory, error);
    return 0;
}
