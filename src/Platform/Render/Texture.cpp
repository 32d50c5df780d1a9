#include "Platform/Render/Texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <optional>

namespace Vellum::Platform {

namespace {

// RGBA32 keeps the bytes in the order R, G, B, A whatever the machine's byte order.
bool allOpaque(SDL_Surface* surface) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    SDL_LockSurface(surface);
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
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

}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name)
    : surface_(surface),
      width_(surface ? surface->w : 0),
      height_(surface ? surface->h : 0),
      opaque_(allOpaque(surface)),
      name_(std::move(name)) {}

Texture::~Texture() {
    for (auto& upload : uploads_) {
        if (!upload.device.expired() && upload.texture) SDL_DestroyTexture(upload.texture);
    }
    if (surface_) SDL_FreeSurface(surface_);
}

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
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = rgba[static_cast<std::size_t>(y) * width + x];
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

// A PNG's size from its header, read before anything is decoded; none for other files.
std::optional<std::pair<long, long>> pngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(header, kSignature, sizeof kSignature) != 0) return std::nullopt;
    auto big = [&](int at) {
        return (static_cast<long>(header[at]) << 24) | (static_cast<long>(header[at + 1]) << 16) |
               (static_cast<long>(header[at + 2]) << 8) | static_cast<long>(header[at + 3]);
    };
    return std::make_pair(big(16), big(20));
}

std::string tooLarge(const std::string& file, long width, long height) {
    return "the picture " + file + " is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than " + std::to_string(kMaxPictureSide) + " a side; not loaded";
}

}  // namespace

std::shared_ptr<Texture> Texture::loadFile(const std::string& file, std::string& error) {
    if (auto size = pngSize(file); size && (size->first > kMaxPictureSide || size->second > kMaxPictureSide)) {
        error = tooLarge(file, size->first, size->second);
        return nullptr;
    }
    SDL_Surface* surface = IMG_Load(file.c_str());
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
    if (!texture) error = SDL_GetError();
    return texture;
}

SDL_Texture* Texture::uploadFor(SDL_Renderer* renderer, const std::shared_ptr<char>& deviceLife) const {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->device.expired()) {
            it = uploads_.erase(it);  // its device destroyed the texture with itself
            continue;
        }
        if (it->renderer == renderer) return it->texture;
        ++it;
    }
    if (!surface_) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface_);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    uploads_.push_back({deviceLife, renderer, texture});
    return texture;
}

}  // namespace Vellum::Platform
