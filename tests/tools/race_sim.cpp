// Runs one whole race without the game and prints how it ended:
//   race-sim --game 0|1 --kind drag|road|grudge|aqueduct --course-seed N --race-seed N --policy P
//            [--speed 6..15] [--car default|fast] [--trace]
// The course is built as course-dump builds it (Amiga pictures, track variant = course seed mod 10;
// the Aqueduct clears the planes and lays its channel), the race starts with the race seed and a
// scripted player drives it until it ends or 100000 ticks have run. Policies: idle, full-throttle,
// jump-start, throttle-steer-left, drive, brake-late. The last line is
//   result=won|lost endFlags=0x%04x opponentFlags=0x%04x finishTick=N
// and --trace adds one line per tick before it. Crash lines go to standard error.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/pure/race_script.h"
#include "support/pure/tool_args.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: race-sim --game 0|1 --kind drag|road|grudge|aqueduct --course-seed N --race-seed N "
               "--policy idle|full-throttle|jump-start|throttle-steer-left|drive|brake-late [--speed 6..15] "
               "[--car default|fast] [--trace]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ScriptedRaceSetup setup;
  long long game = -1, courseSeed = -1, raceSeed = -1, speed = 12;
  bool haveKind = false, havePolicy = false, trace = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--trace") {
      trace = true;
      continue;
    }
    if (next == nullptr) return Usage();
    bool ok = false;
    if (arg == "--game") {
      ok = ParseIntArg(next, 0, 1, game);
    } else if (arg == "--kind") {
      ok = haveKind = ParseScriptedKind(next, setup.kind);
    } else if (arg == "--course-seed") {
      ok = ParseIntArg(next, 0, UINT32_MAX, courseSeed);
    } else if (arg == "--race-seed") {
      ok = ParseIntArg(next, 0, UINT32_MAX, raceSeed);
    } else if (arg == "--policy") {
      ok = havePolicy = ParseRacePolicy(next, setup.policy);
    } else if (arg == "--speed") {
      ok = ParseIntArg(next, 6, 15, speed);
    } else if (arg == "--car") {
      const std::string car = next;
      ok = car == "default" || car == "fast";
      setup.fastCar = car == "fast";
    }
    if (!ok) return Usage();
    ++i;
  }
  if (game < 0 || courseSeed < 0 || raceSeed < 0 || !haveKind || !havePolicy) return Usage();
  setup.game = static_cast<int>(game);
  setup.courseSeed = static_cast<uint32_t>(courseSeed);
  setup.raceSeed = static_cast<uint32_t>(raceSeed);
  setup.raceSpeed = static_cast<int>(speed);

  ScriptedRace race(setup);
  while (race.Step()) {
    if (trace) std::printf("%s\n", race.TraceLine().c_str());
  }
  std::printf("%s\n", race.ResultLine().c_str());
  if (!race.Ended()) {
    std::fprintf(stderr, "race-sim: the race had not ended after %d ticks\n", ScriptedRace::kTickCap);
    return 3;
  }
  return 0;
}
