// The race view drawn so far, one whole frame into the 320x120 surface, must stay well under 0.5 ms
// on one core (a 60 Hz frame is 16.7 ms): per variant the first game's road race, the cruise through
// town and the second game's road race with its hills and a bridge, each with stand-in sky pictures
// of the game's sizes; the full pass with roadside objects and the opponent ahead (pictures made in
// code), the same with the second game's DOS shapes, and the Aqueduct. The allocation counter shows
// what a frame allocates. A race set-up with the opponent's pictures (the second game's family
// downscaled by masks into 13 views x 7 tilts, and the first game's cars turned) must stay under 5 ms.
#include <benchmark/benchmark.h>

#include <map>

#include "allocation_count.h"
#include "support/road_view_scene.h"

namespace {

void DrawFrames(benchmark::State& state, const RoadViewPlace& place, ArtSource art = ART_AMIGA,
                bool fakePictures = false) {
  SetArtSource(art);
  RoadViewRig rig(place.game, art, {}, RigPictures::Scenery, fakePictures);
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
void BM_RaceViewObjectsAndOpponent(benchmark::State& state) {
  DrawFrames(state, {0, 1234, 3, 480, 2400, false, 3, false, 0}, ART_AMIGA, true);
}
void BM_RaceViewSecondGameDosShapes(benchmark::State& state) {
  DrawFrames(state, {1, 1234, 3, 545, 2400, false, 3, false, 0}, ART_DOS_SECOND, true);
}
void BM_RaceViewAqueduct(benchmark::State& state) {
  DrawFrames(state, {1, 1234, 3, 70, 2200, false, 2, true, 10}, ART_AMIGA, true);
}

// The opponent's picture set of the second game's library, rebuilt by each set-up: 16 pictures of a
// family decoded, 84 downscaled, 91 made into pictures. The library here holds plain patterns of the
// game's sizes.
void BM_SetupRaceWithOpponentPictures(benchmark::State& state) {
  SetArtSource(ART_AMIGA);
  std::map<int, LibPPicture> pictures;
  for (int id = 298; id <= 390; ++id) pictures[id] = MakePatternPicture(48, 24, 5, id % 7);
  RoadViewRig rig(1, ART_AMIGA);
  InstallLibPictures(rig.assets, 1, pictures);
  // The executable's nine palettes, all black, where the game keeps them.
  rig.assets.GetExeData(1).assign(248068 + 9 * 64, 0);
  for (auto _ : state) {
    rig.racing->SetupRace();
    rig.racing->BuildOpponentSprites();
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_RaceViewFirstGameRoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceViewObjectsAndOpponent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceViewSecondGameDosShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceViewAqueduct)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetupRaceWithOpponentPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaceViewTownCruise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceViewSecondGameRoad)->Unit(benchmark::kMicrosecond);

}  // namespace
