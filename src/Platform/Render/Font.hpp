#pragma once

#include "Platform/Render/Texture.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Vellum::Platform {

// The game's typeface (a font that covers Traditional Chinese) at any pixel size,
// and text drawn with it into white pictures that the UI tints.
//
// Each pixel size is a face of its own with its own glyph cache (some hundreds of kilobytes
// once it has drawn a few lines): at most kMaxFaces stay open, the least recently used closed
// first, and releaseUnusedFaces closes those not used since it last ran (the engine's library
// runs it when a screen goes).
class FontLibrary {
public:
    static constexpr std::size_t kMaxFaces = 8;

    static constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    explicit FontLibrary(std::string fontFile = kDefaultFontFile, int faceIndex = 0);
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    // False (and one error in the log naming the font package) when the font cannot be opened.
    bool available();
    TTF_Font* face(int pixelSize);

    enum class Align { Left, Center, Right };
    // White text on a transparent picture; lines wrap at `wrapWidth` pixels (0: only at line breaks).
    // Null for empty text or without the font.
    std::shared_ptr<Texture> render(const std::string& utf8, int pixelSize, int wrapWidth, Align align);
    // Whether the font has a glyph for a code point.
    bool hasGlyph(char32_t codePoint);
    // The width in pixels of one line of text (0 without the font).
    int lineWidth(const std::string& utf8, int pixelSize);
    // The height in pixels of `lines` lines (0 lines: 0).
    int textHeight(int lines, int pixelSize);
    // The lines a text breaks into at `wrapWidth` pixels (0: only at line breaks), by the
    // typesetting rules of `breakLines`: what `render` draws.
    std::vector<std::string> lines(const std::string& utf8, int pixelSize, int wrapWidth);
    // The size in pixels of a text as `render` draws it.
    struct Extent {
        int width = 0;
        int height = 0;
        int lines = 0;
    };
    Extent measure(const std::string& utf8, int pixelSize, int wrapWidth);
    Extent measureLines(const std::vector<std::string>& lines, int pixelSize);
    // Draws lines already broken, one under another.
    std::shared_ptr<Texture> renderLines(const std::vector<std::string>& lines, int pixelSize, Align align);

    int renderCount() const { return renders_; }
    std::size_t openFaces() const { return faces_.size(); }
    // Closes the faces not used since the last call; returns how many.
    std::size_t releaseUnusedFaces();

private:
    std::string file_;
    int faceIndex_;
    bool initialised_ = false;
    bool reported_ = false;
    struct Face {
        TTF_Font* font = nullptr;
        std::uint64_t lastUse = 0;
    };
    std::map<int, Face> faces_;
    std::uint64_t uses_ = 0;
    std::uint64_t releasedAt_ = 0;  // the use count when faces were last released
    int renders_ = 0;
};

// The running engine's font library (made on first use); null without an engine.
FontLibrary* fontLibrary();

}  // namespace Vellum::Platform
