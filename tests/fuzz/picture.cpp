// Pictures: a file the asset loader hands to the decoder, after its size check.
#include "FuzzSupport.hpp"
#include "Platform/Render/Texture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = Vellum::Fuzz::scratchDirectory() / "picture.png";
    Vellum::Fuzz::writeFile(file, Vellum::Fuzz::text(data, size));
    std::string error;
    Vellum::Platform::Texture::loadFile(file.string(), error);
    return 0;
}
