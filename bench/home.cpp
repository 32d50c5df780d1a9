// The home screen's frame: the real "GamePlay" scene with the selected cat's skeleton
// animating, 50 loot drops resting in the physics world, the currency bar, the side
// column and the navigation.
//
// BM_HomeFrame steps it on the offscreen software renderer next to a bare SDL loop that
// draws the very pictures of the engine's last frame at the same places (meshes by their
// bounding boxes; it neither poses, simulates nor lays out anything). Each iteration
// times one frame of both, so "ratio" (engine / bare) comes from the same run.
// BM_HomeLogicFrame steps the same scene headless (nothing drawn): the game's own work.
// BM_HomeWindowFrame steps it in a real window, as the desktop game shows it, with no vsync:
// its frames per second (fps) are what bench/web.sh sets the browser's against. Argument 0:
// the accelerated renderer (under Xvfb, Mesa's software GL); 1: SDL's software renderer into
// the window. Skipped without a display.
// Run it from a Release build: Debug and sanitizer builds time something else.

#include "Account/GameEconomy.hpp"
#include "Cats/CatDataManager.hpp"
#include "Cats/CatDisplay.hpp"
#include "Cats/LittleThingDrop.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Clock.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Physics/PhysicsWorld.hpp"
#include "Platform/Render/GraphicsDevice.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/Render/RenderSystem.hpp"
#include "Platform/Render/Texture.hpp"
#include "Platform/Scenes.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/Services/ServicesCore.hpp"
#include "Platform/Skeleton/SkeletonAnimation.hpp"
#include "Scenes/GameScenes.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <vector>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

// The scene counts as ready at exactly this many drops, and the same number of events is posted to
// make them.
constexpr int kDrops = 50;
// One sixtieth of a simulated second per frame, whatever the real frame took, so a slow machine
// does not change how far a step moves the scene.
constexpr float kStep = 1.0f / 60.0f;

// Steps the engine until the condition holds or the frames run out, and returns whether it holds.
// The condition is tested before each step, so one that already holds costs no frame, and once
// more at the end, so one met by the last step still counts. The default of 1200 frames is 20
// simulated seconds.
template <class Pred>
bool stepUntil(Engine& engine, Pred done, int frames = 1200) {
    for (int i = 0; i < frames && !done(); ++i) engine.step(kStep);
    return done();
}

// A signed-in player with cat 30 selected, on the home scene with 50 frozen drops.
struct HomeScene {
    // Named after the display kind alone, so two scenes of the same kind must not be alive at
    // once.
    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
    Presentation presentation;
    std::string error;  // why the display could not be made
    // Set by the constructor's last step only. Each early return leaves it false, so a benchmark
    // must test it before it steps the scene.
    bool ready = false;

    explicit HomeScene(PresentationOptions::Display display, bool forceSoftware = false) {
        Log::setStderrEnabled(false);
        dataDir = std::filesystem::temp_directory_path() /
                  ("vellum-bench-home-" + std::to_string(static_cast<int>(display)));
        // Clears what an interrupted run may have left, so that the player always starts from an
        // empty store.
        std::filesystem::remove_all(dataDir);
        EngineOptions options;
        options.dataDirectory = dataDir;
        options.clock = std::make_unique<ManualClock>();
        options.openLogFile = false;
        engine = std::make_unique<Engine>(std::move(options));
        PresentationOptions screen;
        screen.display = display;
        screen.forceSoftware = forceSoftware;
        presentation = installPresentation(*engine, screen, error);
        // Without a display a missing renderer is expected and the set-up goes on. Otherwise the
        // scene stops here, with services never started and the reason in error.
        if (display != PresentationOptions::Display::None && !presentation.render) return;
        ServiceHubSettings settings = GameServiceSettings();
        // Commits do not wait for the disk, which keeps its speed out of the frame times.
        settings.syncEveryCommit = false;
        auto& hub = engine->provide(std::make_shared<ServiceHub>(dataDir, engine->mainThread(), settings));
        // The hub is captured by reference, so it has to live for as long as the engine may call
        // the barrier.
        engine->setFrameBarrier([&hub] { hub.waitForBackend(); });
        Scenes::installGame(*engine);

        auto started = hub.core().initialize({"testers"});
        // Completion is seen only by stepping the engine, whose main-thread queue the hub was
        // given; a plain wait here would not move it on.
        if (!stepUntil(*engine, [&] { return started.IsCompleted(); })) return;
        auto signedIn = hub.auth().signInAnonymously();
        if (!stepUntil(*engine, [&] { return signedIn.IsCompleted(); }) || !signedIn.succeeded()) return;

        auto& managers = engine->createObject("GameManagers");
        managers.addComponent<CatDataManager>();
        // The managers are made before the home scene is loaded and must survive that load, since
        // the scene needs the cat chosen below.
        engine->keepAcrossLoads(managers);
        auto& cats = CatDataManager::Instance();
        if (!stepUntil(*engine, [&] { return !cats.CatDatabase().empty(); })) return;
        CatModel* cat = cats.getCatDatabaseByID(30);
        if (!cat) return;
        cats.saveToInventory(cat);
        cats.CurrentCat = cat;

        if (!engine->scenes().loadScene("GamePlay")) return;
        // A successful load is not enough: the selected cat's skeleton turns up some frames later.
        // IsInitialized is asked first so that Instance is not called before the display exists.
        if (!stepUntil(*engine, [] {
                auto* renderer = CatDisplay::IsInitialized() ? CatDisplay::Instance().CatRenderer() : nullptr;
                return renderer && renderer->getComponent<SkeletonAnimation>();
            })) {
            return;
        }
        for (int i = 0; i < kDrops; ++i) NotificationCenter::NotifyEvent(EventArgs("Cat Event", std::string("Tickled")));
        // Waits until the drops have come to rest, so the timed frames hold a steady load and not
        // the fall. The count must match exactly, and each object with the tag must carry a
        // LittleThingDrop, because the pointer is used unchecked.
        ready = stepUntil(*engine, [&] {
            auto drops = engine->findObjectsWithTag("LittleThing");
            return drops.size() == kDrops && std::all_of(drops.begin(), drops.end(), [](SceneObject* o) {
                       return o->getComponent<LittleThingDrop>()->frozen();
                   });
        });
    }
    ~HomeScene() {
        // The order matters: the engine goes first, while the notification center still has its
        // listeners and the data directory its files. The center is static and outlives the scene,
        // so it is reset for the next benchmark.
        engine.reset();
        NotificationCenter::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    std::size_t drops() const { return engine->findObjectsWithTag("LittleThing").size(); }
};

// The engine's last frame drawn again straight through SDL's software renderer.
class BareLoop {
public:
    // Turns the draw list into ready rectangles and textures once, so that frame() has nothing
    // left to work out. The pieces are a snapshot and do not follow later engine frames.
    BareLoop(const DrawList& frame, const CameraView& view) {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, view.screenWidth, view.screenHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        const float k = view.pixelsPerUnit();
        // Engine positions count y upwards from the bottom and SDL counts it downwards from the
        // top, so each y is subtracted from the height.
        const float height = static_cast<float>(view.screenHeight);
        for (const DrawItem& item : frame.items()) {
            Piece piece;
            piece.fill = item.kind == DrawItem::Kind::Fill;
            piece.colour = item.tint;
            if (item.kind == DrawItem::Kind::Mesh) {
                // The box starts inside out, so the first vertex sets all four sides. With a
                // height of 800, vertices at y 100 and 300 become 700 and 500, which gives a box
                // from y 500 that is 200 tall.
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                for (const Vertex& v : item.vertices) {
                    Vec2 p = item.space == DrawSpace::World ? view.worldToScreen(v.position) : v.position;
                    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                    y0 = std::min(y0, height - p.y), y1 = std::max(y1, height - p.y);
                }
                piece.dest = {x0, y0, x1 - x0, y1 - y0};
            } else {
                // Items are placed by their centre, SDL rectangles by their top left corner. With
                // a height of 800, a centre of (200, 100) and a size of 60 by 40 give x = 200 - 30
                // = 170 and y = 800 - 100 - 20 = 680.
                Vec2 centre = item.space == DrawSpace::World ? view.worldToScreen(item.center) : item.center;
                Vec2 size = item.space == DrawSpace::World ? item.size * k : item.size;
                piece.dest = {centre.x - size.x / 2, height - centre.y - size.y / 2, size.x, size.y};
                // SDL takes the source rectangle in whole pixels, so fractions are cut off.
                piece.source = {static_cast<int>(item.source.x), static_cast<int>(item.source.y),
                                static_cast<int>(item.source.w), static_cast<int>(item.source.h)};
                piece.angle = item.angle;
                piece.whole = item.kind == DrawItem::Kind::Mesh || item.source.w <= 0;
            }
            if (item.texture && !piece.fill) piece.texture = upload(*item.texture);
            pieces_.push_back(piece);
        }
    }
    ~BareLoop() {
        // The renderer draws into the surface, so it has to go before the surface is freed.
        SDL_DestroyRenderer(renderer_);  // frees its textures
        SDL_FreeSurface(target_);
    }
    void frame() {
        // Fills change the renderer's draw colour, so the background colour is set again before
        // each clear.
        SDL_SetRenderDrawColor(renderer_, 255, 237, 222, 255);
        SDL_RenderClear(renderer_);
        for (const Piece& p : pieces_) {
            if (p.fill) {
                // Colour parts are expected between 0 and 1 and are cut to whole steps: 0.5
                // becomes 127.
                SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(p.colour.r * 255), static_cast<Uint8>(p.colour.g * 255),
                                       static_cast<Uint8>(p.colour.b * 255), static_cast<Uint8>(p.colour.a * 255));
                SDL_RenderFillRectF(renderer_, &p.dest);
            } else if (p.texture) {
                // SDL turns clockwise for positive angles; the sign is reversed along with the y
                // axis. The null centre makes it turn about the middle of the rectangle.
                SDL_RenderCopyExF(renderer_, p.texture, p.whole ? nullptr : &p.source, &p.dest, -p.angle, nullptr,
                                  SDL_FLIP_NONE);
            }
        }
        SDL_RenderPresent(renderer_);
    }
    // Counts every draw item, including one whose texture could not be made and which frame()
    // passes over.
    std::size_t pieces() const { return pieces_.size(); }

private:
    // The defaults suit a mesh: its vertices are already in place, so it keeps angle 0 and
    // stretches the whole texture over its box.
    struct Piece {
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        SDL_FRect dest{};
        float angle = 0;
        bool whole = true;
        bool fill = false;
        Color colour{};
    };
    // Makes one SDL texture per engine texture, however many items share it. A failure is
    // remembered as null too, so it is not tried again.
    SDL_Texture* upload(const Texture& texture) {
        auto found = uploaded_.find(&texture);
        if (found != uploaded_.end()) return found->second;
        SDL_Texture* t = texture.surface() ? SDL_CreateTextureFromSurface(renderer_, texture.surface()) : nullptr;
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        uploaded_[&texture] = t;
        return t;
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<Piece> pieces_;
    std::map<const Texture*, SDL_Texture*> uploaded_;
};

void BM_HomeFrame(benchmark::State& state) {
    HomeScene scene(PresentationOptions::Display::Offscreen);
    if (!scene.ready) {
        state.SkipWithError("the home scene did not come up");
        return;
    }
    // Makes sure there is a drawn frame, with the drops at rest, for the bare loop to copy.
    scene.engine->step(kStep);
    BareLoop bare(scene.presentation.render->lastFrame(), scene.presentation.render->lastCamera());
    double engineSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        scene.engine->step(kStep);
        auto t1 = std::chrono::steady_clock::now();
        bare.frame();
        auto t2 = std::chrono::steady_clock::now();
        const double frame = std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += frame;
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        // Only the engine's share is reported as the iteration's time. With 6 ms for the engine
        // and 4 ms for the bare loop, the benchmark shows 6 ms and a ratio of 1.5.
        state.SetIterationTime(frame);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineSeconds / n * 1e3;
    state.counters["bare_sdl_ms"] = bareSeconds / n * 1e3;
    state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0;
    state.counters["draw_items"] = static_cast<double>(bare.pieces());
    state.counters["drops"] = static_cast<double>(scene.drops());
    state.counters["bodies"] = static_cast<double>(PhysicsWorld::of(*scene.engine).bodyCount());
}
BENCHMARK(BM_HomeFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HomeLogicFrame(benchmark::State& state) {
    HomeScene scene(PresentationOptions::Display::None);
    if (!scene.ready) {
        state.SkipWithError("the home scene did not come up");
        return;
    }
    // The library's own timer is enough here, as the loop holds nothing but the step; building the
    // scene stays outside it.
    for (auto _ : state) scene.engine->step(kStep);
    state.counters["drops"] = static_cast<double>(scene.drops());
}
BENCHMARK(BM_HomeLogicFrame)->Unit(benchmark::kMicrosecond);

void BM_HomeWindowFrame(benchmark::State& state) {
    // Has to come before the scene creates its renderer, which is when SDL reads the hint. With
    // vsync on, the frame rate would show the display's refresh and not the work.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    HomeScene scene(PresentationOptions::Display::Window, state.range(0) != 0);
    // Tested before ready, which is false in this case as well, so that the report names the
    // missing window.
    if (!scene.presentation.render) {
        state.SkipWithError(("no window: " + scene.error).c_str());
        return;
    }
    if (!scene.ready) {
        state.SkipWithError("the home scene did not come up");
        return;
    }
    for (int i = 0; i < 30; ++i) scene.engine->step(kStep);  // pictures uploaded, caches warm
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.engine->step(kStep);
        const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        seconds += frame;
        state.SetIterationTime(frame);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = seconds / n * 1e3;
    // The inverse of the mean frame time: 500 frames in 2 seconds give 250 fps and a frame_ms of
    // 4.
    state.counters["fps"] = seconds > 0 ? n / seconds : 0;
    // Asked of the device itself, not taken from the argument, so the report shows which renderer
    // really drew.
    state.counters["software_renderer"] = scene.presentation.device && scene.presentation.device->isSoftware() ? 1 : 0;
    state.counters["drops"] = static_cast<double>(scene.drops());
}
BENCHMARK(BM_HomeWindowFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
