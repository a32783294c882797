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

// Draws the rig's race view at the place and compares it with the case's golden; the frame is also
// written to the build's tests folder to look at.
void ExpectGoldenFrame(const char* name, RoadViewRig& rig, const RoadViewPlace& place) {
  SCOPED_TRACE(name);
  rig.Place(place);
  rig.racing->DrawRaceView();
  const std::vector<unsigned char> rgba = ViewSurfaceRgba(rig.racing->GetViewSurface());
  lodepng::encode(std::string(QW_TEST_BINARY_DIR) + "/road_view-" + name + ".png", rgba, 320, 120);
  golden::ExpectMatchesGolden("race", "road_view", name, rgba, 320, 120);
}

// Whole frames of the race view without game pictures (the sky stays black), as road-view draws
// them.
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
    RoadViewRig rig(c.place.game, ART_AMIGA);
    ExpectGoldenFrame(c.name, rig, c.place);
  }
}

// Frames on the synthetic game of each version: the roadside table of its executable puts a picture
// of its lib.p beside the road for the objects (the first game's framed by their animation records,
// each frame numbered), and the sky, skyline and banners are its pictures too. In the first game's
// frame the start arch stands three segments behind, so the mirror shows it with its banner.
TEST(RoadViewGolden, FramesOfTheSyntheticGames) {
  const GoldenCase cases[] = {
      {"hm1_synthetic", {0, 1234, 3, 383, 2400, false}},
      {"hm2_synthetic", {1, 1234, 3, 676, 2400, false}},
  };
  for (const GoldenCase& c : cases) {
    RoadViewRig rig(c.place.game, ART_AMIGA, {}, RigPictures::SyntheticGame);
    ExpectGoldenFrame(c.name, rig, c.place);
  }
}

struct FakeCase {
  const char* name;
  ArtSource art;
  RoadViewPlace place;
};

// Frames with pictures made in code, one colour per picture kind: where the roadside objects, the
// opponent and the DOS shapes stand, and the Aqueduct's channel, walls, stars and blocks.
TEST(RoadViewGolden, FramesWithFakePictures) {
  const FakeCase cases[] = {
      // Signs, posts and buildings beside the first game's road, no opponent.
      {"hm1_objects", ART_AMIGA, {0, 1234, 3, 480, 2400, false, -1, false, 0}},
      // The opponent three segments ahead on the same road.
      {"hm1_opponent_ahead", ART_AMIGA, {0, 1234, 3, 480, 2400, false, 3, false, 0}},
      // The Aqueduct turned by a heading, a block ahead and the opponent on the channel floor.
      {"aqueduct", ART_AMIGA, {1, 1234, 3, 70, 2200, false, 2, true, 10}},
      // The first game's DOS shapes and the opponent's DOS set.
      {"hm1_dos", ART_DOS_FIRST, {0, 1234, 3, 480, 2400, false, 3, false, 0}},
      // The second game's DOS shapes on its road race.
      {"hm2_dos", ART_DOS_SECOND, {1, 1234, 3, 545, 2400, false, -1, false, 0}},
  };
  for (const FakeCase& c : cases) {
    SetArtSource(c.art);
    RoadViewRig rig(c.place.game, c.art, {}, RigPictures::None, true);
    ExpectGoldenFrame(c.name, rig, c.place);
  }
  SetArtSource(ART_AMIGA);
}

}  // namespace
