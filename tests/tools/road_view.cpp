// Draws the race view of one place on a course without the game and writes it as a PNG:
//   road-view --game 0|1 --seed N --variant V --segment S --lateral L [--cruise] [--art amiga|dos1|dos2]
//             [--fake-pictures] [--opponent-ahead N] [--aqueduct] [--exe FILE] --out FILE.png
// The course is built as a race set-up builds it (course-dump's planes), the player stands at the
// segment and lateral position heading along the road, and every pass of the race view draws the
// 320x120 view. --cruise drives through town instead of the game's road race. With --exe the tables
// are read from that Amiga executable first. No game pictures are loaded, so the sky stays black;
// --fake-pictures puts in pictures made in code, one colour per picture kind (roadside kinds, the
// opponent's views, the DOS shapes). --opponent-ahead stands the opponent N segments ahead;
// --aqueduct draws the Aqueduct's channel at that segment and lateral position instead of the road.
#include <lodepng.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "race/sim/race_course.h"
#include "race/sim/track_planes.h"
#include "support/pure/tool_args.h"
#include "support/road_view_scene.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: road-view --game 0|1 --seed N --variant V --segment S --lateral L [--cruise] "
               "[--art amiga|dos1|dos2] [--fake-pictures] [--opponent-ahead N] [--aqueduct] [--exe FILE] "
               "--out FILE.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long long game = -1, seed = -1, variant = 0, segment = -1, lateral = 0;
  long long opponentAhead = -1;
  bool haveVariant = false, haveLateral = false, cruise = false, fakePictures = false, aqueduct = false;
  ArtSource art = ART_AMIGA;
  std::string exePath, outPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--cruise" || arg == "--fake-pictures" || arg == "--aqueduct") {
      (arg == "--cruise" ? cruise : arg == "--aqueduct" ? aqueduct : fakePictures) = true;
      continue;
    }
    if (next == nullptr) return Usage();
    bool ok = false;
    if (arg == "--game") {
      ok = ParseIntArg(next, 0, 1, game);
    } else if (arg == "--seed") {
      ok = ParseIntArg(next, 0, UINT32_MAX, seed);
    } else if (arg == "--variant") {
      ok = haveVariant = ParseIntArg(next, INT32_MIN, INT32_MAX, variant);
    } else if (arg == "--segment") {
      ok = ParseIntArg(next, 0, hmrace::kCourseSegments - 1, segment);
    } else if (arg == "--lateral") {
      ok = haveLateral = ParseIntArg(next, INT16_MIN, INT16_MAX, lateral);
    } else if (arg == "--opponent-ahead") {
      ok = ParseIntArg(next, 0, 100, opponentAhead);
    } else if (arg == "--art") {
      ok = ParseArtArg(next, art);
    } else if (arg == "--exe") {
      exePath = next;
      ok = true;
    } else if (arg == "--out") {
      outPath = next;
      ok = true;
    }
    if (!ok) return Usage();
    ++i;
  }
  if (game < 0 || seed < 0 || !haveVariant || segment < 0 || !haveLateral || outPath.empty()) return Usage();

  std::vector<uint8_t> exe;
  if (!exePath.empty()) {
    std::ifstream in(exePath, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "road-view: cannot read %s\n", exePath.c_str());
      return 1;
    }
    exe.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    hmrace::LoadRaceTables(exe, static_cast<int>(game), art);
  }
  // The pictures and colours the game shows are chosen once for the whole process.
  SetArtSource(art);

  RoadViewRig rig(static_cast<int>(game), art, std::move(exe), RigPictures::None, fakePictures);
  RoadViewPlace place;
  place.game = static_cast<int>(game);
  place.seed = static_cast<uint32_t>(seed);
  place.variant = static_cast<int>(variant);
  place.segment = static_cast<int>(segment);
  place.lateral = static_cast<int>(lateral);
  place.cruise = cruise;
  place.opponentAhead = static_cast<int>(opponentAhead);
  place.aqueduct = aqueduct;
  rig.Place(place);
  rig.racing->DrawRaceView();

  SDL_Surface* view = rig.racing->GetViewSurface();
  if (!view) {
    std::fprintf(stderr, "road-view: no view surface\n");
    return 1;
  }
  const std::vector<unsigned char> rgba = ViewSurfaceRgba(view);
  if (lodepng::encode(outPath, rgba, static_cast<unsigned>(view->w), static_cast<unsigned>(view->h)) != 0) {
    std::fprintf(stderr, "road-view: cannot write %s\n", outPath.c_str());
    return 1;
  }
  return 0;
}
