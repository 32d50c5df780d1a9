#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vellum::Platform {

// What a picture file says about itself before anything is decoded: its format (from its
// signature, whatever its name) and its size in pixels.
struct PictureHeader {
    enum class Format { Png, Jpeg, Bmp };
    Format format = Format::Png;
    long width = 0;
    long height = 0;
};

// Reads the header of a PNG, JPEG or BMP file from its bytes; none, with `why` saying what
// is wrong, for any other file or a header that is cut short or damaged.
std::optional<PictureHeader> readPictureHeader(std::string_view bytes, std::string& why);

}  // namespace Vellum::Platform
