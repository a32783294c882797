// Builds a race course without the game and prints its track planes, one line per segment, or
// one hash of all of them:
//   course-dump --game 0|1 --seed N --variant V --art amiga|dos1|dos2 [--segment S]... [--hash]
//               [--grudge] [--exe FILE]
// The planes are built as the race set-up builds them (road, ground, course pieces, hazards; with
// --grudge the Vodada Divad strip). With --exe the race tables are loaded from that Amiga
// executable first; otherwise the built-in tables are used.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/formats/art_source.h"
#include "race/sim/race_course.h"
#include "race/sim/track_planes.h"
#include "support/pure/tool_args.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: course-dump --game 0|1 --seed N --variant V --art amiga|dos1|dos2 [--segment S]... "
               "[--hash] [--grudge] [--exe FILE]\n");
  return 2;
}

void PrintSegment(const uint16_t* planes, int s) {
  using hmrace::PlaneAt;
  using hmrace::TrackPlane;
  const auto value = [&](TrackPlane p) {
    return static_cast<int>(static_cast<int16_t>(PlaneAt(planes, p, s)));
  };
  std::printf(
      "segment=%d flags=0x%04x lobj=0x%04x robj=0x%04x elev=%d curve=%d hazard=%d lground=%d rground=%d\n", s,
      PlaneAt(planes, TrackPlane::Flags, s), PlaneAt(planes, TrackPlane::LeftObjects, s),
      PlaneAt(planes, TrackPlane::RightObjects, s), value(TrackPlane::Elevation), value(TrackPlane::Curve),
      value(TrackPlane::HazardPos), value(TrackPlane::LeftGround), value(TrackPlane::RightGround));
}

}  // namespace

int main(int argc, char** argv) {
  long long game = -1, seed = -1, variant = 0;
  bool haveVariant = false, haveArt = false, hash = false, grudge = false;
  ArtSource art = ART_AMIGA;
  std::vector<int> segments;
  std::string exePath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    long long v = 0;
    if (arg == "--hash") {
      hash = true;
    } else if (arg == "--grudge") {
      grudge = true;
    } else if (next == nullptr) {
      return Usage();
    } else if (arg == "--game" && ParseIntArg(next, 0, 1, game)) {
      ++i;
    } else if (arg == "--seed" && ParseIntArg(next, 0, UINT32_MAX, seed)) {
      ++i;
    } else if (arg == "--variant" && ParseIntArg(next, INT32_MIN, INT32_MAX, variant)) {
      haveVariant = true;
      ++i;
    } else if (arg == "--art" && ParseArtArg(next, art)) {
      haveArt = true;
      ++i;
    } else if (arg == "--segment" && ParseIntArg(next, 0, hmrace::kCourseSegments - 1, v)) {
      segments.push_back(static_cast<int>(v));
      ++i;
    } else if (arg == "--exe") {
      exePath = next;
      ++i;
    } else {
      return Usage();
    }
  }
  if (game < 0 || seed < 0 || !haveVariant || !haveArt) return Usage();

  if (!exePath.empty()) {
    std::ifstream in(exePath, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "course-dump: cannot read %s\n", exePath.c_str());
      return 1;
    }
    const std::vector<uint8_t> exe((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    hmrace::LoadRaceTables(exe, static_cast<int>(game), art);
  }

  std::vector<uint16_t> planes(hmrace::kTrackPlaneValues, 0);
  hmrace::BuildRaceCourse(planes.data(), static_cast<uint32_t>(seed), static_cast<int>(variant),
                          static_cast<int>(game), art, grudge);
  if (hash) {
    std::printf("planes=%016" PRIx64 "\n", hmrace::HashTrackPlanes(planes.data()));
    return 0;
  }
  if (segments.empty())
    for (int s = 0; s < hmrace::kCourseSegments; ++s) segments.push_back(s);
  for (int s : segments) PrintSegment(planes.data(), s);
  return 0;
}
