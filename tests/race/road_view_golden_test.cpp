#include <gtest/gtest.h>
#include <lodepng.h>

#include <string>
#include <vector>

#include "support/golden.h"
#include "support/road_view_scene.h"

namespace {

struct GoldenCase {
  const char* name;
  RoadViewPlace place;
};

// Whole frames of the race view without game pictures (the sky stays black), as road-view draws
// them. Each frame is also written to the build's tests folder to look at.
TEST(RoadViewGolden, FramesOfTheRoadTheTownAndTheSecondGamesHills) {
  const GoldenCase cases[] = {
      // A left-hand curve over a rise of the first game's road race, the car left of the centre line.
      {"hm1_road", {0, 1234, 3, 480, 2200, false}},
      // The centre line's dashes every eighth segment and the start line's wide bar ahead.
      {"hm1_dashed", {0, 1234, 3, 372, 2560, false}},
      // Cruising through town: facades, upper storeys, building ends and cross streets.
      {"hm1_town_cruise", {0, 1234, 3, 40, 2400, true}},
      // The second game's road race: a bank rising on the right, verges, and a lattice bridge ahead.
      {"hm2_hills_bridge", {1, 1234, 3, 545, 2400, false}},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    RoadViewRig rig(c.place.game, ART_AMIGA);
    rig.Place(c.place);
    rig.racing->DrawRaceView();
    const std::vector<unsigned char> rgba = ViewSurfaceRgba(rig.racing->GetViewSurface());
    lodepng::encode(std::string(QW_TEST_BINARY_DIR) + "/road_view-" + c.name + ".png", rgba, 320, 120);
    golden::ExpectMatchesGolden("race", "road_view", c.name, rgba, 320, 120);
  }
}

}  // namespace
