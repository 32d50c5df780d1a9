#include "Platform/Render/Texture.hpp"

#include "Platform/Render/PictureHeader.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace Vellum::Platform {

namespace {

// RGBA32 keeps the bytes in the order R, G, B, A whatever the machine's byte order.
bool allOpaque(SDL_Surface* surface) {
    // The scan reads alpha as the last of four bytes, which holds for RGBA32. Another format
    // counts as not opaque, so nothing under it is taken to be hidden.
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    SDL_LockSurface(surface);
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        // Rows are stepped by pitch, not by width * 4, because SDL may pad the end of a row.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

// Counts of the textures alive, for the engine's figures (textures may be made off the main thread).
std::atomic<std::size_t> g_liveTextures{0};
std::atomic<std::size_t> g_liveTextureBytes{0};

}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name)
    : surface_(surface),
      width_(surface ? surface->w : 0),
      height_(surface ? surface->h : 0),
      opaque_(allOpaque(surface)),
      name_(std::move(name)) {
    g_liveTextures.fetch_add(1, std::memory_order_relaxed);
    g_liveTextureBytes.fetch_add(bytes(), std::memory_order_relaxed);
}

std::size_t Texture::liveCount() { return g_liveTextures.load(std::memory_order_relaxed); }
std::size_t Texture::liveBytes() { return g_liveTextureBytes.load(std::memory_order_relaxed); }

Texture::~Texture() {
    g_liveTextures.fetch_sub(1, std::memory_order_relaxed);
    g_liveTextureBytes.fetch_sub(bytes(), std::memory_order_relaxed);
    for (auto& upload : uploads_) {
        if (!upload.device.expired() && upload.texture) SDL_DestroyTexture(upload.texture);
    }
    if (surface_) SDL_FreeSurface(surface_);
}

// The surface is used up whatever the outcome: the texture owns it, or it is freed here, even when
// the conversion fails. Callers must not free it afterwards.
std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!converted) return nullptr;
        surface = converted;
    }
    return std::shared_ptr<Texture>(new Texture(surface, std::move(name)));
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, const std::vector<std::uint32_t>& rgba,
                                             std::string name) {
    // The product is taken in std::size_t: 70000 x 70000 is 4,900,000,000, too much for a 32-bit
    // int. Words beyond width * height are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = rgba[static_cast<std::size_t>(y) * width + x];
            // Shifting picks the channels by value, not by their place in memory: 0x11223380
            // becomes the bytes 11, 22, 33, 80 on every machine.
            row[x * 4 + 0] = static_cast<std::uint8_t>(p >> 24);
            row[x * 4 + 1] = static_cast<std::uint8_t>(p >> 16);
            row[x * 4 + 2] = static_cast<std::uint8_t>(p >> 8);
            row[x * 4 + 3] = static_cast<std::uint8_t>(p);
        }
    }
    SDL_UnlockSurface(surface);
    return std::shared_ptr<Texture>(new Texture(surface, std::move(name)));
}

namespace {

// The largest picture side the game decodes: its own pictures are a few hundred pixels,
// and a damaged or hostile file must not make it allocate gigabytes.
constexpr long kMaxPictureSide = 8192;

// The largest picture file read: the game's own are a few hundred kilobytes.
constexpr std::uintmax_t kMaxPictureBytes = 64u << 20;

// The whole file, or none (with `why`) when it cannot be read or is too large.
std::optional<std::string> readPictureFile(const std::string& file, std::string& why) {
    // With an error code, a missing file ends up in `why` instead of throwing.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        why = "the picture " + file + " cannot be read: " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxPictureBytes) {
        why = "the picture " + file + " is larger than 64 MiB; not loaded";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A file that shrank after its size was taken gives a short read and fails here. An empty file
    // passes with no bytes and is left to the header check.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        why = "the picture " + file + " cannot be read";
        return std::nullopt;
    }
    return bytes;
}

std::string tooLarge(const std::string& file, long width, long height) {
    return "the picture " + file + " is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than " + std::to_string(kMaxPictureSide) + " a side; not loaded";
}

}  // namespace

std::shared_ptr<Texture> Texture::loadFile(const std::string& file, std::string& error) {
    auto bytes = readPictureFile(file, error);
    if (!bytes) return nullptr;
    // Only the formats the game's pictures come in are decoded, each after its header says
    // how large it is: a decoder of another format would allocate whatever its file claims.
    std::string why;
    const auto header = readPictureHeader(*bytes, why);
    if (!header) {
        error = "the picture " + file + " " + why + "; not loaded";
        return nullptr;
    }
    if (header->width > kMaxPictureSide || header->height > kMaxPictureSide) {
        error = tooLarge(file, header->width, header->height);
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!source) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    switch (header->format) {
        case PictureHeader::Format::Png: surface = IMG_LoadPNG_RW(source); break;
        case PictureHeader::Format::Jpeg: surface = IMG_LoadJPG_RW(source); break;
        case PictureHeader::Format::Bmp: surface = SDL_LoadBMP_RW(source, 0); break;
    }
    SDL_RWclose(source);
    if (!surface) {
        error = IMG_GetError();
        return nullptr;
    }
    if (surface->w > kMaxPictureSide || surface->h > kMaxPictureSide) {
        error = tooLarge(file, surface->w, surface->h);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto texture = fromSurface(surface, file);
    if (!texture) {
        error = SDL_GetError();
        return nullptr;
    }
    texture->fromFile_ = true;
    return texture;
}

SDL_Surface* Texture::surface() const {
    if (surface_ || !fromFile_) return surface_;
    std::string error;
    auto again = loadFile(name_, error);
    // The same picture, unless the file changed under us: then nothing rather than other pixels.
    if (!again || again->width_ != width_ || again->height_ != height_) return nullptr;
    std::swap(surface_, again->surface_);
    return surface_;
}

SDL_Texture* Texture::uploadFor(SDL_Renderer* renderer, const std::shared_ptr<char>& deviceLife,
                                bool releasePixels) const {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->device.expired()) {
            it = uploads_.erase(it);  // its device destroyed the texture with itself
            continue;
        }
        if (it->renderer == renderer) return it->texture;
        ++it;
    }
    SDL_Surface* pixels = surface();
    if (!pixels) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pixels);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    uploads_.push_back({deviceLife, renderer, texture});
    if (releasePixels && fromFile_) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    return texture;
}

}  // namespace Vellum::Platform
