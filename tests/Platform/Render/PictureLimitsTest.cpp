#include "Platform/Render/Texture.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace Vellum::Testing {
namespace {

// A PNG header that claims `width` x `height` pixels, with nothing behind it.
void writePngHeader(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height) {
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const unsigned char chunk[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    unsigned char size[8];
    for (int i = 0; i < 4; ++i) {
        size[i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        size[4 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(signature), 8);
    out.write(reinterpret_cast<const char*>(chunk), 8);
    out.write(reinterpret_cast<const char*>(size), 8);
    const unsigned char rest[5] = {8, 6, 0, 0, 0};
    out.write(reinterpret_cast<const char*>(rest), 5);
}

TEST(PictureLimits, APictureClaimingAHugeSizeIsRefusedBeforeItIsDecoded) {
    TempDirectory dir;
    const auto huge = dir.path() / "huge.png";
    writePngHeader(huge, 60000, 60000);
    std::string error;
    EXPECT_EQ(Platform::Texture::loadFile(huge.string(), error), nullptr);
    EXPECT_NE(error.find("huge.png is 60000 x 60000 pixels"), std::string::npos) << error;
}

}  // namespace
}  // namespace Vellum::Testing
