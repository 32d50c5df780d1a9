// Frame time of a busy scene drawn by the engine on the offscreen software
// renderer (200 sprites, 50 falling physics bodies, a skeleton figure and 30 UI
// texts) next to a bare SDL loop that draws the same 200 textures and 30
// pre-rendered texts at the same places on its own software renderer, and the
// figure's pictures where the figure stands (at rest: the bare loop neither poses
// nor turns them). Each
// iteration times one frame of both, so "ratio" (engine / bare) comes from the
// same run. The texts are drawn from cached pictures, not set again each frame.
// Run it from a Release build: Debug and sanitizer builds time something else.

#include "Platform/Clock.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Log.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/Physics/PhysicsWorld.hpp"
#include "Platform/Physics/Rigidbody2D.hpp"
#include "Platform/Render/Font.hpp"
#include "Platform/Render/GraphicsDevice.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/Render/RenderSystem.hpp"
#include "Platform/Skeleton/SkeletonAnimation.hpp"
#include "Platform/Skeleton/SkeletonDataLoader.hpp"
#include "Platform/Sprites/SpriteRenderer.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

using namespace Vellum::Platform;

namespace {

constexpr int kSprites = 200;
constexpr int kBodies = 50;
constexpr int kTexts = 30;
constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Half the visible height in world units: 960 / (2 * 4.8) = 100. BareLoop has that 100 written
// into its own arithmetic, so a change to kOrtho or kHeight must be carried over there.
constexpr float kOrtho = 4.8f;  // 100 screen pixels per world unit
constexpr const char* kFigure = "Rigging_Animations/Cats/Cats_AssetBundle/團子/團子_SkeletonData.asset";

// A filled disc of radius 24 on a transparent 48 by 48 square, so drawing it needs blending. The
// index only changes the top byte: 48 for index 0, 228 for index 9. From index 11 on the value no
// longer fits in that byte and its high bits are lost.
std::shared_ptr<Texture> makeTexture(int index) {
    const int n = 48;
    std::vector<std::uint32_t> px(n * n);
    for (int i = 0; i < n * n; ++i) {
        int x = i % n, y = i / n;
        bool inside = (x - n / 2) * (x - n / 2) + (y - n / 2) * (y - n / 2) < (n / 2) * (n / 2);
        px[i] = inside ? (0x30u + 20u * index) << 24 | 0x9000u << 8 | 0xFFu : 0;
    }
    return Texture::fromPixels(n, n, px, "bench");
}

// A grid of 20 columns and 10 rows in world units; i = 21 is column 1, row 1, at (-2.16, -3.4).
// The engine scene and the bare loop both take their places from here, which keeps the two
// pictures alike.
Vec2 spritePosition(int i) { return {-2.4f + 0.24f * static_cast<float>(i % 20), -4.2f + 0.8f * static_cast<float>(i / 20)}; }
// Three columns and ten rows as offsets from the middle of the screen, y up; i = 4 gives (0, 392)
// and the last text, i = 29, gives (160, 168).
Vec2 textPosition(int i) { return {static_cast<float>(-160 + 160 * (i % 3)), static_cast<float>(420 - 28 * (i / 3))}; }
// The number differs for each i, so no two texts can share one cached picture.
std::string textOf(int i) { return "喵餅乾 " + std::to_string(1000 + i * 37); }

struct EngineScene {
    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
    Presentation presentation;

    // Builds the whole scene and draws its first frames, so a finished object already has a last
    // frame to read. Without the skeleton everything else stays the same, which lets the two
    // benchmark arguments show the figure's cost.
    explicit EngineScene(bool withSkeleton) {
        Log::setStderrEnabled(false);
        dataDir = std::filesystem::temp_directory_path() / "vellum-bench-render";
        EngineOptions options;
        options.dataDirectory = dataDir;
        options.clock = std::make_unique<ManualClock>();
        options.openLogFile = false;
        engine = std::make_unique<Engine>(std::move(options));
        PresentationOptions screen;
        screen.display = PresentationOptions::Display::Offscreen;
        std::string error;
        presentation = installPresentation(*engine, screen, error);
        PhysicsWorld::of(*engine);

        auto& cam = engine->createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>().orthographicSize = kOrtho;

        std::vector<std::shared_ptr<Sprite>> sprites;
        // Ten sprites serve all 200 objects, picked by i % 10. BareLoop::frame() uses the same
        // rule to pick its textures.
        for (int t = 0; t < 10; ++t) sprites.push_back(Sprite::whole(makeTexture(t), "bench", 100));
        for (int i = 0; i < kSprites; ++i) {
            auto& o = engine->createObject("Sprite");
            Vec2 p = spritePosition(i);
            o.transform().setPosition({p.x, p.y, 0});
            o.addComponent<SpriteRenderer>(sprites[static_cast<std::size_t>(i % 10)]);
        }

        // The ground has a collider but no Rigidbody2D, so it stays put while the bodies fall
        // towards it.
        auto& ground = engine->createObject("Ground");
        ground.transform().setPosition({0, -4.6f, 0});
        ground.addComponent<BoxCollider2D>().setSize({20, 0.4f});
        // Neighbours start 0.1 apart with boxes 0.08 wide, so none overlap at the start, and i % 7
        // staggers the heights from 2.0 to 3.8. Bodies have no sprite: they add physics work but
        // no picture the bare loop would have to match.
        for (int i = 0; i < kBodies; ++i) {
            auto& o = engine->createObject("Body");
            o.transform().setPosition({-2.5f + 0.1f * static_cast<float>(i), 2.0f + 0.3f * static_cast<float>(i % 7), 0});
            o.addComponent<Rigidbody2D>();
            o.addComponent<BoxCollider2D>().setSize({0.08f, 0.08f});
        }

        // A figure that fails to load does not stop the benchmark: the scene runs without it, and
        // the "figure_pictures" counter tells the two cases apart.
        auto figure = withSkeleton ? loadSkeletonData(kFigure) : SkeletonDataLoadResult{};
        if (withSkeleton && !figure.success) Log::error("bench: no skeleton figure: " + figure.error);
        if (figure.success) {
            auto& cat = engine->createObject("Cat");
            cat.transform().setPosition({0, -1, 0});
            auto& animation = SkeletonAnimation::AddToSceneObject(cat, figure.data, "yes");
            animation.AnimationName = "idle";
        }

        auto& canvas = engine->createObject("Canvas");
        canvas.addComponent<Canvas>();
        for (int i = 0; i < kTexts; ++i) {
            auto& o = engine->createObject("Text", &canvas);
            auto& rt = o.addComponent<RectTransform>();
            rt.anchoredPosition = textPosition(i);
            // The width of 150 and the font size of 20 are repeated in BareLoop's call to
            // render(); change them together or the two sides draw different texts.
            rt.sizeDelta = {150, 26};
            auto& text = o.addComponent<Text>();
            text.text = textOf(i);
            text.fontSize = 20;
        }
        // BM_RenderFrame reads the last frame right after construction, so at least one has to be
        // drawn here.
        engine->stepFrames(2, 1.0f / 60.0f);
    }
    // The engine is destroyed before the directory it works in is deleted. The directory has a
    // fixed name, so this also clears it for the next run of the benchmark.
    ~EngineScene() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
};

// The same pictures drawn straight through SDL.
struct BareLoop {
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> sprites;
    std::vector<SDL_Texture*> texts;
    // Runs parallel to the 200 sprite positions, not to `sprites`, which holds only the ten shared
    // textures. The text and figure lists do pair up with their rectangles one to one.
    std::vector<SDL_FRect> spriteRects;
    std::vector<SDL_FRect> textRects;
    std::vector<std::shared_ptr<Texture>> keep;
    std::vector<SDL_Texture*> figure_;
    std::vector<SDL_FRect> figureRects_;

    // `figure`: the skeleton's pictures where the engine's first frame drew them (at rest, unturned).
    explicit BareLoop(const std::vector<std::pair<std::shared_ptr<Texture>, SDL_FRect>>& figure) {
        target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(target);
        for (int t = 0; t < 10; ++t) {
            auto texture = makeTexture(t);
            // The upload copies the pixels, so the local texture may go at the end of each round.
            SDL_Texture* uploaded = SDL_CreateTextureFromSurface(renderer, texture->surface());
            SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
            sprites.push_back(uploaded);
        }
        for (int i = 0; i < kSprites; ++i) {
            Vec2 p = spritePosition(i);
            // World to pixels for a camera at the origin, with y turned over. Sprite 0 at (-2.4,
            // -4.2) has its centre at (30, 900), so its 48 pixel square starts at (6, 876).
            float cx = kWidth * 0.5f + p.x * 100, cy = kHeight * 0.5f - p.y * 100;
            spriteRects.push_back({cx - 24, cy - 24, 48, 48});
        }
        for (const auto& [texture, rect] : figure) {
            SDL_Texture* uploaded = SDL_CreateTextureFromSurface(renderer, texture->surface());
            SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
            figure_.push_back(uploaded);
            figureRects_.push_back(rect);
        }
        FontLibrary fonts;
        for (int i = 0; i < kTexts; ++i) {
            auto picture = fonts.render(textOf(i), 20, 150, FontLibrary::Align::Center);
            keep.push_back(picture);
            SDL_Texture* uploaded = SDL_CreateTextureFromSurface(renderer, picture->surface());
            SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
            texts.push_back(uploaded);
            Vec2 p = textPosition(i);
            float w = static_cast<float>(picture->width()), h = static_cast<float>(picture->height());
            // Text offsets are already pixels, so there is no factor of 100. Text 0 at (-160, 420)
            // is centred on (110, 60); a picture of 100 by 24 would start at (60, 48).
            textRects.push_back({kWidth * 0.5f + p.x - w * 0.5f, kHeight * 0.5f - p.y - h * 0.5f, w, h});
        }
    }
    // The renderer draws into the surface and so must be destroyed before it.
    ~BareLoop() {
        SDL_DestroyRenderer(renderer);  // frees its textures
        SDL_FreeSurface(target);
    }
    // Draws back to front: background, sprites, figure, then the texts on top.
    void frame() {
        SDL_SetRenderDrawColor(renderer, 245, 237, 224, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < kSprites; ++i) SDL_RenderCopyF(renderer, sprites[static_cast<std::size_t>(i % 10)], nullptr, &spriteRects[static_cast<std::size_t>(i)]);
        for (std::size_t i = 0; i < figure_.size(); ++i) SDL_RenderCopyF(renderer, figure_[i], nullptr, &figureRects_[i]);
        for (int i = 0; i < kTexts; ++i) {
            // The colour mod multiplies the picture's own colours, here by 51/255 = 0.2 for red
            // and a little less for green and blue. It is set for each text in each frame, so it
            // is part of the timed work.
            SDL_SetTextureColorMod(texts[static_cast<std::size_t>(i)], 51, 41, 36);
            SDL_RenderCopyF(renderer, texts[static_cast<std::size_t>(i)], nullptr, &textRects[static_cast<std::size_t>(i)]);
        }
        SDL_RenderPresent(renderer);
    }
};

void BM_RenderFrame(benchmark::State& state) {
    EngineScene scene(state.range(0) != 0);
    // The figure's pictures for the bare loop: the meshes of the engine's last frame, by their bounding boxes.
    std::vector<std::pair<std::shared_ptr<Texture>, SDL_FRect>> figure;
    // The camera and the draw list belong to the renderer and describe its last frame, so all
    // reading from them is done before the next step.
    const CameraView& view = scene.presentation.render->lastCamera();
    for (const DrawItem& item : scene.presentation.render->lastFrame().items()) {
        if (item.kind != DrawItem::Kind::Mesh || !item.texture) continue;
        // The box starts inverted, so the first vertex sets all four sides. Subtracting from
        // kHeight turns the upward y into SDL's downward one, which makes y0 the top edge.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vertex& v : item.vertices) {
            Vec2 p = view.worldToScreen(v.position);
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, kHeight - p.y), y1 = std::max(y1, kHeight - p.y);
        }
        // Keeps a shared pointer to the texture, so the picture stays alive for the upload in
        // BareLoop.
        figure.push_back({item.texture, SDL_FRect{x0, y0, x1 - x0, y1 - y0}});
    }
    // Fixed from here on: the engine's figure moves during the loop, while the bare one stays as
    // it was in this frame.
    BareLoop bare(figure);
    double engineSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        scene.engine->step(1.0f / 60.0f);
        // Ends the engine's share and starts the bare loop's, so no time falls between the two.
        auto t1 = std::chrono::steady_clock::now();
        bare.frame();
        auto t2 = std::chrono::steady_clock::now();
        double frame = std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += frame;
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(frame);
    }
    const double n = static_cast<double>(state.iterations());
    // Sums divided by iterations, then turned into milliseconds: 0.5 s over 100 iterations is 5
    // ms.
    state.counters["engine_ms"] = engineSeconds / n * 1e3;
    state.counters["bare_sdl_ms"] = bareSeconds / n * 1e3;
    state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0;
    // Counted in the last frame drawn, whereas "figure_pictures" was fixed before the timing
    // began.
    state.counters["draw_items"] = static_cast<double>(scene.presentation.render->lastFrame().size());
    state.counters["figure_pictures"] = static_cast<double>(figure.size());
    state.counters["bodies"] = static_cast<double>(PhysicsWorld::of(*scene.engine).bodyCount());
}
// Argument 1: the full scene; 0: the same without the skeleton figure.
BENCHMARK(BM_RenderFrame)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
