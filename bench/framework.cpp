// The event bus against the plainest alternative: a loop over std::function calls.
// Compare "ratio" (bus time / plain time) between the two benchmarks of a listener count.
#include "Framework/NotificationCenter.hpp"

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <vector>

using namespace Vellum;

namespace {

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The bus and the plain loop both end in this handler, so they differ only in how the call reaches
// it. A hit counts only when the args carry a text, which also makes the handler read the payload.
struct Counter {
    long long hits = 0;
    void onEvent(EventArgs& args) { hits += args.text() ? 1 : 0; }
};

// The bus is static state shared by the whole process. It is reset on entry so that only the
// listeners attached here are measured, and again on exit because their callbacks point into the
// local counters.
void BM_BusDispatch(benchmark::State& state) {
    NotificationCenter::Reset();
    const auto listeners = static_cast<int>(state.range(0));
    // Sized once and not grown afterwards: the callbacks keep the address of each element, and a
    // reallocation would leave them dangling.
    std::vector<Counter> counters(static_cast<std::size_t>(listeners));
    for (auto& c : counters) NotificationCenter::AttachListener("Quest Event", EventCallback::Bind<&Counter::onEvent>(&c));
    const std::string key = "Cat Tickled";
    for (auto _ : state) {
        // Building the args is timed here and in the plain loop alike, so it does not favour
        // either.
        EventArgs args("Quest Event", key);
        NotificationCenter::NotifyEvent(args);
        benchmark::DoNotOptimize(args);
    }
    benchmark::DoNotOptimize(counters.front().hits);
    // An item is one post, whatever the listener count: with Arg(100) one item stands for 100
    // handler calls.
    state.SetItemsProcessed(state.iterations());
    NotificationCenter::Reset();
}

void BM_PlainFunctionLoop(benchmark::State& state) {
    const auto listeners = static_cast<int>(state.range(0));
    std::vector<Counter> counters(static_cast<std::size_t>(listeners));
    std::vector<std::function<void(EventArgs&)>> calls;
    for (auto& c : counters) calls.emplace_back([&c](EventArgs& a) { c.onEvent(a); });
    const std::string key = "Cat Tickled";
    for (auto _ : state) {
        EventArgs args("Quest Event", key);
        for (auto& call : calls) call(args);
        benchmark::DoNotOptimize(args);
    }
    benchmark::DoNotOptimize(counters.front().hits);
    state.SetItemsProcessed(state.iterations());
}

// Both paths timed in alternating batches inside one benchmark, so machine noise hits both:
// the "ratio" counter is bus time over plain time. The batches are timed on this thread's CPU
// clock: on a loaded machine the wall clock also counts the time the thread waited its turn.
void BM_BusOverPlainRatio(benchmark::State& state) {
    NotificationCenter::Reset();
    const auto listeners = static_cast<std::size_t>(state.range(0));
    std::vector<Counter> counters(listeners);
    std::vector<std::function<void(EventArgs&)>> calls;
    for (auto& c : counters) {
        NotificationCenter::AttachListener("Quest Event", EventCallback::Bind<&Counter::onEvent>(&c));
        calls.emplace_back([&c](EventArgs& a) { c.onEvent(a); });
    }
    const std::string key = "Cat Tickled";
    constexpr int kBatch = 2000;
    double busSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        auto t0 = threadCpuSeconds();
        for (int i = 0; i < kBatch; ++i) {
            EventArgs args("Quest Event", key);
            NotificationCenter::NotifyEvent(args);
            benchmark::DoNotOptimize(args);
        }
        auto t1 = threadCpuSeconds();
        for (int i = 0; i < kBatch; ++i) {
            EventArgs args("Quest Event", key);
            for (auto& call : calls) call(args);
            benchmark::DoNotOptimize(args);
        }
        auto t2 = threadCpuSeconds();
        busSeconds += t1 - t0;
        plainSeconds += t2 - t1;
    }
    const double posts = static_cast<double>(state.iterations()) * kBatch;
    state.counters["bus_ns"] = busSeconds / posts * 1e9;
    state.counters["plain_ns"] = plainSeconds / posts * 1e9;
    state.counters["ratio"] = plainSeconds > 0 ? busSeconds / plainSeconds : 0;
    NotificationCenter::Reset();
}

}  // namespace

// The time reported for this one spans both batches, so read its counters instead.
BENCHMARK(BM_BusOverPlainRatio)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_BusDispatch)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_PlainFunctionLoop)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK_MAIN();
