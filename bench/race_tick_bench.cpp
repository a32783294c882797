// One simulation tick of a road race with both cars driving must cost a few dozen integer operations
// per car: at least 5 million ticks a second on one core, with no allocation. The player is a
// scripted lane-keeping driver that gets through the course without a crash; a race that ends is
// started again on the same course (about once in a thousand ticks).
#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "support/pure/race_script.h"

namespace {

void RaceTicks(benchmark::State& state, int game, uint32_t courseSeed, RacePolicy policy) {
  ScriptedRaceSetup setup;
  setup.game = game;
  setup.kind = ScriptedKind::Road;
  setup.courseSeed = courseSeed;
  setup.raceSeed = courseSeed * 13;
  setup.policy = policy;
  ScriptedRace race(setup);
  hmrace::RaceState& r = race.race();
  const hmrace::RaceState start = r;
  long ticks = 0;
  const long allocationsBefore = gAllocations.load();
  for (auto _ : state) {
    r.Tick(PolicyInput(policy, r), 1.0f);
    ++ticks;
    if (r.IsRaceOverForPlayer() || r.AnyCarFinished()) r = start;
    benchmark::DoNotOptimize(r.player);
  }
  state.counters["allocs"] = static_cast<double>(gAllocations.load() - allocationsBefore);
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}

void BM_RaceTickFirstGameRoad(benchmark::State& state) {
  RaceTicks(state, 0, 1, RacePolicy::Drive);
}
void BM_RaceTickSecondGameRoad(benchmark::State& state) {
  // The second game's narrowings want the driver that brakes for them.
  RaceTicks(state, 1, 3, RacePolicy::BrakeLate);
}
BENCHMARK(BM_RaceTickFirstGameRoad);
BENCHMARK(BM_RaceTickSecondGameRoad);

}  // namespace
