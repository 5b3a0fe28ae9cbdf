// The networking layer between a host and a client in one process over 127.0.0.1: state updates of
// networked units (messages per second of wall time, bytes per unit per second of game time) from 100
// to 2000 units, and the decoding of mutated frames of every kind.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "tests/net/NetTestSession.h"

using namespace pinfolk;
using namespace pinfolk::nettest;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Every frame the server moves every unit's target, as units that chase a moving enemy do.
void BM_SyncedUnits(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    engine::World::Reset();
    engine::Log::SetQuiet(true);
    journal() = Journal{};
    auto pair = std::make_unique<NetPair>();
    if (!pair->Connect()) {
        state.SkipWithError("no connection over 127.0.0.1");
        return;
    }
    std::vector<UnitCarrier*> server;
    for (int i = 0; i < units; ++i)
        server.push_back(pair->OnHost<UnitCarrier>(pair->SpawnUnit(engine::kLocalConnection)));
    NetPair::PumpUntil([&] { return pair->client.SpawnedCount() == static_cast<size_t>(units) + 4; });

    const uint64_t frames0 = pair->host.stats().framesSent, bytes0 = pair->host.stats().bytesSent;
    const uint64_t received0 = pair->client.stats().framesReceived;
    int64_t frames = 0;
    for (auto _ : state) {
        float t = static_cast<float>(frames) * kFrame;
        for (int i = 0; i < units; ++i)
            server[static_cast<size_t>(i)]->SetCurrentTargetPosition({t, 0.0f, static_cast<float>(i)});
        engine::World::Get().Frame(kFrame);
        ++frames;
    }
    NetPair::PumpUntil([&] {
        return pair->client.stats().framesReceived - received0 >= pair->host.stats().framesSent - frames0;
    });
    const double gameSeconds = static_cast<double>(frames) * kFrame;
    const double messages = static_cast<double>(pair->host.stats().framesSent - frames0);
    state.counters["msgs/s"] = benchmark::Counter(messages, benchmark::Counter::kIsRate);
    state.counters["bytes/unit/game_s"] =
        static_cast<double>(pair->host.stats().bytesSent - bytes0) / units / gameSeconds;
    state.counters["received"] = static_cast<double>(pair->client.stats().framesReceived - received0);
    state.counters["dropped"] = static_cast<double>(pair->client.stats().dropped);
    pair.reset();
    engine::World::Reset();
}
BENCHMARK(BM_SyncedUnits)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// A million mutated frames through the receiving side's decoders.
void BM_DecodeMutatedFrames(benchmark::State& state) {
    engine::World::Reset();
    engine::Log::SetQuiet(true);
    journal() = Journal{};
    journal().keepLines = false;
    NetFuzzer fuzzer;
    if (!fuzzer.Start()) {
        state.SkipWithError("no connection over 127.0.0.1");
        return;
    }
    std::mt19937 rng(7);
    for (auto _ : state) {
        auto input = fuzzer.Mutate(rng);
        fuzzer.FeedOne(input.data(), input.size());
    }
    state.counters["decoded"] = static_cast<double>(fuzzer.decoded());
    state.counters["decoded/s"] =
        benchmark::Counter(static_cast<double>(fuzzer.decoded()), benchmark::Counter::kIsRate);
    state.counters["dropped_share"] =
        static_cast<double>(fuzzer.dropped()) / static_cast<double>(fuzzer.decoded());
    state.counters["taken"] = static_cast<double>(journal().received);
    state.counters["violations"] = static_cast<double>(journal().violations);
    state.counters["restarts"] = static_cast<double>(fuzzer.restarts());
}
BENCHMARK(BM_DecodeMutatedFrames)->Iterations(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
