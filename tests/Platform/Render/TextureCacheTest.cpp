/*
 * Checks how long pictures and font faces are kept and what makes them go. The cache tests load
 * small bitmaps through the engine's asset loader and compare counts and bytes after an eviction,
 * an explicit release and a change of scene. The pixel test uploads textures to software renderers
 * and reads the result back, to see whether a texture may give up its own pixels and still serve
 * another renderer. The font test does the same kind of counting on open faces.
 */
#include "Platform/Render/Font.hpp"
#include "Platform/Render/Texture.hpp"
#include "Platform/Render/TextureCache.hpp"
#include "Platform/Scenes.hpp"
#include "Support/EngineFixture.hpp"
#include "Support/TestPaths.hpp"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

using namespace Vellum::Platform;

namespace Vellum::Testing {
namespace {

// Pictures of 16 x 16 pixels (1 KiB each) in the data directory, loaded as "Assets/pN.bmp".
class TextureCacheTest : public EngineFixture {
protected:
    // Four bytes for each RGBA pixel, 1024 in all. The budgets and byte checks below are multiples
    // of it.
    static constexpr std::size_t kPictureBytes = 16 * 16 * 4;

    void SetUp() override {
        EngineFixture::SetUp();
        for (int i = 0; i < 4; ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
            ASSERT_EQ(SDL_SaveBMP(s, (dataDir->path() / ("p" + std::to_string(i) + ".bmp")).string().c_str()), 0);
            SDL_FreeSurface(s);
        }
    }
    // The engine finds its pictures in the data directory.
    EngineOptions options() override {
        auto o = EngineFixture::options();
        // The bitmaps lie directly in this root, so the "Assets/" in the loaded names is not a
        // folder on disk.
        o.assetRoots = {dataDir->path()};
        return o;
    }
    static std::string picture(int i) { return "Assets/p" + std::to_string(i) + ".bmp"; }
    const AssetLoader& assets() { return engine->assets(); }
};

TEST_F(TextureCacheTest, IdlePicturesAreKeptWithinTheBudgetLeastRecentlyUsedFirst) {
    // The budget counts idle pictures only. Picture 0 is held and comes on top, which is why three
    // pictures may stay while idleBytes is at two.
    TextureCache cache(assets(), engine->mainThread(), 2 * kPictureBytes);
    auto held = cache.loadSprite(picture(0)).sprite;  // in use throughout
    ASSERT_TRUE(held);
    // The returned handle is dropped at once, so the picture is idle as soon as it is loaded.
    cache.texture(picture(1));
    cache.texture(picture(2));
    EXPECT_EQ(cache.idleCount(), 2u);
    cache.texture(picture(1));  // used again: now 2 is the least recently used
    cache.texture(picture(3));  // three idle would be over the budget
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.idleBytes(), 2 * kPictureBytes);
    // Reloading picture 2 adds one live texture and evicting picture 1 removes one, so the count
    // must come out the same.
    const auto before = Texture::liveCount();
    cache.texture(picture(2));  // was dropped: loaded again, and 1 goes in its place
    EXPECT_EQ(Texture::liveCount(), before);
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.loadSprite(picture(0)).sprite, held) << "a picture in use is never dropped";
}

TEST_F(TextureCacheTest, ReleasingDropsWhatNobodyHolds) {
    TextureCache cache(assets(), engine->mainThread());
    auto sprite = cache.loadSprite(picture(0)).sprite;
    auto texture = cache.texture(picture(1));
    // Nobody keeps these two results, so pictures 2 and 3 are the ones to go. Picture 0 is held
    // through a sprite and picture 1 through a texture: either kind of handle keeps a picture in
    // the cache.
    cache.loadSprite(picture(2));
    cache.texture(picture(3));
    EXPECT_EQ(cache.releaseUnused(), 2u);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.bytes(), 2 * kPictureBytes);
    sprite.reset();
    texture.reset();
    EXPECT_EQ(cache.releaseUnused(), 2u);
    EXPECT_EQ(cache.size(), 0u);
}

// The engine's cache lets a screen's pictures go once a load has replaced the screen.
TEST_F(TextureCacheTest, TheEnginesCacheReleasesAScreensPicturesWhenTheScreenGoes) {
    engine->scenes().registerScene("First", [](Engine&) {});
    engine->scenes().registerScene("Second", [](Engine&) {});
    ASSERT_TRUE(engine->scenes().loadScene("First"));
    TextureCache* cache = textureCache();
    ASSERT_NE(cache, nullptr);
    auto kept = cache->texture(picture(0));
    auto shown = cache->texture(picture(1));
    ASSERT_TRUE(kept && shown);
    frames(3);
    EXPECT_EQ(cache->size(), 2u) << "nothing goes while the screen stays";
    // From here the cache alone holds picture 1, while picture 0 is still held through kept and
    // has to survive the change of scene.
    shown.reset();
    engine->scenes().loadSceneAsync("Second");
    // The load is asynchronous, so frames have to run before the scene is replaced and the release
    // can be seen.
    frames(6);
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_EQ(cache->texture(picture(0)), kept);
}

// A picture's pixels as 0xRRGGBBAA words read back from a software renderer's target.
std::vector<std::uint32_t> drawn(const Texture& texture, bool releasePixels, const std::shared_ptr<char>& life,
                                 SDL_Renderer*& renderer, SDL_Surface*& target) {
    // Renderer and target go back through the reference parameters, even when the upload fails,
    // because the caller has to destroy them after ending the life token.
    target = SDL_CreateRGBSurfaceWithFormat(0, texture.width(), texture.height(), 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* uploaded = texture.uploadFor(renderer, life, releasePixels);
    std::vector<std::uint32_t> out;
    if (!uploaded) return out;
    // Without blending the copy overwrites the target, alpha included, so the words read back are
    // the texture's own.
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, uploaded, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    const auto* bytes = static_cast<const std::uint8_t*>(target->pixels);
    for (int y = 0; y < target->h; ++y) {
        for (int x = 0; x < target->w; ++x) {
            // Rows are stepped by pitch, which may be larger than width * 4. RGBA32 means the
            // bytes lie in the order R, G, B, A on any machine, so bytes 10 20 30 ff become
            // 0x102030ff.
            const std::uint8_t* p = bytes + y * target->pitch + x * 4;
            out.push_back((std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3]);
        }
    }
    return out;
}

TEST(TexturePixels, APictureFromAFileLetsItsPixelsGoOnceAWindowHasThemAndReadsThemAgainForAnotherDevice) {
    TempDirectory dir;
    const std::vector<std::uint32_t> pixels = {0xff0000ff, 0x00ff00ff, 0x0000ffff, 0x102030ff};
    const auto file = dir.path() / "four.bmp";
    {
        // This texture lives only in the inner block, so it is gone before liveBytes is taken as
        // the baseline for the picture loaded from the file.
        auto made = Texture::fromPixels(2, 2, pixels, "four");
        ASSERT_EQ(SDL_SaveBMP(made->surface(), file.string().c_str()), 0);
    }
    std::string error;
    auto picture = Texture::loadFile(file.string(), error);
    ASSERT_TRUE(picture) << error;
    const std::size_t bytes = Texture::liveBytes();

    auto windowLife = std::make_shared<char>(0);
    SDL_Renderer* window = nullptr;
    SDL_Surface* windowTarget = nullptr;
    EXPECT_EQ(drawn(*picture, true, windowLife, window, windowTarget), pixels);
    EXPECT_FALSE(picture->holdsPixels()) << "uploaded to a window: the game's copy goes";
    EXPECT_EQ(Texture::liveBytes(), bytes) << "still counted as the picture it is";

    auto otherLife = std::make_shared<char>(0);
    SDL_Renderer* other = nullptr;
    SDL_Surface* otherTarget = nullptr;
    EXPECT_EQ(drawn(*picture, false, otherLife, other, otherTarget), pixels) << "read from the file again";
    EXPECT_TRUE(picture->holdsPixels()) << "a device that keeps pixels keeps them";

    auto text = Texture::fromPixels(2, 2, pixels, "a text");
    SDL_Renderer* third = nullptr;
    SDL_Surface* thirdTarget = nullptr;
    auto thirdLife = std::make_shared<char>(0);
    EXPECT_EQ(drawn(*text, true, thirdLife, third, thirdTarget), pixels);
    EXPECT_TRUE(text->holdsPixels()) << "a generated picture has no file to read again";

    // The devices go first, as the game's does (a device destroys its uploads with itself).
    windowLife.reset();
    otherLife.reset();
    thirdLife.reset();
    for (auto [renderer, target] : {std::pair{window, windowTarget}, {other, otherTarget}, {third, thirdTarget}}) {
        // The renderer goes before its surface, since a software renderer draws into that surface.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
}

TEST(FontLibraryFaces, AtMostAFewFacesStayOpenAndUnusedOnesClose) {
    FontLibrary fonts;
    if (!fonts.available()) GTEST_SKIP() << "no font";
    // Each size needs a face of its own, so twenty sizes are enough to fill the library to its
    // limit.
    for (int size = 10; size < 30; ++size) EXPECT_GT(fonts.lineWidth("喵喵", size), 0);
    EXPECT_EQ(fonts.openFaces(), FontLibrary::kMaxFaces);
    fonts.releaseUnusedFaces();  // the mark: what follows is the new screen's
    EXPECT_GT(fonts.lineWidth("喵", 12), 0);
    // Only the face of size 12 was used since the mark, so all the others close.
    EXPECT_EQ(fonts.releaseUnusedFaces(), FontLibrary::kMaxFaces - 1);
    EXPECT_EQ(fonts.openFaces(), 1u);
}

}  // namespace
}  // namespace Vellum::Testing
