// Records a race's input frame by frame on the game clock and plays it back:
//   race-replay record --game 0|1 --kind drag|road|grudge|aqueduct --course-seed N --race-seed N
//                      --policy P [--speed 6..15] [--frame-seed N] FILE
//   race-replay record --scene --data DIR [--dos] [--career-seed N] [--bankroll N] [--bet N]
//                      [--pink-slip] [--opponent N] [--grudge-breakout N] [--manual-box] --game 0|1 --kind K
//                      --course-seed N --race-seed N --policy P [--speed 6..15] [--frame-seed N] FILE
//   race-replay play [--data DIR] FILE
// record drives the race object with one of race-sim's scripted players (idle, full-throttle,
// jump-start, throttle-steer-left, drive, brake-late) over frames of 12 to 20 ms drawn from the frame
// seed, writes the recording to FILE and prints its end line. play runs the recording's frames on a
// fresh race, prints the end line it reached and exits 1 when that differs from the recorded one.
//
// With --scene the race runs through the game's own driving scene on a career started on the game
// files in DIR (the Amiga version, or the DOS one with --dos). The career is made with the program's
// random engine and the racer pool seeded from the career seed (default 1) and given the bankroll
// (default 1000); the race is pending for the bet (default 0) or for the pink slips, against the
// roster's opponent of that index (default none: the race's stand-in rival). A grudge race is a new
// Vodada Divad night's breakout run, or with --grudge-breakout N (tenths of a second) the ladder's
// first run after that breakout. --manual-box puts a 3-speed manual box in the player's car (the
// synthetic cars a new player buys are automatics). The player's keys are recorded; the scene settles the
// race on the career and shows the result, and the recording ends with what the settlement left. Playing it
// back needs the same game files (--data); it prints the end and settled lines and exits 1 when
// either differs.
//
// The recording is text:
//   quernwick-race 1               (2 for a race through the driving scene)
//   race game G kind K course-seed N race-seed N speed S
//   scene dos 0|1 career-seed N bankroll N bet N pink-slip 0|1 opponent N uncap 0|1 fix-bugs 0|1
//       grudge-breakout N [manual-box 1]
//                                  (version 2 only, one line: the career, the challenger as an
//                                  index of the roster's opponents or -1, and the race options;
//                                  uncap and fix-bugs are the settings of the top speed cap and the
//                                  second game's fixes, off when recorded by this tool)
//   frames DT FLAGS STEER COUNT    per run of equal frames: ms of game clock (0..1000), input flags
//                                  in hex (accelerate 01, brake 02, left 04, right 08, shift 10),
//                                  steering strength in percent, how many frames in a row; in
//                                  version 2 the keys held in the frame (up 01, down 02, left 04,
//                                  right 08, space 10), a shift being a press of space
//   end result=won|lost endFlags=0x.... opponentFlags=0x.... finishTick=N fine=N engineStress=N
//       transmissionStress=N tireBlown=0|1
//   settled bankroll=N jailed=0|1 carKept=0|1 cars=N engineWear=N gearboxWear=N tireWear=N fuel=N
//       tuneOffset=N dragRep=N roadRep=N aqueductRep=N races=N grudge=none|STAGE/STATUS/PLACE/LEVELS
//                                  (version 2 only, one line: the career's money, jail, cars owned
//                                  and reputation; the raced car's wear in raw units of 10000, fuel
//                                  in tenths and tune offset, all 0 when the car was lost; the
//                                  Vodada Divad night: the player's stage, status and place and the
//                                  field's marks, x for out)
// A frame runs at most one tick, when the accumulated time (capped at two ticks) reaches a tick of
// 1 / speed seconds; a shift asked for in a frame without a tick waits for the next tick.
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "gfx/sdl_globals.h"
#include "support/pure/tool_args.h"
#include "support/recorded_race.h"
#include "support/scene_race.h"

namespace {

int Usage() {
  std::fprintf(
      stderr,
      "usage: race-replay record --game 0|1 --kind drag|road|grudge|aqueduct --course-seed N "
      "--race-seed N --policy P [--speed 6..15] [--frame-seed N] FILE\n"
      "       race-replay record --scene --data DIR [--dos] [--career-seed N] [--bankroll N] "
      "[--bet N] [--pink-slip] [--opponent N] [--grudge-breakout N] [--manual-box] --game 0|1 --kind K "
      "--course-seed N --race-seed N "
      "--policy P [--speed 6..15] [--frame-seed N] FILE\n"
      "       race-replay play [--data DIR] FILE\n");
  return 2;
}

// The program's renderer on a 320x200 surface without a window, for the driving scene.
class HeadlessScreen {
 public:
  HeadlessScreen() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return;
    screen_ = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ABGR8888);
    gRenderer = screen_ ? SDL_CreateSoftwareRenderer(screen_) : nullptr;
  }
  ~HeadlessScreen() {
    if (gRenderer) SDL_DestroyRenderer(gRenderer);
    gRenderer = nullptr;
    SDL_FreeSurface(screen_);
    SDL_Quit();
  }
  bool Ready() const {
    if (!gRenderer) std::fprintf(stderr, "race-replay: no renderer: %s\n", SDL_GetError());
    return gRenderer != nullptr;
  }

 private:
  SDL_Surface* screen_ = nullptr;
};

int Play(const std::string& path, const std::string& data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "race-replay: cannot read %s\n", path.c_str());
    return 2;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  RaceRecording recording;
  std::string error;
  if (!ParseRaceRecording(text, recording, error)) {
    std::fprintf(stderr, "race-replay: %s: %s\n", path.c_str(), error.c_str());
    return 2;
  }
  if (!recording.scene) {
    const RaceEndRecord end = ReplayRace(recording);
    std::printf("%s\n", end.Line().c_str());
    if (end == recording.end) return 0;
    std::fprintf(stderr, "race-replay: the recording ended with\n%s\n", recording.end.Line().c_str());
    return 1;
  }
  if (data.empty()) {
    std::fprintf(stderr, "race-replay: %s was recorded through the driving scene: give --data DIR\n",
                 path.c_str());
    return 2;
  }
  HeadlessScreen screen;
  if (!screen.Ready()) return 2;
  RaceEndRecord end;
  SettledRecord settled;
  try {
    ReplaySceneRace(recording, data, end, settled);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "race-replay: cannot start a career on %s: %s\n", data.c_str(), e.what());
    return 2;
  }
  std::printf("%s\n%s\n", end.Line().c_str(), settled.Line().c_str());
  if (end == recording.end && settled == recording.settled) return 0;
  std::fprintf(stderr, "race-replay: the recording ended with\n%s\n%s\n", recording.end.Line().c_str(),
               recording.settled.Line().c_str());
  return 1;
}

// One of the options that only a recording through the driving scene takes: 1 when taken, 0 when arg
// is none of them, -1 when its value is missing or out of range.
int TakeSceneArg(const std::string& arg, const char* next, RaceRecording& header, std::string& data) {
  SceneRaceSetup& s = header.sceneSetup;
  long long n = 0;
  if (arg == "--data") {
    if (!next) return -1;
    data = next;
    return 1;
  }
  if (arg == "--career-seed") {
    if (!next || !ParseIntArg(next, 0, UINT32_MAX, n)) return -1;
    s.careerSeed = static_cast<uint32_t>(n);
  } else if (arg == "--bankroll" || arg == "--bet") {
    if (!next || !ParseIntArg(next, 0, INT32_MAX, n)) return -1;
    (arg == "--bet" ? s.bet : s.bankroll) = static_cast<int>(n);
  } else if (arg == "--opponent") {
    if (!next || !ParseIntArg(next, 0, 99, n)) return -1;
    s.opponent = static_cast<int>(n);
  } else if (arg == "--grudge-breakout") {
    if (!next || !ParseIntArg(next, 0, 9999, n)) return -1;
    s.grudgeBreakout = static_cast<int>(n);
  } else {
    return 0;
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "play") {
    if (argc == 3) return Play(argv[2], "");
    if (argc == 5 && std::string(argv[2]) == "--data") return Play(argv[4], argv[3]);
    return Usage();
  }
  if (argc < 2 || std::string(argv[1]) != "record") return Usage();
  ScriptedRaceArgs args;
  RaceRecording header;
  long long frameSeed = 1;
  bool scene = false, sceneArgs = false;
  std::string out, data;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg.rfind("--", 0) != 0) {
      if (!out.empty()) return Usage();
      out = arg;
      continue;
    }
    if (arg == "--scene" || arg == "--dos" || arg == "--pink-slip" || arg == "--manual-box") {
      (arg == "--scene"       ? scene
       : arg == "--dos"       ? header.sceneSetup.dos
       : arg == "--pink-slip" ? header.sceneSetup.pinkSlip
                              : header.sceneSetup.manualBox) = true;
      sceneArgs = sceneArgs || arg != "--scene";
      continue;
    }
    int taken = TakeScriptedRaceArg(arg, next, args);
    if (taken == 0) {
      taken = TakeSceneArg(arg, next, header, data);
      sceneArgs = sceneArgs || taken == 1;
    }
    if (taken < 0 ||
        (taken == 0 && (arg != "--frame-seed" || !next || !ParseIntArg(next, 0, UINT32_MAX, frameSeed))))
      return Usage();
    ++i;
  }
  if (!args.Complete() || out.empty() || (scene ? data.empty() : sceneArgs)) return Usage();
  const SceneRaceSetup sceneSetup = header.sceneSetup;
  header = RecordingHeader(args.setup.game, args.setup.kind, args.setup.courseSeed, args.setup.raceSeed,
                           args.setup.raceSpeed);
  header.sceneSetup = sceneSetup;
  const RacePolicy policy = args.setup.policy;
  RaceRecording recording;
  if (scene) {
    HeadlessScreen screen;
    if (!screen.Ready()) return 2;
    try {
      recording = RecordSceneRace(header, policy, static_cast<uint32_t>(frameSeed), data);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "race-replay: cannot start a career on %s: %s\n", data.c_str(), e.what());
      return 2;
    }
  } else {
    recording = RecordRace(header, policy, static_cast<uint32_t>(frameSeed));
  }
  std::ofstream file(out, std::ios::binary);
  file << WriteRaceRecording(recording);
  if (!file.flush()) {
    std::fprintf(stderr, "race-replay: cannot write %s\n", out.c_str());
    return 2;
  }
  std::printf("%s\n", recording.end.Line().c_str());
  if (scene) std::printf("%s\n", recording.settled.Line().c_str());
  return 0;
}
