// The preference file (preferences.json in the data directory), as the engine opens it.
#include "FuzzSupport.hpp"
#include "Platform/Preferences.hpp"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto directory = Vellum::Fuzz::scratchDirectory() / "preferences";
    std::filesystem::create_directories(directory);
    const auto file = directory / "preferences.json";
    Vellum::Fuzz::writeFile(file, Vellum::Fuzz::text(data, size));
    {
        Vellum::Platform::Preferences preferences(file);
        preferences.GetInt("Localization");
        preferences.GetString("selectedCat");
    }
    // A damaged file is set aside beside it: start every run on an empty directory.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) std::filesystem::remove(entry.path(), ec);
    return 0;
}
