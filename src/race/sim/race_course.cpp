/*
 * Builds a race course into the track planes and loads the race tables from an executable image.
 * BuildRaceCourse threads one generator through its steps: BuildRoadSegments draws first and
 * PlaceHm2Hazards continues the same stream. Reordering those calls changes every course made from
 * a seed.
 */
#include "race/sim/race_course.h"

#include "data/formats/library_log.h"
#include "race/sim/car_performance.h"
#include "race/sim/course_pieces.h"
#include "race/sim/fixed_rotation.h"
#include "race/sim/race_random.h"
#include "race/sim/road_segments.h"
#include "race/sim/track_planes.h"

namespace hmrace {

void BuildRaceCourse(uint16_t* planes, uint32_t seed, int trackVariant, int game, ArtSource art,
                     bool grudge) {
  // Any game value other than 1 is treated as the first game.
  const bool second = game == 1;
  // The first game never writes planes 5..7; a course reused after another kind of race starts clean.
  ClearAllPlanes(planes);
  uint32_t rng = 0;
  // A seed of 0 leaves the state at 1.
  SeedRandom(rng, seed);
  BuildRoadSegments(planes, rng, art, second);
  // BuildCourse takes no generator, so its place in the order does not shift the draws.
  BuildCourse(planes, trackVariant, second ? 1 : 0, art);
  PlaceHm2Hazards(planes, rng, second ? 1 : 0);
  if (grudge) BuildGrudgeStrip(planes);
}

int LoadRaceTables(const std::vector<uint8_t>& exe, int game, ArtSource art) {
  const bool second = game == 1;
  int refused = 0;
  // A failed load logs its warning and counts once, and loading continues so that the remaining
  // tables are still tried.
  const auto check = [&refused](bool loaded, const char* warning) {
    if (loaded) return;
    LibraryLogWarning(warning);
    ++refused;
  };
  check(LoadPhysicsTables(exe, second),
        "Physics tables not found in the executable, using built-in fallbacks");
  check(LoadScoringTables(exe, second),
        "Scoring tables not found in the executable, using built-in fallbacks");
  check(LoadTrackVariantTable(exe, second),
        "Track variant table not found in the executable, using built-in fallbacks");
  if (second) {
    check(LoadSineTable(exe), "Sine table not found in the executable, using computed values");
    // The hazard shape table is read only for the second game with Amiga pictures.
    if (art == ART_AMIGA)
      check(LoadHazardShapeTable(exe), "Hazard shape table not found in the executable, using built-in copy");
  }
  // The count is 0..3 for the first game and 0..5 for the second.
  return refused;
}

}  // namespace hmrace
