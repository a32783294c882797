// One whole frame of the driving scene on the software renderer must stay under 1 ms of one core: the
// race's tick, the road view with the rear-view mirror and the door-mirror glass, the HUD text, the
// view's streaming texture update, the cockpit with its gauges, and the scene composed into its
// 320x200 target. The synthetic first game (Amiga and DOS pictures) is started in process and a drag
// race is driven at full throttle, one tick every frame; a finished race is entered again.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "allocation_count.h"
#include "core/state.h"
#include "gfx/sdl_globals.h"
#include "race/racing.h"
#include "race/view/driving.h"
#include "support/pure/race_script.h"
#include "support/synthetic_game_data.h"

namespace {

void DriveFrames(benchmark::State& bench, bool dos) {
  // The synthetic game is written below HOME.
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "quernwick-driving-bench";
  std::filesystem::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ABGR8888);
  gRenderer = SDL_CreateSoftwareRenderer(screen);
  SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_CRITICAL);
  State& game = GetState();
  game.Init(false, dos ? CachedSyntheticDosGameDir(0, false) : CachedSyntheticGameDir(0, false), true, 0,
            dos);
  game.GetCareer().SetPendingRace(RACE_DRAG, 50, false);
  uint64_t now = 0;
  SceneContext context = game.MakeSceneContext();
  context.clock = [&now] { return now; };
  context.setScene = [](int) {};
  {
    Driving driving;
    DrivingServices services;
    services.takePendingDestination = [](int*) { return false; };
    services.forceScene = [](int) {};
    services.frameDelta = [] { return uint64_t{100}; };
    services.grudgeNight = [] { return nullptr; };
    driving.SetServices(services);
    driving.Init(context, false);
    Racing* racing = driving.GetRacing();
    racing->FixRaceSeed(3);
    racing->SetInputProvider([racing] {
      RaceInput in;
      in.up = true;
      in.space = (PolicyInput(RacePolicy::FullThrottle, racing->GetRaceState()) & 0x10) != 0;
      return in;
    });
    driving.OnSceneEnter();
    driving.RenderFrame();
    const long allocationsBefore = gAllocations.load();
    long frames = 0;
    for (auto _ : bench) {
      now += 100;
      driving.RenderFrame();
      if (driving.IsRaceOver()) {
        bench.PauseTiming();
        driving.OnSceneEnter();
        bench.ResumeTiming();
      }
      ++frames;
    }
    bench.counters["allocs/frame"] =
        static_cast<double>(gAllocations.load() - allocationsBefore) / static_cast<double>(frames);
    driving.OnSceneLeave();
  }
  game.Shutdown();
  SDL_DestroyRenderer(gRenderer);
  gRenderer = nullptr;
  SDL_FreeSurface(screen);
}

void BM_DrivingFrameAmiga(benchmark::State& state) {
  DriveFrames(state, false);
}
void BM_DrivingFrameDos(benchmark::State& state) {
  DriveFrames(state, true);
}

}  // namespace

BENCHMARK(BM_DrivingFrameAmiga)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrivingFrameDos)->Unit(benchmark::kMicrosecond);
