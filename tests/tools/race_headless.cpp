// Drives the game's own driving scene without a window and prints how the race ended:
//   race-headless --data DIR --game 0|1 [--dos] --kind drag|road|grudge|aqueduct|cruise --policy P
//                 --frames N --png-every K --out DIR [--seed N]
// A career starts on the game data in DIR (as the program starts one), the driving scene is entered
// with that race pending (a cruise to the diner for "cruise"), and each frame of 1/60 s on the game
// clock the scripted player of race-sim (idle, full-throttle, jump-start, throttle-steer-left, drive,
// brake-late) holds the keys for the coming tick. Every K frames the composed 320x200 picture (road,
// cockpit, gauges, mirror, HUD, result screens) is written to OUT/frame_NNNNN.png. It stops when the
// result is shown or after N frames (a race that ended by then is followed on to its result, which the
// game shows after fading out and in again) and prints
//   result=won|lost endFlags=0x%04x ticks=N elapsed=N bankroll=N
// (result=none when the race had not ended, result=arrived when a cruise arrived) followed by one line
// per sound call the race made.
// The game clock is this tool's, moved on 16 ms a frame: the scene, its widgets and the game's own
// clock all read it, so the same options give the same frames and result on every run and machine.
// --seed N (0 to 4294967295) seeds the career's draws (the cars and racers made as it starts) and the
// race's (the wait for green, the police, the opponent's driving, the screeches' pitch). Without it
// they draw from 1 and the race is seeded from the game clock at its set-up, as the game seeds it:
// the same moment in every run.
#include <SDL.h>
#include <lodepng.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/sound_service.h"
#include "career/career.h"
#include "core/game_clock.h"
#include "core/state.h"
#include "data/formats/engine_seed.h"
#include "gfx/sdl_globals.h"
#include "race/racing.h"
#include "race/view/driving.h"
#include "support/pure/race_script.h"
#include "support/pure/tool_args.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: race-headless --data DIR --game 0|1 [--dos] --kind drag|road|grudge|aqueduct|cruise "
               "--policy P --frames N --png-every K --out DIR [--seed N]\n"
               "  every clock of the run is the tool's, 16 ms a frame; --seed seeds the career's and the "
               "race's draws\n");
  return 2;
}

// Writes every sound call as a line, in the order made.
class PrintingSound : public SoundService {
 public:
  void PlaySound(int id, int rate, float volume) override {
    lines.push_back("sound play " + std::to_string(id) + " rate " + std::to_string(rate) + " volume " +
                    std::to_string(static_cast<int>(volume * 100 + 0.5f)) + "%");
  }
  int StartLoop(int loop, float) override {
    lines.push_back("sound start-loop " + std::to_string(loop));
    return 0;
  }
  void StopLoop(int loop) override { lines.push_back("sound stop-loop " + std::to_string(loop)); }
  std::vector<std::string> lines;
};

bool WritePng(const std::filesystem::path& path, SDL_Renderer* renderer) {
  std::vector<unsigned char> rgba(320 * 200 * 4);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), 320 * 4) != 0)
    return false;
  return lodepng::encode(path.string(), rgba, 320, 200) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, kind, outDir;
  long long game = -1, frames = -1, pngEvery = 0, seed = -1;
  bool dos = false, havePolicy = false;
  RacePolicy policy = RacePolicy::Idle;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dos") {
      dos = true;
      continue;
    }
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!next) return Usage();
    bool ok = true;
    if (arg == "--data") {
      data = next;
    } else if (arg == "--game") {
      ok = ParseIntArg(next, 0, 1, game);
    } else if (arg == "--kind") {
      kind = next;
      ok = kind == "drag" || kind == "road" || kind == "grudge" || kind == "aqueduct" || kind == "cruise";
    } else if (arg == "--policy") {
      ok = havePolicy = ParseRacePolicy(next, policy);
    } else if (arg == "--frames") {
      ok = ParseIntArg(next, 1, 10000000, frames);
    } else if (arg == "--png-every") {
      ok = ParseIntArg(next, 0, 10000000, pngEvery);
    } else if (arg == "--out") {
      outDir = next;
    } else if (arg == "--seed") {
      ok = ParseIntArg(next, 0, UINT32_MAX, seed);
    } else {
      ok = false;
    }
    if (!ok) return Usage();
    ++i;
  }
  if (data.empty() || game < 0 || kind.empty() || !havePolicy || frames < 0 || outDir.empty()) return Usage();
  std::error_code error;
  std::filesystem::create_directories(outDir, error);

  // Every clock of the run reads this one, from the career's start on: the game clock, and through it
  // the widgets' and the scene's. Only the frames move it, so the machine's speed changes nothing.
  uint64_t now = 0;
  constexpr uint64_t kFrameMs = 16;
  SetTickSourceForTest([&now] { return now; });
  ResetGameClockForTest();
  const uint32_t draws = seed < 0 ? 1 : static_cast<uint32_t>(seed);
  FixEngineSeedsForTest(draws);
  // The race pitches its screeches with the C library's generator, as the game did.
  std::srand(draws);

  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "race-headless: SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ABGR8888);
  gRenderer = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
  if (!gRenderer) {
    std::fprintf(stderr, "race-headless: no renderer: %s\n", SDL_GetError());
    return 1;
  }
  int result = 0;
  {
    State& state = GetState();
    try {
      state.Init(false, data, true, static_cast<int>(game), dos);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "race-headless: cannot start a career on %s: %s\n", data.c_str(), e.what());
      return 1;
    }
    PrintingSound sound;
    SceneContext context = state.MakeSceneContext();
    context.sound = &sound;
    int nextScene = -1;
    context.setScene = [&nextScene](int id) { nextScene = id; };
    const bool cruise = kind == "cruise";
    const RaceType type = kind == "road"       ? RACE_ROAD
                          : kind == "grudge"   ? RACE_GRUDGE_NIGHT
                          : kind == "aqueduct" ? RACE_AQUEDUCT
                                               : RACE_DRAG;
    state.GetCareer().SetPendingRace(type, 50, false);

    Driving driving;
    DrivingServices services;
    bool destinationPending = cruise;
    services.takePendingDestination = [&destinationPending](int* out) {
      if (!destinationPending) return false;
      destinationPending = false;
      *out = 1;
      return true;
    };
    bool arrived = false;
    services.forceScene = [&arrived](int) { arrived = true; };
    services.frameDelta = [] { return kFrameMs; };
    services.grudgeNight = [&state] { return state.GetGrudgeNight(); };
    driving.SetServices(services);
    driving.Init(context, false);
    Racing* racing = driving.GetRacing();
    if (seed >= 0) racing->FixRaceSeed(static_cast<uint32_t>(seed));
    driving.OnSceneEnter();
    driving.StartFadeIn();
    bool spaceHeld = false;
    racing->SetInputProvider([&] {
      const uint16_t flags = PolicyInput(policy, racing->GetRaceState());
      RaceInput in;
      in.up = flags & 0x01;
      in.down = flags & 0x02;
      in.left = flags & 0x04;
      in.right = flags & 0x08;
      // Space is let go between two shifts, so each shift the policy asks for is one press.
      in.space = (flags & 0x10) && !spaceHeld;
      spaceHeld = in.space;
      return in;
    });

    std::string line = "result=none";
    long long frame = 0;
    // The fades before the result take about a second; the bound only stops a result that never comes.
    constexpr long long kResultFrames = 300;
    for (; frame < frames || (driving.IsRaceOver() && frame < frames + kResultFrames); ++frame) {
      now += kFrameMs;
      SDL_SetRenderTarget(gRenderer, nullptr);
      SDL_RenderClear(gRenderer);
      driving.UpdateFade();
      driving.RenderFrame();
      if (pngEvery > 0 && frame % pngEvery == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05lld.png", frame);
        WritePng(std::filesystem::path(outDir) / name, gRenderer);
      }
      if (arrived) {
        line = "result=arrived";
        break;
      }
      if (driving.IsResultShown()) {
        const hmrace::RaceState& race = racing->GetRaceState();
        char text[160];
        std::snprintf(text, sizeof text, "result=%s endFlags=0x%04x ticks=%d elapsed=%d bankroll=%d",
                      driving.PlayerWon() ? "won" : "lost", race.PlayerCar().endFlags, racing->GetTickCount(),
                      racing->GetElapsedTime(), state.GetBankroll());
        line = text;
        break;
      }
    }
    if (pngEvery > 0) {
      char name[32];
      std::snprintf(name, sizeof name, "frame_%05lld.png", frame);
      WritePng(std::filesystem::path(outDir) / name, gRenderer);
    }
    std::printf("%s\n", line.c_str());
    for (const std::string& s : sound.lines) std::printf("%s\n", s.c_str());
    driving.OnSceneLeave();
    result = line == "result=none" ? 3 : 0;
  }
  GetState().Shutdown();
  SetTickSourceForTest(nullptr);
  SDL_DestroyRenderer(gRenderer);
  gRenderer = nullptr;
  SDL_FreeSurface(screen);
  SDL_Quit();
  return result;
}
