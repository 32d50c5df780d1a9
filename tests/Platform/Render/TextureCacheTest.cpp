#include "Platform/Render/Font.hpp"
#include "Platform/Render/TextureCache.hpp"
#include "Platform/Scenes.hpp"
#include "Support/EngineFixture.hpp"

#include <SDL.h>

using namespace Vellum::Platform;

namespace Vellum::Testing {
namespace {

// Pictures of 16 x 16 pixels (1 KiB each) in the data directory, loaded as "Assets/pN.bmp".
class TextureCacheTest : public EngineFixture {
protected:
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
        o.assetRoots = {dataDir->path()};
        return o;
    }
    static std::string picture(int i) { return "Assets/p" + std::to_string(i) + ".bmp"; }
    const AssetLoader& assets() { return engine->assets(); }
};

TEST_F(TextureCacheTest, IdlePicturesAreKeptWithinTheBudgetLeastRecentlyUsedFirst) {
    TextureCache cache(assets(), engine->mainThread(), 2 * kPictureBytes);
    auto held = cache.loadSprite(picture(0)).sprite;  // in use throughout
    ASSERT_TRUE(held);
    cache.texture(picture(1));
    cache.texture(picture(2));
    EXPECT_EQ(cache.idleCount(), 2u);
    cache.texture(picture(1));  // used again: now 2 is the least recently used
    cache.texture(picture(3));  // three idle would be over the budget
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.idleBytes(), 2 * kPictureBytes);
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
    shown.reset();
    engine->scenes().loadSceneAsync("Second");
    frames(6);
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_EQ(cache->texture(picture(0)), kept);
}

TEST(FontLibraryFaces, AtMostAFewFacesStayOpenAndUnusedOnesClose) {
    FontLibrary fonts;
    if (!fonts.available()) GTEST_SKIP() << "no font";
    for (int size = 10; size < 30; ++size) EXPECT_GT(fonts.lineWidth("喵喵", size), 0);
    EXPECT_EQ(fonts.openFaces(), FontLibrary::kMaxFaces);
    fonts.releaseUnusedFaces();  // the mark: what follows is the new screen's
    EXPECT_GT(fonts.lineWidth("喵", 12), 0);
    EXPECT_EQ(fonts.releaseUnusedFaces(), FontLibrary::kMaxFaces - 1);
    EXPECT_EQ(fonts.openFaces(), 1u);
}

}  // namespace
}  // namespace Vellum::Testing
