// The routine runner's cost per frame: 1,000 live routines that each wait one
// frame, stepped through the whole engine frame, against a baseline of 1,000
// plain std::function calls measured in the same run. "ratio" is routine frame
// time over baseline time.
#include "Platform/Clock.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Routine.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

using namespace Vellum::Platform;
using BenchClock = std::chrono::steady_clock;

constexpr int kRoutines = 1000;
constexpr float kStep = 1.0f / 60.0f;

class Host : public Component {};

Routine everyFrame(std::uint64_t& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame{};
    }
}

// A headless engine on a throw-away data directory.
class BenchEngine {
public:
    BenchEngine() {
        dir_ = std::filesystem::temp_directory_path() / ("vellum-bench-engine-" + std::to_string(::getpid()));
        Log::setStderrEnabled(false);
        EngineOptions options;
        options.dataDirectory = dir_;
        options.clock = std::make_unique<ManualClock>();
        options.openLogFile = false;
        engine_ = std::make_unique<Engine>(std::move(options));
    }
    ~BenchEngine() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        Log::setStderrEnabled(true);
    }
    Engine& operator*() { return *engine_; }
    Engine* operator->() { return engine_.get(); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
};

std::vector<std::function<void()>> baselineCalls(std::uint64_t& counter) {
    std::vector<std::function<void()>> calls;
    calls.reserve(kRoutines);
    for (int i = 0; i < kRoutines; ++i) calls.emplace_back([&counter] { ++counter; });
    return calls;
}

void runBaseline(const std::vector<std::function<void()>>& calls) {
    for (const auto& call : calls) call();
    benchmark::ClobberMemory();
}

// The plain loop alone, for reference in the report.
void BM_StdFunctionCalls(benchmark::State& state) {
    std::uint64_t counter = 0;
    auto calls = baselineCalls(counter);
    for (auto _ : state) runBaseline(calls);
    benchmark::DoNotOptimize(counter);
    state.counters["calls_per_iter"] = kRoutines;
}
BENCHMARK(BM_StdFunctionCalls);

// One engine frame with 1,000 routines waiting one frame each; each iteration
// also times the baseline loop so the ratio comes from the same run.
void BM_RoutineFrame(benchmark::State& state) {
    BenchEngine engine;
    auto& host = engine->createObject("Host").addComponent<Host>();
    std::uint64_t steps = 0;
    for (int i = 0; i < kRoutines; ++i) host.StartRoutine(everyFrame(steps));
    engine->step(kStep);  // past the first frame

    std::uint64_t counter = 0;
    auto calls = baselineCalls(counter);
    double routineSeconds = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        auto t0 = BenchClock::now();
        engine->step(kStep);
        auto t1 = BenchClock::now();
        runBaseline(calls);
        auto t2 = BenchClock::now();
        const double frame = std::chrono::duration<double>(t1 - t0).count();
        routineSeconds += frame;
        baselineSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(frame);
    }
    benchmark::DoNotOptimize(counter);
    if (engine->routines().liveCount() != kRoutines) state.SkipWithError("routines ended early");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["routines"] = kRoutines;
    state.counters["ns_per_routine_step"] = routineSeconds / iterations / kRoutines * 1e9;
    state.counters["baseline_ns_per_call"] = baselineSeconds / iterations / kRoutines * 1e9;
    state.counters["ratio"] = baselineSeconds > 0 ? routineSeconds / baselineSeconds : 0;
}
BENCHMARK(BM_RoutineFrame)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
