/*
 * Writes small hand-made picture files and checks that Texture::loadFile refuses them from their
 * first bytes. For each one loadFile must return null and leave an error that names the file and
 * the reason. The oversized cases claim 50000 or 60000 pixels a side, which would take gigabytes
 * to decode, though the files hold a few dozen bytes at most.
 */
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
    // PNG stores numbers high byte first: 60000 is 0x0000EA60, so the four steps write 00, 00, EA
    // and 60.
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

TEST(PictureLimits, OnlyAPngJpegOrBmpIsDecodedAndOnlyAfterItsHeaderSaysItsSize) {
    // Built value by value because the cases contain zero bytes, where a string made from a plain
    // literal would end.
    auto bytes = [](std::initializer_list<int> values) {
        std::string out;
        for (int v : values) out.push_back(static_cast<char>(v));
        return out;
    };
    struct Case {
        std::string content;
        const char* expected;
    };
    // JPEG gives the height before the width, high byte first: C3 50 is 50000, EA 60 is 60000. BMP
    // is low byte first, and its height A0 15 FF FF is -60000; the minus marks the top row first,
    // and the message must drop it.
    const Case cases[] = {
        // A GIMP picture claiming a petabyte: its decoder would have tried to allocate it.
        {"gimp xcf " + bytes({0x89, 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0xe7, '?', 0, ')', 0xe3, 0xe3, 0xe3,
                              'D', 'q', 'N', 0xff, '\n', 0xff, '*'}),
         "is not a PNG, JPEG or BMP picture"},
        {"GIF89a\x60\xea\x60\xea", "is not a PNG, JPEG or BMP picture"},
        {"", "is not a PNG, JPEG or BMP picture"},
        {bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0}), "is a PNG without its header chunk"},
        // A JPEG whose frame header (after an application segment) claims 60000 x 50000.
        {bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0xFF, 0xC0, 0, 11, 8, 0xC3, 0x50, 0xEA, 0x60, 1, 1, 0x11, 0}),
         "is 60000 x 50000 pixels"},
        {bytes({0xFF, 0xD8, 0xFF, 0xDA, 0, 4}), "is a JPEG without a readable frame header"},
        // A BMP claiming 60000 x 60000 pixels, stored top row first.
        {bytes({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 0x60, 0xEA, 0, 0, 0xA0, 0x15, 0xFF, 0xFF}),
         "is 60000 x 60000 pixels"},
        {bytes({'B', 'M', 0, 0}), "is a BMP without its header"},
    };
    TempDirectory dir;
    // The name says PNG in every case, so the verdict has to come from the content.
    const auto file = dir.path() / "picture.png";
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before loadFile opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        std::string error;
        EXPECT_EQ(Platform::Texture::loadFile(file.string(), error), nullptr) << c.expected;
        EXPECT_NE(error.find("picture.png " + std::string(c.expected)), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace Vellum::Testing
