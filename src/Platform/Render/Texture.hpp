#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace Vellum::Platform {

// A picture held in memory as pixels. Loading one needs no display; each drawing
// device uploads it the first time it draws it and keeps the upload until either
// the texture or the device goes away.
class Texture {
public:
    // Takes ownership of `surface` (converted to 32-bit RGBA if it is not already).
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* surface, std::string name);
    // Pixels as 0xRRGGBBAA words, row by row from the top (generated pictures, tests).
    static std::shared_ptr<Texture> fromPixels(int width, int height, const std::vector<std::uint32_t>& rgba,
                                               std::string name);
    // Loads a PNG (or any format SDL_image reads) from a file; null and `error` set on failure.
    static std::shared_ptr<Texture> loadFile(const std::string& file, std::string& error);

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    // The pixels, read from the picture's file again when they were let go after an upload
    // (null when that fails).
    SDL_Surface* surface() const;
    // Whether the pixels are in memory now (see uploadFor).
    bool holdsPixels() const { return surface_ != nullptr; }
    // Every pixel fully opaque: drawn untinted, it hides whatever lies under it.
    bool opaque() const { return opaque_; }

    // The upload of this texture on `renderer`; `deviceLife` expires when the device is destroyed.
    // With `releasePixels` (a window's device: its copy lives with the graphics driver), a picture
    // loaded from a file lets its pixels go once uploaded; another device that needs them later
    // reads the file again. Generated pictures (texts) keep theirs.
    SDL_Texture* uploadFor(SDL_Renderer* renderer, const std::shared_ptr<char>& deviceLife,
                           bool releasePixels = false) const;

    // The bytes of this texture's pixels in memory.
    std::size_t bytes() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4; }
    // Every texture alive in the process and the bytes of their pixels: what the game holds,
    // whoever holds it (caches, text pictures, generated pictures).
    static std::size_t liveCount();
    static std::size_t liveBytes();

private:
    Texture(SDL_Surface* surface, std::string name);

    struct Upload {
        std::weak_ptr<char> device;
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
    };
    mutable SDL_Surface* surface_ = nullptr;
    bool fromFile_ = false;  // name_ is the file its pixels can be read from again
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    std::string name_;
    mutable std::vector<Upload> uploads_;
};

}  // namespace Vellum::Platform
