// Building a whole race course (all eight planes, as a race set-up does) must stay far below a
// frame: the race object rebuilds it at every race and cruise.
#include <benchmark/benchmark.h>

#include <vector>

#include "data/formats/art_source.h"
#include "race/sim/race_course.h"
#include "race/sim/track_planes.h"

namespace {

void BuildCourse(benchmark::State& state, int game, ArtSource art) {
  std::vector<uint16_t> planes(hmrace::kTrackPlaneValues, 0);
  uint32_t seed = 1;
  for (auto _ : state) {
    const int variant = static_cast<int>(seed % 10);
    hmrace::BuildRaceCourse(planes.data(), seed, variant, game, art, false);
    ++seed;
    benchmark::DoNotOptimize(planes.data());
    benchmark::ClobberMemory();
  }
}

void BM_CourseFirstGameAmiga(benchmark::State& state) {
  BuildCourse(state, 0, ART_AMIGA);
}
void BM_CourseFirstGameDos(benchmark::State& state) {
  BuildCourse(state, 0, ART_DOS_FIRST);
}
void BM_CourseSecondGameAmiga(benchmark::State& state) {
  BuildCourse(state, 1, ART_AMIGA);
}
void BM_CourseSecondGameDos(benchmark::State& state) {
  BuildCourse(state, 1, ART_DOS_SECOND);
}
BENCHMARK(BM_CourseFirstGameAmiga)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CourseFirstGameDos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CourseSecondGameAmiga)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CourseSecondGameDos)->Unit(benchmark::kMicrosecond);

}  // namespace
