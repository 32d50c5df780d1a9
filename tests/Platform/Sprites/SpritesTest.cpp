/*
 * Tests sprite drawing, sprite atlases and particles. Renderer tests build small textures in
 * memory and inspect the draw list that Draw fills. Atlas tests first write pictures and
 * descriptions into a temporary asset root and then ask for sprites by name, with faults read back
 * from the log. The particle test lets frames pass while an emitter shoots into a trigger box,
 * where a receiver on the same object ends the particles that enter.
 */
#include "Platform/Log.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/Render/DrawList.hpp"
#include "Platform/Render/Texture.hpp"
#include "Platform/Sprites/ParticleSystem.hpp"
#include "Platform/Sprites/SpriteAtlas.hpp"
#include "Platform/Sprites/SpriteRenderer.hpp"
#include "Support/EngineFixture.hpp"

#include <SDL.h>

#include <fstream>

using namespace Vellum::Platform;
using Vellum::Testing::TempDirectory;

namespace {

class SpritesTest : public Vellum::Testing::EngineFixture {
protected:
    // Points asset loading at the temporary directory, the place where picture() writes; the other
    // options stay as the base fixture sets them.
    EngineOptions options() override {
        auto o = EngineFixture::options();
        o.assetRoots = {assets.path()};
        return o;
    }
    // A picture file of the given size (BMP, which the picture loader reads too).
    void picture(const std::string& relative, int w, int h) {
        auto file = assets.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        // A fatal assertion returns from this helper, which must therefore be void; it does not
        // end the test that called it.
        ASSERT_EQ(SDL_SaveBMP(s, file.string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    static std::shared_ptr<Sprite> square(int pixels) {
        return Sprite::whole(Texture::fromPixels(pixels, pixels, std::vector<std::uint32_t>(pixels * pixels, 0xFFFFFFFFu), "sq"));
    }
    TempDirectory assets;
};

TEST_F(SpritesTest, SpriteRendererDrawsOnItsSortingLayerAndOrder) {
    auto& o = engine->createObject("Drop");
    o.transform().setPosition({1, 2, -8});
    o.transform().setLocalScale({2, 2, 1});
    auto& r = o.addComponent<SpriteRenderer>(square(50));
    r.flipX = true;
    r.color = {1, 1, 1, 0.5f};
    r.sortingLayerName = "AlwaysOnTop";
    r.sortingOrder = 10;
    DrawList list;
    r.Draw(list);
    ASSERT_EQ(list.size(), 1u);
    const DrawItem& item = list.items()[0];
    EXPECT_EQ(item.key.layer, 1);
    EXPECT_EQ(item.key.order, 10);
    EXPECT_TRUE(item.flipX);
    EXPECT_FLOAT_EQ(item.tint.a, 0.5f);
    // 50 px / 100 px per unit x scale 2 = 1 unit.
    EXPECT_NEAR(item.size.x, 1.0f, 1e-5f) << "50 px at 100 px per unit, doubled";
    EXPECT_NEAR(item.center.x, 1.0f, 1e-5f);
    Bounds2D b = r.bounds();
    EXPECT_NEAR(b.size.y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.center.y, 2.0f, 1e-5f);

    r.sortingLayerName = "Default";
    r.sortingOrder = 0;
    DrawList again;
    r.Draw(again);
    EXPECT_EQ(again.items()[0].key.layer, 0);
    // A renderer without a sprite is allowed and adds nothing to the list.
    r.sprite = nullptr;
    DrawList none;
    r.Draw(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(SpritesTest, AtlasFromASheetGivesSpritesByName) {
    picture("Atlas/sheet.bmp", 64, 32);
    // The stream is a temporary that closes with this statement, so the description is complete
    // when the atlas reads it.
    std::ofstream(assets.path() / "Atlas/sheet.json")
        << R"({ "texture": "Atlas/sheet.bmp", "pixelsPerUnit": 32,
                "sprites": [ { "name": "gem", "x": 0, "y": 0, "w": 32, "h": 32 },
                             { "name": "cookie", "x": 32, "y": 0, "w": 32, "h": 32, "pivotY": 0 } ] })";
    // The leading "Assets/" stands for the asset root: the file itself was written to
    // Atlas/sheet.json. The texture path inside the description works without that prefix.
    auto atlas = SpriteAtlas::fromSheet("Assets/Atlas/sheet.json");
    ASSERT_TRUE(atlas);
    auto cookie = atlas->GetSprite("cookie");
    ASSERT_TRUE(cookie);
    EXPECT_EQ(cookie->rect, (RectF{32, 0, 32, 32}));
    EXPECT_FLOAT_EQ(cookie->pivot.y, 0.0f);
    // The sheet sets 32 px per unit, so a sprite 32 px wide measures 1 unit.
    EXPECT_FLOAT_EQ(cookie->worldSize().x, 1.0f);
    EXPECT_EQ(atlas->GetSprite("gem")->texture, cookie->texture) << "one picture for the sheet";
    EXPECT_EQ(atlas->GetSprite("ticket"), nullptr);
    EXPECT_TRUE(log->containsError("has no sprite 'ticket'"));

    struct Case {
        const char* text;
        const char* fault;
    };
    // In the last case the sprite would reach from x = 40 to 72 in a picture 64 px wide.
    for (auto c : {Case{"nope", "not a JSON object"}, Case{R"({"sprites": []})", "no \"texture\""},
                   Case{R"({"texture": "Atlas/none.bmp", "sprites": []})", "cannot be loaded"},
                   Case{R"({"texture": "Atlas/sheet.bmp", "sprites": [{"name": "x", "x": 40, "w": 32, "h": 8}]})",
                        "outside the picture"}}) {
        // Clears the log so that a message from an earlier case cannot satisfy this one.
        log->clear();
        EXPECT_EQ(SpriteAtlas::fromSheetText(c.text, "bad.json"), nullptr) << c.text;
        EXPECT_TRUE(log->containsError(c.fault)) << c.text;
    }
}

TEST_F(SpritesTest, AtlasFromAFolderLoadsPicturesWhenAskedFor) {
    picture("Resources_moved/頭貼/小滴.bmp", 8, 8);
    picture("Resources_moved/頭貼/伊拉.bmp", 8, 8);
    auto atlas = SpriteAtlas::fromFolder("Assets/Resources_moved/頭貼");
    EXPECT_EQ(atlas->spriteCount(), 0u) << "only .png and .jpg pictures count";
    // Only the name changes and the content stays BMP, so the picture must be recognised by its
    // bytes when it loads. The atlas is then built again to pick up the new name.
    std::filesystem::rename(assets.path() / "Resources_moved/頭貼/小滴.bmp", assets.path() / "Resources_moved/頭貼/小滴.png");
    atlas = SpriteAtlas::fromFolder("Assets/Resources_moved/頭貼");
    ASSERT_EQ(atlas->spriteCount(), 1u);
    auto s = atlas->GetSprite("小滴");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->texture->width(), 8);
    // Asking again returns the same sprite object instead of loading the picture a second time.
    EXPECT_EQ(atlas->GetSprite("小滴"), s);

    SpriteAtlas::fromFolder("Assets/Nowhere");
    EXPECT_TRUE(log->containsError("Sprite folder 'Assets/Nowhere' does not exist"));
}

// Like the loot field's collector: particles that reach the trigger die there.
class Collector : public Component, public ParticleTriggerReceiver {
public:
    // Finds the particle system on its own object, so both components have to sit together. The
    // entered particles arrive in a separate list, and one is killed by setting its remaining
    // lifetime to 0.
    void OnParticleTrigger() override {
        auto* system = getComponent<ParticleSystem>();
        std::vector<Particle> entered;
        int n = system->GetTriggerParticles(ParticleSystemTriggerEventType::Enter, entered);
        for (auto& p : entered) {
            p.remainingLifetime = 0;
            Log::info("Got 1 particle");
        }
        // Hands the changed particles back; without this call the edits would stay in the local
        // list and the particles would fly on.
        system->SetTriggerParticles(ParticleSystemTriggerEventType::Enter, entered);
        collected += n;
    }
    int collected = 0;
};

// The box is 1 unit high around y = 2, so it begins at 1.5. Particles rise at 2 units per second
// and need 0.75 s to get there: after 0.5 s the first is at about 1.0, and after 1.5 s it would be
// near 3.0 if nothing stopped it.
TEST_F(SpritesTest, ParticlesEmitStopAndDieInATriggerVolume) {
    auto& zone = engine->createObject("Zone");
    zone.transform().setPosition({0, 2});
    auto& box = zone.addComponent<BoxCollider2D>();
    box.setSize({10, 1});
    box.setIsTrigger(true);

    auto& emitter = engine->createObject("Sparkles");
    auto& ps = emitter.addComponent<ParticleSystem>();
    ps.emissionRate = 20;
    // Equal minimum and maximum values remove the randomness. The lifetime of 3 s is long enough
    // that no particle dies of age before it reaches the zone.
    ps.startLifetimeMin = ps.startLifetimeMax = 3;
    ps.startSpeedMin = ps.startSpeedMax = 2;
    ps.coneAngle = 0;
    ps.trigger.enabled = true;
    ps.trigger.colliders.push_back(Ref<Collider2D>(&box));
    auto& collector = emitter.addComponent<Collector>();

    EXPECT_FALSE(ps.isPlaying());
    seconds(0.5);
    EXPECT_EQ(ps.particleCount(), 0) << "nothing before Play";

    ps.Play();
    seconds(0.5);
    EXPECT_TRUE(ps.isPlaying());
    // 20 particles per second for 0.5 s make 10, give or take one at the edge of a frame.
    EXPECT_NEAR(ps.particleCount(), 10, 1);
    for (const auto& p : ps.particles()) EXPECT_LT(p.position.y, 1.5f) << "none has reached the zone yet";

    seconds(1.0);
    EXPECT_GT(collector.collected, 0);
    EXPECT_EQ(log->count("Got 1 particle"), static_cast<std::size_t>(collector.collected));
    for (const auto& p : ps.particles()) EXPECT_LT(p.position.y, 1.5f) << "entering the zone killed them";

    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    int left = ps.particleCount();
    seconds(0.2);
    EXPECT_LE(ps.particleCount(), left) << "no new particles after Stop";
    // Stop() ends emission but lets living particles run out. Their lifetime is 3 s, so 3.2 s
    // after stopping none can be left.
    seconds(3.0);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());

    // With no emission rate and no looping, the burst is the sole source. It is counted right
    // after Play, before any frame has run.
    ps.burstCount = 5;
    ps.looping = false;
    ps.emissionRate = 0;
    ps.Play();
    EXPECT_EQ(ps.particleCount(), 5) << "a burst comes at once";
    // Passing true also removes the living particles at once, whereas the plain Stop() above left
    // them to age.
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
    DrawList list;
    ps.Draw(list);
    EXPECT_TRUE(list.empty());
}

}  // namespace
