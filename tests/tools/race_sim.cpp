// Runs one whole race without the game and prints how it ended:
//   race-sim --game 0|1 --kind drag|road|grudge|aqueduct --course-seed N --race-seed N --policy P
//            [--speed 6..15] [--car default|fast] [--trace] [--from-state] [--with-view]
// The course is built as course-dump builds it (Amiga pictures, track variant = course seed mod 10;
// the Aqueduct clears the planes and lays its channel), the race starts with the race seed and a
// scripted player drives it until it ends or 100000 ticks have run. Policies: idle, full-throttle,
// jump-start, throttle-steer-left, drive, brake-late. The last line is
//   result=won|lost endFlags=0x%04x opponentFlags=0x%04x finishTick=N
// and --trace adds one line per tick before it. Crash lines go to standard error.
// --from-state sets the race up through the race object from a career made in code (seed = course
// seed, track variant = course seed mod 10, the kind as the pending race; the same planes as
// course-dump gives for that seed and variant), with the default cars. --with-view does the same and
// draws the race view after every tick, which is how the Aqueduct's blocks reach the simulation.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/pure/race_script.h"
#include "support/viewed_race.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: race-sim --game 0|1 --kind drag|road|grudge|aqueduct --course-seed N --race-seed N "
               "--policy idle|full-throttle|jump-start|throttle-steer-left|drive|brake-late [--speed 6..15] "
               "[--car default|fast] [--trace] [--from-state] [--with-view]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ScriptedRaceArgs args;
  bool trace = false, fromState = false, withView = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--trace" || arg == "--from-state" || arg == "--with-view") {
      (arg == "--trace" ? trace : arg == "--from-state" ? fromState : withView) = true;
      continue;
    }
    const int taken = TakeScriptedRaceArg(arg, next, args);
    if (taken < 0) return Usage();
    if (taken == 0) {
      if (arg != "--car" || next == nullptr) return Usage();
      const std::string car = next;
      if (car != "default" && car != "fast") return Usage();
      args.setup.fastCar = car == "fast";
    }
    ++i;
  }
  if (!args.Complete()) return Usage();
  const ScriptedRaceSetup& setup = args.setup;

  if (fromState || withView) {
    ViewedRaceSetup viewed;
    viewed.game = setup.game;
    viewed.kind = setup.kind;
    viewed.courseSeed = setup.courseSeed;
    viewed.raceSeed = setup.raceSeed;
    viewed.policy = setup.policy;
    viewed.withView = withView;
    ViewedRace run(viewed);
    while (run.Step()) {
      if (trace) std::printf("%s\n", run.TraceLine().c_str());
    }
    std::printf("%s\n", run.ResultLine().c_str());
    return run.Ended() ? 0 : 3;
  }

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
