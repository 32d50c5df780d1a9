/*
 * Draws a sorted list of fills, textured quads and meshes through an SDL renderer, onto either a
 * window or an in-memory surface. The two create functions fill an Impl and pass it to the private
 * constructor only once a renderer exists. render() turns y-up positions into SDL's y-down pixels,
 * leaves out what a full-screen opaque item would hide, draws the rest in list order and presents
 * the frame. savePng() and pixel() read the offscreen surface, which a window does not have, and
 * lastFrame() returns the counts that render() stored.
 */
#include "Platform/Render/GraphicsDevice.hpp"

#include "Platform/Log.hpp"
#include "Platform/Render/DrawList.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vellum::Platform {

// Owns the SDL objects. The create functions return early on failure, and the destructor then
// frees whatever had been made so far, which is why it tests each handle for null.
struct GraphicsDevice::Impl {
    int width = 0;
    int height = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;  // offscreen only
    bool software = false;
    bool vsync = false;
    bool videoInitialised = false;
    std::shared_ptr<char> life = std::make_shared<char>(0);
    // Vertex buffer for meshes, kept between items and frames so that its memory is reused.
    std::vector<SDL_Vertex> scratch;
    GraphicsDevice::FrameStats stats;

    ~Impl() {
        life.reset();  // textures stop using their uploads: the renderer frees them
        // The renderer goes before the window or surface it draws into. The video subsystem is
        // quit last, and only if this device started it, because SDL counts starts and stops.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (target) SDL_FreeSurface(target);
        if (videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

GraphicsDevice::GraphicsDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GraphicsDevice::~GraphicsDevice() = default;

std::unique_ptr<GraphicsDevice> GraphicsDevice::createOffscreen(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the screen size must be positive";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->width = width;
    impl->height = height;
    impl->software = true;
    // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order; pixel() relies on
    // this.
    impl->target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!impl->target) {
        error = SDL_GetError();
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->target);
    if (!impl->renderer) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<GraphicsDevice>(new GraphicsDevice(std::move(impl)));
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::createWindow(int width, int height, const std::string& title,
                                                             std::string& error, bool forceSoftware) {
    if (width <= 0 || height <= 0) {
        error = "the screen size must be positive";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->width = width;
    impl->height = height;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video subsystem: ") + SDL_GetError();
        return nullptr;
    }
    impl->videoInitialised = true;
    // SDL reads this hint when a texture is created, so it has to be set before the first upload.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Fit the portrait screen on the desktop the first time it opens.
    int shownW = width, shownH = height;
    // Only the window shrinks; the logical size stays as asked. With 1040 usable rows, a 720x1280
    // screen gives k = 1000 / 1280 = 0.78125 and opens at 562x1000. The 40 rows are kept free, and
    // the lower bound of 1 keeps the size valid on a tiny display.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && shownH > usable.h - 40) {
        float k = static_cast<float>(usable.h - 40) / shownH;
        shownW = std::max(1, static_cast<int>(shownW * k));
        shownH = std::max(1, static_cast<int>(shownH * k));
    }
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, shownW, shownH,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    if (!forceSoftware) {
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    // The renderer is null here either because software was forced or because the accelerated one
    // could not be made, so one fallback serves both cases.
    if (!impl->renderer) {
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
        impl->software = true;
    }
    if (!impl->renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    // What SDL reports replaces the earlier guess: a request for vsync may not be granted, and the
    // flags tell which kind of renderer was really made.
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0) {
        impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::info(std::string("Window renderer: ") + info.name + (impl->vsync ? ", presented with vsync" : ", no vsync"));
    }
    // From here on SDL scales and centres all drawing, so render() can work in logical pixels
    // whatever the size of the window.
    SDL_RenderSetLogicalSize(impl->renderer, width, height);
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<GraphicsDevice>(new GraphicsDevice(std::move(impl)));
}

int GraphicsDevice::width() const { return impl_->width; }
int GraphicsDevice::height() const { return impl_->height; }
// Offscreen devices never get a window, so this pointer is what tells the two kinds apart.
bool GraphicsDevice::isWindow() const { return impl_->window != nullptr; }
bool GraphicsDevice::isSoftware() const { return impl_->software; }
SDL_Window* GraphicsDevice::window() const { return impl_->window; }
SDL_Renderer* GraphicsDevice::renderer() const { return impl_->renderer; }

// The smaller of the two ratios is the one that fits the whole screen. A 720x1280 screen on a
// 1440x1600 output has ratios 2 and 1.25 and gives 1.25. The result is never below 1, which is
// also the answer offscreen or when the size cannot be read.
float GraphicsDevice::pixelScale() const {
    if (!impl_->window) return 1;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(impl_->renderer, &w, &h) != 0 || w <= 0 || h <= 0) return 1;
    return std::max(1.f, std::min(static_cast<float>(w) / impl_->width, static_cast<float>(h) / impl_->height));
}

// Flips y only: on a screen 1280 high, a pointer at y = 0 (the top) becomes 1280.
Vec2 GraphicsDevice::windowToLogical(float x, float y) const {
    // With a logical size set, SDL already reports pointer events in logical pixels (y down).
    return {x, static_cast<float>(impl_->height) - y};
}

namespace {
// Clamps first so that a colour outside 0 to 1 cannot wrap around in the byte; 0.6 becomes 153.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// A mesh that is one textured rectangle (turned or mirrored, as skeleton
// attachments are) is drawn as a copy of a part of the texture: the software
// renderer copies rectangles far faster than it fills triangles.
struct QuadCopy {
    // The source is in texture pixels. The destination is the box before turning, in y-down screen
    // pixels; SDL then turns it about its centre by the angle.
    SDL_Rect source;
    SDL_FRect dest;
    double angle = 0;
    bool flipVertical = false;
};

// Fills `out` and returns true only if the mesh can be drawn as one rectangle copy. `p` holds the
// four corners already converted to y-down screen pixels. On false, `out` may be partly written
// and must not be used.
bool asQuadCopy(const DrawItem& item, const SDL_FPoint* p, int textureW, int textureH, QuadCopy& out) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (item.vertices.size() != 4 || item.indices.size() != 6) return false;
    for (int i = 0; i < 6; ++i) {
        if (item.indices[static_cast<std::size_t>(i)] != kQuad[i]) return false;
    }
    const auto& v = item.vertices;
    // The texture coordinates must be an upright rectangle: 0-1 along u, 0-3 along v.
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-5f; };
    if (!same(v[0].uv.y, v[1].uv.y) || !same(v[2].uv.y, v[3].uv.y) || !same(v[0].uv.x, v[3].uv.x) ||
        !same(v[1].uv.x, v[2].uv.x) || !(v[1].uv.x > v[0].uv.x) || !(v[3].uv.y > v[0].uv.y)) {
        return false;
    }
    // A copy takes a single colour for the whole picture, so a gradient between corners needs the
    // triangles.
    for (int i = 1; i < 4; ++i) {
        if (!(v[static_cast<std::size_t>(i)].color == v[0].color)) return false;
    }
    // Example: corners p0 (100,10), p1 (100,50), p3 (80,10) give edges (0,40) and (-20,0), so w =
    // 40, h = 20 and the angle is 90. The centre is (90,30) and the unturned box is {70, 20, 40,
    // 20}.
    float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;  // along u
    float e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;  // along v
    float w = std::sqrt(e1x * e1x + e1y * e1y), h = std::sqrt(e2x * e2x + e2y * e2y);
    if (w < 1e-3f || h < 1e-3f) return false;
    // The corners must make a rectangle (a sheared quad needs the triangles).
    if (std::fabs(e1x * e2x + e1y * e2y) > 1e-3f * w * h) return false;
    // Right angles at corner 0 are not enough: corner 2 must also complete the rectangle, to
    // within half a pixel.
    if (std::fabs((p[2].x - p[0].x) - (e1x + e2x)) > 0.5f || std::fabs((p[2].y - p[0].y) - (e1y + e2y)) > 0.5f) return false;
    // A turn alone cannot produce a mirrored quad. With edges (40,0) and (0,-20) the cross product
    // is -800, so the picture is flipped vertically and then turned by the angle of the u edge.
    float cross = e1x * e2y - e1y * e2x;  // positive when v runs clockwise from u, as in a plain picture
    out.flipVertical = cross < 0;
    out.angle = std::atan2(e1y, e1x) * 180.0 / 3.14159265358979;
    if (std::fabs(out.angle) < 0.01) out.angle = 0;
    // Texture coordinates run from 0 to 1. On a texture 256 wide, u from 0.25 to 0.75 gives a
    // source starting at 64 and 128 wide.
    float u0 = v[0].uv.x * textureW, v0 = v[0].uv.y * textureH;
    out.source = {static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)),
                  static_cast<int>(std::lround(v[1].uv.x * textureW - u0)), static_cast<int>(std::lround(v[3].uv.y * textureH - v0))};
    // As for plain quads: a rounding error away from the picture's size is its size.
    if (std::fabs(w - static_cast<float>(out.source.w)) < 0.02f) w = static_cast<float>(out.source.w);
    if (std::fabs(h - static_cast<float>(out.source.h)) < 0.02f) h = static_cast<float>(out.source.h);
    float cx = p[0].x + (e1x + e2x) * 0.5f, cy = p[0].y + (e1y + e2y) * 0.5f;
    out.dest = {cx - w * 0.5f, cy - h * 0.5f, w, h};
    // A part of the texture that rounds to no pixels is refused here and goes to the triangle
    // path.
    return out.source.w > 0 && out.source.h > 0;
}
}  // namespace

const GraphicsDevice::FrameStats& GraphicsDevice::lastFrame() const { return impl_->stats; }

// Compares the output with the scaled screen. A 720x1280 screen on a 1000x1600 output scales by
// 1.25 to 900x1600, which leaves 100 columns and returns true. Gaps under one pixel count as
// rounding. If the size cannot be read it answers true, which costs only an extra clear.
bool GraphicsDevice::letterboxed() const {
    if (!impl_->window) return false;
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(impl_->renderer, &outW, &outH) != 0 || outW <= 0 || outH <= 0) return true;
    const float scale = std::min(static_cast<float>(outW) / impl_->width, static_cast<float>(outH) / impl_->height);
    return std::fabs(outW - impl_->width * scale) >= 1.f || std::fabs(outH - impl_->height * scale) >= 1.f;
}

void GraphicsDevice::render(const DrawList& list, const CameraView& camera, Color background) {
    SDL_Renderer* r = impl_->renderer;
    // A window's pictures live in the graphics driver once uploaded: the game's copy can go.
    const bool releasePixels = impl_->window != nullptr;
    const float w = static_cast<float>(impl_->width);
    const float h = static_cast<float>(impl_->height);
    const float k = camera.pixelsPerUnit();
    // World points first go through the camera; both spaces then have y up, and the subtraction
    // turns that into SDL's y down.
    auto toScreen = [&](DrawSpace space, Vec2 p) -> SDL_FPoint {
        if (space == DrawSpace::World) p = camera.worldToScreen(p);
        return {p.x, h - p.y};
    };
    auto rectOf = [&](const DrawItem& item) {
        const float scale = item.space == DrawSpace::World ? k : 1.f;
        SDL_FPoint c = toScreen(item.space, item.center);
        return SDL_FRect{c.x - item.size.x * scale * 0.5f, c.y - item.size.y * scale * 0.5f, item.size.x * scale,
                         item.size.y * scale};
    };
    // Judges by the unturned rectangle, so meshes, clipped items and turned items are never
    // counted, even if they would fill the screen.
    auto coversScreen = [&](const DrawItem& item) {
        if (item.kind == DrawItem::Kind::Mesh || item.clipped || item.angle != 0) return false;
        const SDL_FRect rect = rectOf(item);
        constexpr float kSlack = 0.01f;  // rounding of a picture sized to the screen
        return rect.x <= kSlack && rect.y <= kSlack && rect.x + rect.w >= w - kSlack && rect.y + rect.h >= h - kSlack;
    };
    // Stricter than covering: the item must also let nothing through, so neither its tint nor its
    // texture may be translucent.
    auto hidesScreen = [&](const DrawItem& item) {
        if (item.tint.a < 1.f || !coversScreen(item)) return false;
        return item.kind == DrawItem::Kind::Fill || (item.texture && item.texture->opaque());
    };

    // Start at the last item that hides the whole screen: nothing under it would show.
    const auto& items = list.items();
    // The scan runs from the top of the list down. With five items where items[2] hides the
    // screen, it stops at first = 3, which the step below turns into 2, so items 0 and 1 are
    // skipped. If nothing hides the screen, first ends at 0 and the background is needed.
    std::size_t first = items.size();
    while (first > 0 && !hidesScreen(items[first - 1])) --first;
    const bool covered = first > 0;
    if (covered) --first;

    FrameStats stats;
    const bool bars = letterboxed();
    if (bars) {
        // Black bars around the letterboxed screen (a clear is the only way to reach them).
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        ++stats.screenLayers;
    }
    if (!covered) {
        SDL_SetRenderDrawColor(r, channel(background.r), channel(background.g), channel(background.b), 255);
        // A clear ignores the logical area and would paint the bars too, so with bars the
        // background is a filled rectangle of the screen's size.
        if (bars) {
            SDL_Rect screen{0, 0, impl_->width, impl_->height};
            SDL_RenderFillRect(r, &screen);
        } else {
            SDL_RenderClear(r);
        }
        ++stats.screenLayers;
    }

    bool clipping = false;
    RectF currentClip;
    for (std::size_t index = first; index < items.size(); ++index) {
        const DrawItem& item = items[index];
        // The clip rectangle is renderer state, so it is changed only when an item's clip differs
        // from that of the item before.
        if (item.clipped != clipping || (item.clipped && !(item.clip == currentClip))) {
            clipping = item.clipped;
            currentClip = item.clip;
            if (clipping) {
                // SDL wants the top edge in y-down pixels: on a screen 1280 high, a clip at y =
                // 100 with height 200 has its top at 1280 - 100 - 200 = 980.
                SDL_Rect rect{static_cast<int>(std::floor(item.clip.x)), static_cast<int>(std::floor(h - item.clip.y - item.clip.h)),
                              static_cast<int>(std::ceil(item.clip.w)), static_cast<int>(std::ceil(item.clip.h))};
                if (rect.w <= 0 || rect.h <= 0) rect = {0, 0, 0, 0};
                SDL_RenderSetClipRect(r, &rect);
            } else {
                SDL_RenderSetClipRect(r, nullptr);
            }
        }
        // Nothing of the item could show. It is skipped before the counters, so it adds to neither
        // statistic.
        if (clipping && (item.clip.w <= 0 || item.clip.h <= 0)) continue;
        const float scale = item.space == DrawSpace::World ? k : 1.f;
        ++stats.itemsDrawn;
        if (coversScreen(item)) ++stats.screenLayers;
        switch (item.kind) {
            case DrawItem::Kind::Fill: {
                const SDL_FRect rect = rectOf(item);
                SDL_SetRenderDrawColor(r, channel(item.tint.r), channel(item.tint.g), channel(item.tint.b),
                                       channel(item.tint.a));
                SDL_RenderFillRectF(r, &rect);
                break;
            }
            case DrawItem::Kind::Quad: {
                // Tested before the upload, so a fully transparent quad does not cause one.
                if (!item.texture || item.tint.a <= 0) break;
                SDL_Texture* texture = item.texture->uploadFor(r, impl_->life, releasePixels);
                if (!texture) break;
                // Colour, alpha and blend mode stay set on an SDL texture after a draw, so each
                // quad sets all three again.
                SDL_SetTextureColorMod(texture, channel(item.tint.r), channel(item.tint.g), channel(item.tint.b));
                SDL_SetTextureAlphaMod(texture, channel(item.tint.a));
                // An opaque picture needs no blending: a plain copy is much cheaper on the software renderer.
                const bool solid = item.texture->opaque() && item.tint.a >= 1.f;
                SDL_SetTextureBlendMode(texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_FPoint c = toScreen(item.space, item.center);
                SDL_FRect dest{c.x - item.size.x * scale * 0.5f, c.y - item.size.y * scale * 0.5f, item.size.x * scale,
                               item.size.y * scale};
                SDL_Rect source{static_cast<int>(std::lround(item.source.x)), static_cast<int>(std::lround(item.source.y)),
                                static_cast<int>(std::lround(item.source.w)), static_cast<int>(std::lround(item.source.h))};
                // A size a rounding error away from the picture's own is the picture's own: an
                // unscaled copy is several times faster than a stretched one on the software renderer.
                if (std::fabs(dest.w - static_cast<float>(source.w)) < 0.02f) dest.w = static_cast<float>(source.w);
                if (std::fabs(dest.h - static_cast<float>(source.h)) < 0.02f) dest.h = static_cast<float>(source.h);
                if (item.angle == 0 && !item.flipX && !item.flipY) {
                    SDL_RenderCopyF(r, texture, &source, &dest);
                } else {
                    // SDL turns clockwise for positive angles, while the negated item angle turns
                    // the other way: an item angle of 30 is passed as -30. The null centre means
                    // the middle of `dest`.
                    int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
                    SDL_RenderCopyExF(r, texture, &source, &dest, -item.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
                }
                break;
            }
            case DrawItem::Kind::Mesh: {
                SDL_Texture* texture = item.texture ? item.texture->uploadFor(r, impl_->life, releasePixels) : nullptr;
                if (texture) {
                    SDL_SetTextureColorMod(texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(texture, 255);
                    // Needed if this texture was last drawn as a solid quad, which leaves its
                    // blending switched off.
                    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                }
                if (texture && item.vertices.size() == 4) {
                    SDL_FPoint corners[4];
                    for (int i = 0; i < 4; ++i) corners[i] = toScreen(item.space, item.vertices[static_cast<std::size_t>(i)].position);
                    QuadCopy copy;
                    if (asQuadCopy(item, corners, item.texture->width(), item.texture->height(), copy)) {
                        // asQuadCopy() has checked that all four vertices share one colour, so the
                        // first stands for them all.
                        const Color& c = item.vertices[0].color;
                        SDL_SetTextureColorMod(texture, channel(c.r * item.tint.r), channel(c.g * item.tint.g), channel(c.b * item.tint.b));
                        SDL_SetTextureAlphaMod(texture, channel(c.a * item.tint.a));
                        if (copy.angle == 0 && !copy.flipVertical) {
                            SDL_RenderCopyF(r, texture, &copy.source, &copy.dest);
                        } else {
                            SDL_RenderCopyExF(r, texture, &copy.source, &copy.dest, copy.angle, nullptr,
                                              copy.flipVertical ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
                        }
                        // Leaves the switch, so the triangles below are not drawn on top of the
                        // copy.
                        break;
                    }
                }
                auto& out = impl_->scratch;
                out.resize(item.vertices.size());
                for (std::size_t i = 0; i < item.vertices.size(); ++i) {
                    const Vertex& v = item.vertices[i];
                    out[i].position = toScreen(item.space, v.position);
                    // The tint is multiplied into each vertex here, because the geometry call
                    // takes its colours from the vertices.
                    out[i].color = {channel(v.color.r * item.tint.r), channel(v.color.g * item.tint.g),
                                    channel(v.color.b * item.tint.b), channel(v.color.a * item.tint.a)};
                    out[i].tex_coord = {v.uv.x, v.uv.y};
                }
                // Indices out of range would make SDL refuse the whole mesh; drop such triangles.
                std::vector<int> indices;
                indices.reserve(item.indices.size());
                const int count = static_cast<int>(out.size());
                // Takes whole triangles only: with 7 indices the loop runs for i = 0 and 3, and
                // the last index is ignored.
                for (std::size_t i = 0; i + 2 < item.indices.size(); i += 3) {
                    int a = item.indices[i], b = item.indices[i + 1], c = item.indices[i + 2];
                    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
                    indices.insert(indices.end(), {a, b, c});
                }
                if (!indices.empty()) {
                    SDL_RenderGeometry(r, texture, out.data(), count, indices.data(), static_cast<int>(indices.size()));
                }
                break;
            }
        }
    }
    // Every frame begins by assuming that no clip is set, so the renderer must be left that way.
    if (clipping) SDL_RenderSetClipRect(r, nullptr);
    impl_->stats = stats;
    SDL_RenderPresent(r);
}

// Works only for offscreen devices. A folder that cannot be created does not throw; the save that
// follows then fails and supplies the error text.
bool GraphicsDevice::savePng(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (impl_->target) {
        if (IMG_SavePNG(impl_->target, file.string().c_str()) != 0) {
            error = IMG_GetError();
            return false;
        }
        return true;
    }
    error = "a window's frame is saved through an offscreen copy";
    return false;
}

// Rows are stepped by the surface's pitch, which may be larger than width x 4. Bytes 255, 128, 0,
// 255 give 0xFF8000FF. Coordinates outside the surface give 0.
std::uint32_t GraphicsDevice::pixel(int x, int y) const {
    SDL_Surface* s = impl_->target;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}  // namespace Vellum::Platform
