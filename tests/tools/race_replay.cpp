// Records a race's input frame by frame on the game clock and plays it back:
//   race-replay record --game 0|1 --kind drag|road|grudge|aqueduct --course-seed N --race-seed N
//                      --policy P [--speed 6..15] [--frame-seed N] FILE
//   race-replay play FILE
// record drives the race object with one of race-sim's scripted players (idle, full-throttle,
// jump-start, throttle-steer-left, drive, brake-late) over frames of 12 to 20 ms drawn from the frame
// seed, writes the recording to FILE and prints its end line. play runs the recording's frames on a
// fresh race, prints the end line it reached and exits 1 when that differs from the recorded one.
//
// The recording is text:
//   quernwick-race 1
//   race game G kind K course-seed N race-seed N speed S
//   frames DT FLAGS STEER COUNT    per run of equal frames: ms of game clock (0..1000), input flags
//                                  in hex (accelerate 01, brake 02, left 04, right 08, shift 10),
//                                  steering strength in percent, how many frames in a row
//   end result=won|lost endFlags=0x.... opponentFlags=0x.... finishTick=N fine=N engineStress=N
//       transmissionStress=N tireBlown=0|1
// A frame runs at most one tick, when the accumulated time (capped at two ticks) reaches a tick of
// 1 / speed seconds; a shift asked for in a frame without a tick waits for the next tick.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/pure/tool_args.h"
#include "support/recorded_race.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: race-replay record --game 0|1 --kind drag|road|grudge|aqueduct --course-seed N "
               "--race-seed N --policy P [--speed 6..15] [--frame-seed N] FILE\n"
               "       race-replay play FILE\n");
  return 2;
}

int Play(const std::string& path) {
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
  const RaceEndRecord end = ReplayRace(recording);
  std::printf("%s\n", end.Line().c_str());
  if (end == recording.end) return 0;
  std::fprintf(stderr, "race-replay: the recording ended with\n%s\n", recording.end.Line().c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "play") return Play(argv[2]);
  if (argc < 2 || std::string(argv[1]) != "record") return Usage();
  ScriptedRaceArgs args;
  long long frameSeed = 1;
  std::string out;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg.rfind("--", 0) != 0) {
      if (!out.empty()) return Usage();
      out = arg;
      continue;
    }
    const int taken = TakeScriptedRaceArg(arg, next, args);
    if (taken < 0 ||
        (taken == 0 && (arg != "--frame-seed" || !next || !ParseIntArg(next, 0, UINT32_MAX, frameSeed))))
      return Usage();
    ++i;
  }
  if (!args.Complete() || out.empty()) return Usage();
  RaceRecording header;
  header.game = args.setup.game;
  header.kind = args.setup.kind;
  header.courseSeed = args.setup.courseSeed;
  header.raceSeed = args.setup.raceSeed;
  header.raceSpeed = args.setup.raceSpeed;
  const RacePolicy policy = args.setup.policy;
  const RaceRecording recording = RecordRace(header, policy, static_cast<uint32_t>(frameSeed));
  std::ofstream file(out, std::ios::binary);
  file << WriteRaceRecording(recording);
  if (!file.flush()) {
    std::fprintf(stderr, "race-replay: cannot write %s\n", out.c_str());
    return 2;
  }
  std::printf("%s\n", recording.end.Line().c_str());
  return 0;
}
