/*
 * Opens one font file at the pixel sizes asked for and uses those faces to measure, break and draw
 * text. Measuring and drawing both go through face(), which stamps the face with a rising use
 * count. That count decides which face is closed when too many are open and which ones go when a
 * screen changes. Text is first broken into lines and then measured or drawn from those lines, so
 * both agree on the breaks. The engine's shared library is made on first request and hooks itself
 * to scene loads.
 */
#include "Platform/Render/Font.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/LineBreak.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace Vellum::Platform {

FontLibrary::FontLibrary(std::string fontFile, int faceIndex) : file_(std::move(fontFile)), faceIndex_(faceIndex) {
    initialised_ = TTF_Init() == 0;
    if (!initialised_) Log::error(std::string("Cannot start the font renderer: ") + TTF_GetError());
}

// Faces must be closed while SDL_ttf is still running, hence before TTF_Quit(), which is called
// only to match a successful TTF_Init().
FontLibrary::~FontLibrary() {
    for (auto& [size, face] : faces_) TTF_CloseFont(face.font);
    if (initialised_) TTF_Quit();
}

// The library owns the returned face. A later call for another size, or releaseUnusedFaces(), may
// close it, so callers should fetch it again rather than keep it. Sizes are clamped first, so 600
// and 512 share one face.
TTF_Font* FontLibrary::face(int pixelSize) {
    if (!initialised_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (auto it = faces_.find(pixelSize); it != faces_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.font;
    }
    TTF_Font* font = TTF_OpenFontIndex(file_.c_str(), pixelSize, faceIndex_);
    if (!font) {
        // Opening is tried again on each later request, but only the first failure is logged.
        if (!reported_) {
            reported_ = true;
            std::error_code ec;
            if (!std::filesystem::exists(file_, ec)) {
                Log::error("The font " + file_ + " is missing: install the Debian package fonts-wqy-microhei");
            } else {
                Log::error("Cannot open the font " + file_ + ": " + TTF_GetError() +
                           " (it comes with the Debian package fonts-wqy-microhei)");
            }
        }
        return nullptr;  // not cached: nothing to close
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Room is made before the new face is added, so the new one cannot be the one evicted. With
    // eight faces open, the one with the smallest lastUse is closed.
    if (faces_.size() >= kMaxFaces) {
        auto oldest = std::min_element(faces_.begin(), faces_.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        TTF_CloseFont(oldest->second.font);
        faces_.erase(oldest);
    }
    faces_.emplace(pixelSize, Face{font, ++uses_});
    return font;
}

// Each call closes what was last used at or before the previous call's mark, then leaves a new
// mark. With releasedAt_ at 10 and uses_ at 15, a face last used at 10 is closed, one used at 11
// stays, and the next call compares with 15.
std::size_t FontLibrary::releaseUnusedFaces() {
    const std::uint64_t since = releasedAt_;
    releasedAt_ = uses_;
    return std::erase_if(faces_, [since](const auto& entry) {
        if (entry.second.lastUse > since) return false;
        TTF_CloseFont(entry.second.font);
        return true;
    });
}

bool FontLibrary::available() { return face(16) != nullptr; }

bool FontLibrary::hasGlyph(char32_t codePoint) {
    TTF_Font* font = face(16);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint)) != 0;
}

int FontLibrary::lineWidth(const std::string& utf8, int pixelSize) {
    TTF_Font* font = face(pixelSize);
    int w = 0;
    int h = 0;
    // Empty text and a failed measurement both give 0, like a missing font.
    if (!font || utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

int FontLibrary::textHeight(int lines, int pixelSize) {
    TTF_Font* font = face(pixelSize);
    if (!font || lines <= 0) return 0;
    // The line skip separates line tops, and the last line adds only its own height: three lines
    // with a skip of 20 and a height of 18 take 2 * 20 + 18 = 58 pixels.
    return TTF_FontLineSkip(font) * (lines - 1) + TTF_FontHeight(font);
}

std::vector<std::string> FontLibrary::lines(const std::string& utf8, int pixelSize, int wrapWidth) {
    // The callback measures with the same face that draws, so a break falls where the drawn width
    // requires it.
    return breakLines(utf8, wrapWidth, [this, pixelSize](const std::string& line) { return lineWidth(line, pixelSize); });
}

FontLibrary::Extent FontLibrary::measureLines(const std::vector<std::string>& lines, int pixelSize) {
    Extent extent;
    extent.lines = static_cast<int>(lines.size());
    for (const auto& line : lines) extent.width = std::max(extent.width, lineWidth(line, pixelSize));
    extent.height = textHeight(extent.lines, pixelSize);
    return extent;
}

FontLibrary::Extent FontLibrary::measure(const std::string& utf8, int pixelSize, int wrapWidth) {
    if (utf8.empty()) return {};
    return measureLines(lines(utf8, pixelSize, wrapWidth), pixelSize);
}

std::shared_ptr<Texture> FontLibrary::render(const std::string& utf8, int pixelSize, int wrapWidth, Align align) {
    if (utf8.empty()) return nullptr;
    return renderLines(lines(utf8, pixelSize, wrapWidth), pixelSize, align);
}

std::shared_ptr<Texture> FontLibrary::renderLines(const std::vector<std::string>& lines, int pixelSize, Align align) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
    // Lines of nothing but spaces and breaks give no picture, although measureLines() still counts
    // their height.
    bool blank = joined.find_first_not_of(" \n") == std::string::npos;
    if (blank) return nullptr;
    TTF_Font* font = face(pixelSize);
    if (!font) return nullptr;
    int wrapped = align == Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                          : TTF_WRAPPED_ALIGN_LEFT;
    // The alignment is stored in the face, which is shared by all texts of this size, so it is set
    // before each drawing.
    TTF_SetFontWrappedAlign(font, wrapped);
    // The lines are broken already: SDL_ttf only starts a new one at each line break.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, joined.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surface) {
        Log::error(std::string("Cannot draw the text '") + joined + "': " + TTF_GetError());
        return nullptr;
    }
    ++renders_;
    return Texture::fromSurface(surface, "text");
}

FontLibrary* fontLibrary() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    // Once the engine holds a library, this return also keeps the scene listener below from being
    // added twice.
    if (auto* fonts = engine->facility<FontLibrary>()) return fonts;
    auto fonts = std::make_shared<FontLibrary>();
    // A screen's text sizes go with it, once the next screen has drawn (so a face both use stays).
    std::weak_ptr<FontLibrary> held = fonts;
    MainThreadQueue* queue = &engine->mainThread();
    engine->scenes().addSceneLoadedListener([held, queue](const SceneInfo&, LoadSceneMode mode) {
        if (mode != LoadSceneMode::Single) return;
        if (auto live = held.lock()) live->releaseUnusedFaces();  // marks where this screen began
        // The second release closes faces not used since the first one set its mark. If uses_ was
        // 40 at the load, a face last used at 40 or before goes, and one the new screen has used
        // since stays.
        queue->post(
            [held] {
                if (auto live = held.lock()) live->releaseUnusedFaces();
            },
            2);
    });
    return &engine->provide(std::move(fonts));
}

}  // namespace Vellum::Platform
