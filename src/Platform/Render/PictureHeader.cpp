/*
 * Finds a picture's format and size from its first bytes without decoding it. The signature picks
 * one of three readers, and each checks that enough bytes are present before using the small
 * integer helpers, which do no checking themselves. On failure the reason is worded to follow the
 * name of the file in a sentence.
 */
#include "Platform/Render/PictureHeader.hpp"

#include <cstdint>

namespace Vellum::Platform {

namespace {

// Going through unsigned char keeps bytes from 0x80 up from turning negative where char is signed.
std::uint32_t byteAt(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

std::uint32_t bigEndian16(std::string_view b, std::size_t at) { return byteAt(b, at) << 8 | byteAt(b, at + 1); }
// Highest byte first: 00 00 02 80 gives 2 * 256 + 128 = 640.
std::uint32_t bigEndian32(std::string_view b, std::size_t at) { return bigEndian16(b, at) << 16 | bigEndian16(b, at + 2); }
std::uint32_t littleEndian16(std::string_view b, std::size_t at) { return byteAt(b, at) | byteAt(b, at + 1) << 8; }
std::uint32_t littleEndian32(std::string_view b, std::size_t at) {
    return littleEndian16(b, at) | littleEndian16(b, at + 2) << 16;
}

std::optional<PictureHeader> png(std::string_view b, std::string& why) {
    // The signature, then the IHDR chunk: its length, its type, width and height.
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") {
        why = "is a PNG without its header chunk";
        return std::nullopt;
    }
    return PictureHeader{PictureHeader::Format::Png, static_cast<long>(bigEndian32(b, 16)),
                         static_cast<long>(bigEndian32(b, 20))};
}

// The size is in the first start-of-frame segment; the segments before it are skipped by
// their lengths.
std::optional<PictureHeader> jpeg(std::string_view b, std::string& why) {
    // Skips the two-byte start marker that readPictureHeader() has already matched.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (byteAt(b, at) != 0xFF) break;
        const std::uint32_t marker = byteAt(b, at + 1);
        if (marker == 0xFF) {  // a fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // segments without a length
        if (marker == 0xD9 || marker == 0xDA) break;                          // the image ends or its data starts
        const std::uint32_t length = bigEndian16(b, at);
        // The length includes its own two bytes, so a smaller value is damaged.
        if (length < 2) break;
        // C4, C8 and CC lie in the same range but do not start a frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // After the length come one byte of precision, the height and then the width, 7 bytes
            // in all.
            if (at + 7 > b.size()) break;
            return PictureHeader{PictureHeader::Format::Jpeg, static_cast<long>(bigEndian16(b, at + 5)),
                                 static_cast<long>(bigEndian16(b, at + 3))};
        }
        at += length;
    }
    why = "is a JPEG without a readable frame header";
    return std::nullopt;
}

std::optional<PictureHeader> bmp(std::string_view b, std::string& why) {
    // The size of the info header follows the 14-byte file header and tells which layout is used.
    if (b.size() >= 22 && littleEndian32(b, 14) == 12) {  // the old header: 16-bit sizes
        return PictureHeader{PictureHeader::Format::Bmp, static_cast<long>(littleEndian16(b, 18)),
                             static_cast<long>(littleEndian16(b, 20))};
    }
    if (b.size() < 26 || littleEndian32(b, 14) < 40) {
        why = "is a BMP without its header";
        return std::nullopt;
    }
    const auto width = static_cast<std::int32_t>(littleEndian32(b, 18));
    const auto height = static_cast<std::int32_t>(littleEndian32(b, 22));  // below 0: stored top row first
    // INT32_MIN has no positive counterpart in 32 bits, so it is refused before the negation
    // below; a height of -480 is reported as 480.
    if (width < 0 || height == INT32_MIN) {
        why = "is a BMP with a negative size";
        return std::nullopt;
    }
    return PictureHeader{PictureHeader::Format::Bmp, static_cast<long>(width),
                         static_cast<long>(height < 0 ? -height : height)};
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::string_view bytes, std::string& why) {
    static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
    // substr() merely returns less for a short input, which then fails to match.
    if (bytes.substr(0, 8) == kPng) return png(bytes, why);
    if (bytes.size() >= 3 && byteAt(bytes, 0) == 0xFF && byteAt(bytes, 1) == 0xD8 && byteAt(bytes, 2) == 0xFF) {
        return jpeg(bytes, why);
    }
    if (bytes.substr(0, 2) == "BM") return bmp(bytes, why);
    why = "is not a PNG, JPEG or BMP picture";
    return std::nullopt;
}

}  // namespace Vellum::Platform
