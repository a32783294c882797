// The race view drawn so far, one whole frame into the 320x120 surface, must stay well under 0.5 ms
// on one core (a 60 Hz frame is 16.7 ms): per variant the first game's road race, the cruise through
// town and the second game's road race with its hills and a bridge, each with stand-in sky pictures
// of the game's sizes. The allocation counter shows what a frame allocates.
#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "support/road_view_scene.h"

namespace {

void DrawFrames(benchmark::State& state, const RoadViewPlace& place) {
  RoadViewRig rig(place.game, ART_AMIGA, {}, true);
  rig.Place(place);
  rig.racing->DrawRaceView();  // the skyline's foot is found on the first frame
  const long allocationsBefore = gAllocations.load();
  long frames = 0;
  for (auto _ : state) {
    rig.racing->DrawRaceView();
    ++frames;
    benchmark::ClobberMemory();
  }
  state.counters["allocs/frame"] =
      static_cast<double>(gAllocations.load() - allocationsBefore) / static_cast<double>(frames);
}

void BM_RaceViewFirstGameRoad(benchmark::State& state) {
  DrawFrames(state, {0, 1234, 3, 480, 2200, false});
}
void BM_RaceViewTownCruise(benchmark::State& state) {
  DrawFrames(state, {0, 1234, 3, 40, 2400, true});
}
void BM_RaceViewSecondGameRoad(benchmark::State& state) {
  DrawFrames(state, {1, 1234, 3, 545, 2400, false});
}
BENCHMARK(BM_RaceViewFirstGameRoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceViewTownCruise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceViewSecondGameRoad)->Unit(benchmark::kMicrosecond);

}  // namespace
