// Tuning the second game's engine. With the Amiga pictures a timing machine slides in from the left
// and two tune bolts set the ignition; with the DOS pictures a timing scope replaces the engine,
// Retard and Advance move the setting a step, and closing it costs an hour of the game clock.
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "career/car.h"
#include "career/paint_ramps.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "data/formats/dos_lib.h"
#include "data/formats/game_text.h"
#include "garage/bay/hm2_bay_layout.h"
#include "garage/garage.h"
#include "gfx/bitmap.h"
#include "gfx/sdl_globals.h"
#include "race/sim/car_performance.h"

namespace {

// The game text shown in a bubble when Tune is refused.
constexpr int kTuneRefusedText = 27;
constexpr double kSlideStepSeconds = 0.02;
// Lets a run of summed 0.02 s deltas that falls a hair short through floating rounding still count
// as a full step.
constexpr double kSlideSlack = 1e-9;
// Added to the clock when the DOS tuning view closes.
constexpr int kTuningTicks = 300;
// Length of one pulse step. The render divides elapsed milliseconds by this value.
constexpr int kPulseMs = 54;

// Tune bolt offsets from their anchor: carburettor screw, manifold screw, supercharger screw.
const SDL_Point kBoltA[3] = {{-17, -18}, {-36, 0}, {-46, -20}};
// Rows are picked in AddHm2TuningMachine: 0 for a carburetor-screw anchor, 1 for a manifold
// anchor, 2 for a manifold anchor when the manifold class is 8.
const SDL_Point kBoltB[3] = {{1, -22}, {-14, -3}, {-28, -20}};

// The timing scope's trace for tune steps -5..3: five rows of (from, to), from -1 for no line.
const int kScope[9][5][2] = {
    {{-1, 0}, {7, 7}, {5, 8}, {7, 8}, {9, 9}},         {{-1, 0}, {8, 9}, {6, 9}, {8, 10}, {10, 10}},
    {{10, 10}, {9, 10}, {7, 10}, {9, 11}, {11, 11}},   {{11, 11}, {10, 11}, {8, 11}, {10, 11}, {11, 11}},
    {{11, 11}, {10, 11}, {8, 11}, {10, 11}, {11, 11}}, {{11, 11}, {10, 11}, {8, 11}, {10, 11}, {11, 11}},
    {{11, 11}, {9, 11}, {7, 10}, {9, 10}, {10, 10}},   {{10, 10}, {8, 10}, {6, 9}, {8, 9}, {-1, 0}},
    {{9, 9}, {7, 8}, {5, 8}, {7, 7}, {-1, 0}},
};

}  // namespace

// Clamps to -128..127, shifts into 0..255, adds 6 for bolt A or 37 for bolt B, wraps modulo 256
// and shifts back. For example, 120 with bolt A gives 254 - 128 = 126, while 125 with bolt A gives
// 259 % 256 = 3, so 3 - 128 = -125: the setting wraps from the top back to the bottom.
int Hm2TuneBoltOffset(int offset, bool boltB) {
  const int d = boltB ? 37 : 6;
  return ((std::min(std::max(offset, -128), 127) + 128 + d) % 256) - 128;
}

// Maps the clamped offset onto columns 14..29 in sixteen bands. For example, offset 0 gives 128 /
// 16 + 14 = 22.
int Hm2TuneNotchColumn(int offset) {
  return (std::min(std::max(offset, -128), 127) + 128) / 16 + 14;
}

// Needs a drivable car with the wire connected and every required slot fitted. Carburetor slots
// above the mount count are skipped: slot 2 needs at least 1 mount, and slot 4 needs 3.
bool Garage::Hm2BayCanTune() const {
  const std::shared_ptr<Car> car = CurrentCar();
  if (!car || !car->IsDrivable() || !hm2WireConnected) return false;
  for (int slot = 0; slot < kHm2SlotCount; ++slot) {
    if (slot >= 2 && slot - 1 > car->GetCarburetorMountCount()) continue;
    if (hm2PartState[slot] != HM2_PART_FITTED) return false;
  }
  return true;
}

void Garage::Hm2TuneButton(int id) {
  const std::shared_ptr<Car> car = CurrentCar();
  const bool dos = IsSecondGameDosArt();
  if (id == 0) {
    if (hm2Tuning) return;
    if (!Hm2BayCanTune()) return ShowBubble(GameText::Get(kTuneRefusedText));
    hm2Tuning = true;
    if (dos) {
      hm2TuneStartTicks = static_cast<uint32_t>(GetContext().Now());
      Hm2TuningSoundStart();
    } else {
      // The Amiga machine starts at -76, out of view, and slides right one pixel per step in
      // Hm2BayAnimateSlide.
      hm2SlideOffset = -76;
      hm2SlideSpeed = 1;
      hm2SlideTime = 0;
    }
    hm2BayRebuildPending = true;
  } else if (id == 2 && hm2Tuning) {
    if (dos) {
      hm2Tuning = false;
      Hm2BayStopTuning();
      AddTicks(kTuningTicks);
      hm2BayRebuildPending = true;
    } else if (hm2SlideSpeed == 0) {
      hm2SlideSpeed = -1;
      hm2SlideTime = 0;
    }
  } else if ((id == 3 || id == 4) && dos && hm2Tuning && car) {
    // Works in steps rather than raw offsets and clamps to -5..3. For example, Advance at step 3
    // asks for 4 and stays at 3.
    const int step = hmrace::TuneStepFromOffset(car->GetTuneOffset()) + (id == 3 ? -1 : 1);
    car->SetTuneOffset(hmrace::TuneOffsetFromStep(std::min(std::max(step, -5), 3)));
  }
}

// Ignored while the machine is moving. Any id other than "tune_b" turns bolt A.
void Garage::Hm2TuneBoltClicked(const std::string& id) {
  const std::shared_ptr<Car> car = CurrentCar();
  if (hm2SlideSpeed != 0 || !car) return;
  car->SetTuneOffset(Hm2TuneBoltOffset(car->GetTuneOffset(), id == "tune_b"));
  hm2BayRebuildPending = true;
}

// Moves one pixel for every 0.02 s that builds up. For example, dt 0.05 makes two steps and leaves
// 0.01. Going right stops at 8. Going left past -76 sets the offset back to 8 and ends tuning, so
// the next rebuild draws no machine. Leftover time is dropped once the speed reaches 0.
void Garage::Hm2BayAnimateSlide(double dt) {
  if (!hm2Tuning || hm2SlideSpeed == 0) return;
  hm2SlideTime += dt;
  bool moved = false;
  while (hm2SlideTime >= kSlideStepSeconds - kSlideSlack && hm2SlideSpeed != 0) {
    hm2SlideTime -= kSlideStepSeconds;
    hm2SlideOffset += hm2SlideSpeed;
    moved = true;
    if (hm2SlideSpeed > 0 && hm2SlideOffset > 7) {
      hm2SlideOffset = 8;
      hm2SlideSpeed = 0;
    } else if (hm2SlideSpeed < 0 && hm2SlideOffset < -76) {
      hm2SlideOffset = 8;
      hm2SlideSpeed = 0;
      hm2Tuning = false;
    }
  }
  if (moved) hm2BayRebuildPending = true;
}

void Garage::Hm2BayStopTuning() {
  // Setting -1 makes the first render of the next session pulse straight away, because its step
  // count starts at 0.
  hm2LastPulseStep = -1;
  Hm2TuningSoundStop();
}

// The tune bolts get zones only once the machine rests at offset 8. Their anchor is the last screw
// of the highest visible carburetor that has screws. Failing that it is the last manifold screw,
// and with neither it stays at (0, 0) on row 1.
void Garage::AddHm2TuningMachine(DialogConfig& config, const Hm2BayLayout& layout, int manifoldClass,
                                 int mountCount, Bitmap* machine) {
  const std::shared_ptr<Car> car = CurrentCar();
  if (!hm2Tuning || !car) return;
  if (hm2SlideSpeed == 0 && hm2SlideOffset == 8) {
    SDL_Point anchor{0, 0};
    int row = 1;
    bool found = false;
    for (int c = std::min(mountCount, 3) - 1; c >= 0 && !found; --c) {
      if (layout.carburetors[c].visible && !layout.carburetorScrews[c].empty()) {
        anchor = {layout.carburetorScrews[c].back().x, layout.carburetorScrews[c].back().y};
        row = 0;
        found = true;
      }
    }
    if (!found && !layout.manifoldScrews.empty()) {
      anchor = {layout.manifoldScrews.back().x, layout.manifoldScrews.back().y};
      row = manifoldClass == 8 ? 2 : 1;
    }
    const auto bolt = [&](const char* id, SDL_Point d) {
      return Zone(id, "A tune bolt", SDL_Rect{anchor.x + d.x - 3, anchor.y - 1 + d.y - 3, 10, 10}, true);
    };
    // Inserted at the front of the zone list, ahead of the part and screw zones.
    config.zones.insert(config.zones.begin(), {bolt("tune_a", kBoltA[row]), bolt("tune_b", kBoltB[row])});
  }
  // p grows as the machine slides in. While p is at most 75, the rightmost p columns of the
  // 76-wide picture are drawn at x 12. For example, offset -40 gives p 32, srcX 44, width 32. At
  // rest, offset 8 gives p 80, so the whole picture is drawn at x 16.
  const int p = hm2SlideOffset + 72;
  if (!machine || p <= 0) return;
  const int srcX = p > 75 ? 0 : 76 - p;
  const int w = std::min(p, 76);
  const int x = p > 75 ? hm2SlideOffset + 8 : 12;
  config.drawables["machine"] = {machine, SDL_Rect{x, 63, w, 38}, 20, SDL_Rect{srcX, 0, w, 38}};
  const int notch = Hm2TuneNotchColumn(car->GetTuneOffset());
  // The notch is drawn only once its column is inside the visible part. It is copied from column
  // 79 of the same picture at layer 21, above the machine's 20.
  if (srcX <= notch)
    config.drawables["notch"] = {machine, SDL_Rect{x + notch - srcX, 79, 1, 9}, 21, {79, 16, 1, 9}};
}

// Draws the DOS timing scope straight to the renderer. The pictures are the DOS art variants
// recoloured with the car's paint ramp, with ids taken off 1000.
void Garage::Hm2BayRenderTuning() {
  const std::shared_ptr<Car> car = CurrentCar();
  AssetManager* assets = GetContext().assets;
  if (!car || !gRenderer) return;
  static const std::vector<HmLibColor> pal =
      MakeEgaPalette({0, 0, 8, 13, 15, 7, 0, 0, 1, 2, 9, 12, 5, 10, 6, 14});
  const auto color = [&](int i) {
    const HmLibColor& c = pal[static_cast<size_t>(i)];
    SDL_SetRenderDrawColor(gRenderer, c.r, c.g, c.b, 255);
  };
  const std::vector<uint16_t> ramp = GetPaintRamp(car->GetColor());
  const auto picture = [&](int id) {
    return assets ? assets->GetDosPaletteVariant(id - 1000, ramp, false) : nullptr;
  };
  const auto region = [](Bitmap* b, SDL_Rect src, int x, int y) {
    if (!b) return;
    const SDL_Rect at{x, y, src.w, src.h};
    b->DrawRegion(src, &at);
  };
  color(0);
  const SDL_Rect scope{28, 4, 192, 181};
  SDL_RenderFillRect(gRenderer, &scope);
  color(5);
  const SDL_Rect labels[2] = {{242, 31, 39, 9}, {242, 150, 39, 9}};
  SDL_RenderFillRects(gRenderer, labels, 2);
  region(picture(1056), SDL_Rect{0, 0, 152, 123}, 64, 33);
  color(14);
  SDL_RenderDrawLine(gRenderer, 150, 113, 152, 113);
  // Counts whole pulse steps since tuning started. Each new step fires one pulse, and the odd flag
  // alternates between them.
  const uint32_t step = (static_cast<uint32_t>(GetContext().Now()) - hm2TuneStartTicks) / kPulseMs;
  const int tuneStep = hmrace::TuneStepFromOffset(car->GetTuneOffset());
  if (static_cast<int>(step) != hm2LastPulseStep) {
    hm2LastPulseStep = static_cast<int>(step);
    Hm2TuningPulse(tuneStep, (step & 1u) != 0);
  }
  // d cycles 0, 1, 2, and e runs the other way. Frame 0 of either counter draws nothing, and
  // frames 1 and 2 pick a source cell.
  const int d = static_cast<int>(step % 3);
  if (d == 1 || d == 2) region(picture(1060), SDL_Rect{32 * (d - 1), 0, 32, 45}, 72, 99);
  const int e = 2 - d;
  if (e == 1 || e == 2) region(picture(1076), SDL_Rect{16 * (e - 1), 0, 16, 33}, 96, 60);
  color(11);
  // The steps are clamped to the table's nine rows. For example, t = 0 draws rows y 111..115, and
  // t = -5 draws rows y 96..100. An entry with from -1 is skipped.
  const int t = std::min(std::max(tuneStep, -5), 3);
  for (int i = 0; i < 5; ++i) {
    const int* line = kScope[t + 5][i];
    if (line[0] < 0) continue;
    const int y = 3 * (t + 37) + i;
    SDL_RenderDrawLine(gRenderer, 144 + line[0], y, 144 + line[1], y);
  }
}
