// The logic of one ten-draw (ten draws, the guarantee, and the grants of gifts, cats and
// currencies through the managers onto the embedded economy backend) against a raw baseline
// measured in the same run: the same number of inventory writes made straight on the
// economy service, awaited the same way. "x_raw" is how many times the ten-draw costs the
// bare writes its grants need.

#include "BenchSupport.hpp"

#include "Account/GameEconomy.hpp"
#include "Account/PlayerDataManager.hpp"
#include "Cats/CatDataManager.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Cats/InventoryDefinitions.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/EconomyInventory.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/Services/ServicesCore.hpp"
#include "Platform/WallClock.hpp"
#include "Summon/GachaManager.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Vellum;
using namespace Vellum::Platform;
using BenchSupport::Clock;
using BenchSupport::ScratchDir;
using BenchSupport::seconds;
constexpr float kStep = 1.0f / 60.0f;

// A headless game on the embedded services with the managers a summon grants through, on a
// January day (the table's gem month).
class SummonGame {
public:
    explicit SummonGame(bool sync) {
        Log::setStderrEnabled(false);
        EngineOptions options;
        options.dataDirectory = dir_.path() / "data";
        options.clock = std::make_unique<ManualClock>();
        options.openLogFile = false;
        engine_ = std::make_unique<Engine>(std::move(options));
        ServiceHubSettings settings = GameServiceSettings();
        settings.syncEveryCommit = sync;
        hub_ = &engine_->provide(std::make_shared<ServiceHub>(dir_.path() / "services", engine_->mainThread(), settings));
        engine_->setFrameBarrier([hub = hub_] { hub->waitForBackend(); });
        auto init = hub_->core().initialize({"testers"});
        auto signIn = hub_->auth().signInAnonymously();
        stepUntil([&] { return init.IsCompleted() && signIn.IsCompleted(); });
        if (!init.succeeded() || !signIn.succeeded()) throw std::runtime_error("services did not start");

        wallClock(*engine_).set({2026, 1, 15, 10, 0, 0});
        auto& managers = engine_->createObject("GameManagers");
        managers.addComponent<CatDataManager>();
        managers.addComponent<GiftDataManager>();
        managers.addComponent<PlayerDataManager>();
        gacha_ = &engine_->createObject("Gacha").addComponent<GachaManager>();
        stepUntil([&] {
            return !CatDataManager::Instance().CatDatabase().empty() && !GiftDataManager::Instance().GiftDatabase().empty() &&
                   gacha_->tableState() == GachaManager::TableState::Ready;
        });
        if (gacha_->tableState() != GachaManager::TableState::Ready) throw std::runtime_error("no summon table");
        engine_->stepFrames(2, kStep);
    }
    ~SummonGame() {
        engine_.reset();
        NotificationCenter::Reset();
    }

    // One ten-draw and the frame that sees its writes through; returns the writes it asked for.
    int tenDraw() {
        gacha_->startGacha(10);
        engine_->step(kStep);
        return static_cast<int>(gacha_->lastSummon().size());
    }

    // `count` inventory writes in groups of ten, each group seen through by one frame.
    void rawWrites(int count) {
        auto& inventory = hub_->inventory();
        for (int done = 0; done < count;) {
            for (int i = 0; i < 10 && done < count; ++i, ++done) {
                inventory.updateInstanceData(kRawItem, {{"count", std::to_string(done)}});
            }
            engine_->step(kStep);
        }
    }
    void addRawItem() {
        auto task = hub_->inventory().addItem(kGiftDefinitionId, kRawItem, {{"count", "0"}});
        stepUntil([&] { return task.IsCompleted(); });
    }

private:
    static constexpr const char* kRawItem = "99999";

    template <class Pred>
    void stepUntil(Pred done) {
        for (int i = 0; i < 600 && !done(); ++i) engine_->step(kStep);
    }

    ScratchDir dir_{"vellum-bench-summon-"};
    std::unique_ptr<Engine> engine_;
    ServiceHub* hub_ = nullptr;
    GachaManager* gacha_ = nullptr;
};

void BM_TenDrawLogic(benchmark::State& state) {
    const bool sync = state.range(0) != 0;
    SummonGame game(sync);
    game.addRawItem();
    long long writes = 0;
    double drawSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        writes += game.tenDraw();
        drawSeconds += seconds(Clock::now() - start);
    }
    // The baseline runs after the timed loop, on the same backend and machine state.
    const auto start = Clock::now();
    game.rawWrites(static_cast<int>(writes));
    const double rawSeconds = seconds(Clock::now() - start);
    state.SetItemsProcessed(state.iterations());
    state.counters["ten_draw_us"] = drawSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["raw_writes_us"] = rawSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["x_raw"] = rawSeconds > 0 ? drawSeconds / rawSeconds : 0;
}

// Argument: 1 flushes every commit to the disk (the game's default), 0 leaves it to the OS.
BENCHMARK(BM_TenDrawLogic)->ArgName("sync")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
