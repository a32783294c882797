// The list of every spare part, the spare tires and the tire change: the jack slides under the car and
// lifts it, the old wheels roll out to the left, the new ones roll in and are lifted on, the car comes
// down and the jack slides away; only then are the new tires on the car and the time charged.
#include <SDL.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "audio/sound_service.h"
#include "car/car_bitmap.h"
#include "career/car.h"
#include "career/career.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "garage/garage.h"
#include "garage/list_panel.h"
#include "garage/spare_take.h"
#include "gfx/animated_bitmap.h"
#include "gfx/sdl_globals.h"
#include "race/sim/sprite_animation_table.h"
#include "ui/list_dialog.h"

namespace {

// This number both appears in the log message and selects the jack's frame table.
constexpr int kJackPicture = 366;
// Seconds the jack takes to slide between its base and kJackTop, in phases 1 and 8.
constexpr float kJackTravel = 0.5f;
constexpr float kJackTop = 123.0f;
// Seconds per pump stroke. The handle animates during the first kStrokeAnimated seconds of each
// stroke and rests for the remainder.
constexpr float kStroke = 0.51f;
constexpr float kStrokeAnimated = 0.36f;
constexpr int kStrokes = 7;
// Seven strokes of 0.51 s: raising or lowering takes 3.57 s, at one pixel of lift per stroke.
constexpr float kPumpTime = kStroke * kStrokes;
// Seconds a wheel takes to move between its raised and resting heights.
constexpr float kWheelDrop = 0.3f;
// X at which a wheel is fully off the left edge; RollTime measures the distance to it.
constexpr float kOffScreenX = -31.0f;
constexpr int kTireChangeTicks = 600;
constexpr int kTimerClock = 3579545;
constexpr int kSfxCarJack = 8;
constexpr int kSfxWrench = 10;
constexpr int kSfxTireOff = 19;
constexpr int kSfxTireOn = 20;
constexpr int kSfxTireSeated = 21;

// The two list panels share their place; their buttons differ.
ListPanelGeometry SpareListGeometry(SDL_Rect button0, SDL_Rect button1) {
  return {{36, 26, 260, 136}, {37, 27, 246, 95}, {37, 123, 246, 40},
          {39, 30, 240, 10},  {40, 39, 240, 1},  {40, 40, 242, 80},
          {39, 127, 242, 12}, button0,           button1,
          {285, 41, 15, 15},  {285, 57, 15, 15}, {285, 91, 15, 15},
          {285, 107, 15, 15}};
}

// t is clamped, so a timer that runs past the end holds at b instead of overshooting.
float Lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Seconds a wheel standing at r rolls to or from just off the left edge at 100 pixels a second.
float RollTime(const SDL_Rect& r) {
  // Example: a wheel at x = 100 travels 131 pixels to x = -31, which takes 1.31 s.
  return static_cast<float>(r.x + 31) / 100.0f;
}

}  // namespace

int SecondGameJackX() {
  return IsSecondGameDosArt() ? 144 : 138;
}

// Builds one row per spare part, each holding its category and its index within that category's
// list. Order: engines, transmissions, manifolds, carburettors, tires, exhausts, mufflers,
// differentials. Returns no rows without a career.
std::vector<Garage::SpareRef> Garage::CollectSpareParts() {
  std::vector<SpareRef> rows;
  Career* career = GetCareer();
  if (!career) return rows;
  const PartAdNameLookup ads = PartAdNames();
  auto add = [&rows, &ads](int category, const std::vector<Part>& list) {
    for (size_t k = 0; k < list.size(); ++k)
      rows.push_back(
          {category, static_cast<int>(k), SpareRowLabel(category, list[k], ads), list[k].cost, list[k].wear});
  };
  // Engines are added separately because their rows are built from EnginePart, not Part.
  const std::vector<EnginePart>& engines = career->GetSpareEngines();
  for (size_t k = 0; k < engines.size(); ++k)
    rows.push_back(
        {PART_ENGINE, static_cast<int>(k), SpareRowLabel(engines[k], ads), engines[k].cost, engines[k].wear});
  add(PART_TRANSMISSION, career->GetSpareTransmissions());
  // Manifolds come before carburettors, against their category numbers.
  add(PART_MANIFOLD, career->GetSpareManifolds());
  add(PART_CARBURETOR, career->GetSpareCarburetors());
  add(PART_TIRES, career->GetSpareTires());
  for (PartCategory c : {PART_EXHAUST, PART_MUFFLER, PART_DIFFERENTIAL}) add(c, career->GetSpareList(c));
  return rows;
}

void Garage::ShowSparePartsDialog() {
  std::vector<std::string> rows;
  for (const SpareRef& r : CollectSpareParts()) rows.push_back(r.label);
  // With no spares the dialog is not opened at all.
  if (rows.empty()) return;
  const ListPanelButtons buttons{"Sell it", "Close", "_sell_it", "_close", true};
  sparePartsDialog.reset(MakeListPanel(
      Font(), SpareListGeometry({88, 138, 66, 16}, {178, 138, 66, 16}), "Spare parts", "spare_parts", buttons,
      rows,
      [this](int id) {
        // Button 0 sells the selected row; any other button closes the panel. Choosing a row
        // directly also sells it.
        if (id == 0) return SellSparePart(sparePartsDialog->GetSelectedIndex());
        sparePartsDialog->Hide();
        SetDialog(nullptr);
      },
      [this](Zone& z) { ShowZoneText(z); }, [this](int row) { SellSparePart(row); }));
  SetDialog(sparePartsDialog.get());
}

void Garage::ShowTireDialog() {
  Career* career = GetCareer();
  if (!career) return;
  std::vector<std::string> rows;
  for (const Part& p : career->GetSpareTires()) rows.push_back(SpareRowLabel(PART_TIRES, p));
  if (rows.empty()) return;
  const ListPanelButtons buttons{"Switch it", "Forget it", "_switch_it", "_forget_it", false};
  tireDialog.reset(MakeListPanel(
      Font(), SpareListGeometry({50, 138, 66, 16}, {201, 138, 66, 16}), "Spare tires", "tire", buttons, rows,
      [this](int id) { OnTireButton(id); }, [this](Zone& z) { ShowZoneText(z); }, nullptr));
  SetDialog(tireDialog.get());
  // The first spare set starts selected.
  tireDialog->SetSelected(0);
}

// Button 1 closes the panel; button 0 swaps the selected spare for the car's tires. The spares
// change at once, but the car gets the new set only in FinishTireChange, when the animation ends.
void Garage::OnTireButton(int id) {
  if (id == 1) {
    tireDialog->Hide();
    SetDialog(nullptr);
    return;
  }
  if (id != 0) return;
  Career* career = GetCareer();
  std::vector<Part>& spares = career->GetSpareTires();
  const int i = tireDialog->GetSelectedIndex();
  if (i < 0 || i >= static_cast<int>(spares.size())) return;
  // The car and its view are checked before the lists change, so the car and the spares agree.
  const std::shared_ptr<Car> car = CurrentCar();
  if (!car || !carBitmap) return;
  // Copied before RemoveSparePart changes the list.
  const Part chosen = spares[static_cast<size_t>(i)];
  if (!career->RemoveSparePart(PART_TIRES, static_cast<size_t>(i))) return;
  career->AddSpareTires(car->GetTires());
  tireDialog->Hide();
  SetDialog(nullptr);
  StartTireChange(chosen);
}

// Lays the jack's 32x29 frames side by side in one picture. DOS art composes a 128x29 strip from
// three palette pictures, each bottom-aligned in its 32-pixel cell; other art loads a ready
// picture. The frame table always comes from kJackPicture.
void Garage::LoadJackAnimation() {
  AssetManager* assets = GetContext().assets;
  if (!assets) return;
  std::unique_ptr<Bitmap> strip;
  Bitmap* picture = nullptr;
  if (DosArt()) {
    strip = std::make_unique<Bitmap>(128, 29, 32);
    const int ids[3] = {Game() == 1 ? 21 : 34, Game() == 1 ? 20 : 35, Game() == 1 ? 22 : 36};
    // The loop stops if the strip's surface was not created; a missing picture leaves its cell
    // blank.
    for (int i = 0; i < 3 && strip->GetSurface(); ++i) {
      Bitmap* cell = assets->GetDosPaletteVariant(ids[i], {}, false);
      SDL_Surface* s = cell ? cell->GetSurface() : nullptr;
      if (!s) continue;
      SDL_Rect at{32 * i, 29 - s->h, s->w, s->h};
      SDL_BlitSurface(s, nullptr, strip->GetSurface(), &at);
    }
    // The composed surface is pushed to the texture before the animation draws from it.
    strip->UpdateTexture();
    picture = strip.get();
  } else {
    picture = assets->GetBitmap(Game() == 1 ? Asset{0, 1, 145, 1} : Asset{0, 1, kJackPicture, 0});
  }
  if (!picture) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "Garage: Jack animation asset not found (CAR_JACK_ANIMATION=%d)", kJackPicture);
    return;
  }
  const SpriteAnimationInfo* info = FindSpriteAnimationInfo(kJackPicture);
  if (!info || info->frameCount == 0) return;
  jackAnimation = std::make_unique<AnimatedBitmap>(*picture, SDL_Rect{0, 0, 32, 29});
  jackAnimation->SetAnimation(info);
  // PumpJack and UpdateTireChange set frames by hand, so the animation must not run on or loop by
  // itself.
  jackAnimation->SetLoop(false);
  jackFrameCount = info->frameCount;
  // The strip's cell after the last frame is the jack's mask.
  jackMaskRect = SDL_Rect{32 * std::min(jackFrameCount, 3), 0, 32, 29};
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
              "Garage: Loaded jack animation: %d frames, mask frame at %d,%d %dx%d", jackFrameCount,
              jackMaskRect.x, jackMaskRect.y, jackMaskRect.w, jackMaskRect.h);
}

// Enters phase 1 and records where each wheel rests: rect 0 is the rear wheel, rect 1 the front.
// The car is kept weakly so FinishTireChange can tell whether it is still current. The car's
// wheels are hidden and DrawTireChange draws them until the end.
void Garage::StartTireChange(const Part& tires) {
  if (!carBitmap) return;
  newTires = tires;
  tireChangeCar = CurrentCar();
  tireChangePhase = 1;
  tireChangeTimer = 0;
  rearWheelRect = carBitmap->GetWheelRect(0);
  frontWheelRect = carBitmap->GetWheelRect(1);
  frontWheelX = static_cast<float>(frontWheelRect.x);
  frontWheelY = static_cast<float>(frontWheelRect.y);
  rearWheelX = static_cast<float>(rearWheelRect.x);
  rearWheelY = static_cast<float>(rearWheelRect.y);
  carLift = 0;
  // The jack rests at y = 157 when Game() is 1; otherwise it rests at the bottom of the rear
  // wheel.
  jackBaseY = Game() == 1 ? 157.0f : static_cast<float>(rearWheelRect.y + rearWheelRect.h);
  jackY = jackBaseY;
  carBitmap->SetWheelsVisible(false);
  carBitmap->ShowHubs(true);
  carBitmap->SetWheelFrame(0);
  if (jackAnimation) {
    jackAnimation->SetFrame(0);
    jackAnimation->Stop();
  }
}

void Garage::PlayTireSound(int id) {
  if (SoundService* sound = GetContext().sound) sound->PlaySound(id, 0, 1.0f);
}

void Garage::SetTireChangeHum(bool on) {
  SoundService* sound = GetContext().sound;
  // Acts only on a change, so UpdateTireChange can call it every frame without restarting the hum.
  if (Game() != 1 || !sound || on == tireHumOn) return;
  tireHumOn = on;
  if (on)
    sound->StartTireChangeHum();
  else
    sound->StopTireChangeHum();
}

void Garage::PlayJackSound(bool raising, int stroke) {
  SoundService* sound = GetContext().sound;
  if (Game() != 1 || !sound) return;
  // The wrench plays at kTimerClock divided by this divisor. Raising runs from 390 at stroke 0 to
  // 366 at stroke 6, so the rate rises; lowering runs from 362 to 386, so it falls.
  const int divisor = raising ? 390 - 4 * stroke : 362 + 4 * stroke;
  sound->PlaySound(kSfxWrench, kTimerClock / divisor, 0.8125f);
}

// Sets the jack frame and the lift from tireChangeTimer. Example: at 1.2 s, n = 2 and within =
// 0.18 s, inside the animated part. With three frames, the frame is 3 * 0.18 / 0.36 = 1.5,
// truncated to 1. While raising, carLift is 2, and it becomes 3 once within passes 0.36.
void Garage::PumpJack(bool raising) {
  const int n = static_cast<int>(tireChangeTimer / kStroke);
  const float within = tireChangeTimer - kStroke * static_cast<float>(n);
  // Past the seventh stroke the timer stays on the last one, so the lift never goes beyond
  // kStrokes.
  const int stroke = std::min(n, kStrokes - 1);
  const bool animated = within < kStrokeAnimated;
  // The sound plays once per stroke, at the start of its animated part. The phases reset
  // lastJackStroke to -1 before each pumping phase.
  if (stroke != lastJackStroke && animated) {
    if (Game() == 1)
      PlayJackSound(raising, stroke);
    else
      PlayTireSound(kSfxCarJack);
    lastJackStroke = stroke;
  }
  if (jackAnimation && jackFrameCount > 0) {
    // Between strokes the handle rests on its last frame while raising and on its first while
    // lowering.
    int frame = raising ? jackFrameCount - 1 : 0;
    if (animated)
      frame = std::min(static_cast<int>(static_cast<float>(jackFrameCount) * within / kStrokeAnimated),
                       jackFrameCount - 1);
    jackAnimation->SetFrame(frame);
  }
  // The car moves a pixel when each stroke's animated part ends.
  if (raising)
    carLift = animated ? stroke : stroke + 1;
  else
    carLift = animated ? kStrokes - stroke : kStrokes - 1 - stroke;
}

void Garage::NextTirePhase() {
  ++tireChangePhase;
  tireChangeTimer = 0;
}

// Runs one frame of the change: 1 the jack slides up; 2 it raises the car; 3 and 4 drop and roll
// off the rear then the front wheel; 5 and 6 roll in and lift them; 7 lowers; 8 slides the jack
// away and calls FinishTireChange. Each new phase restarts the timer, dropping time left over in
// that frame.
void Garage::UpdateTireChange(double dt) {
  if (tireChangePhase == 0) return;
  tireChangeTimer += static_cast<float>(dt);
  const float t = tireChangeTimer;
  const bool g2 = Game() == 1;
  const float rearRoll = RollTime(rearWheelRect);
  const float frontRoll = RollTime(frontWheelRect);
  // lift is read once here. Phases 3 to 6 leave carLift at kStrokes, so lift is 7 in them.
  const float lift = static_cast<float>(carLift);
  auto fy = [](const SDL_Rect& r) { return static_cast<float>(r.y); };
  auto fx = [](const SDL_Rect& r) { return static_cast<float>(r.x); };
  switch (tireChangePhase) {
    case 1:
      jackY = Lerp(jackBaseY, kJackTop, t / kJackTravel);
      if (jackAnimation) jackAnimation->SetFrame(0);
      if (t >= kJackTravel) {
        jackY = kJackTop;
        NextTirePhase();
        if (jackAnimation) jackAnimation->SetFrame(0);
        lastJackStroke = -1;
      }
      break;
    case 2:
      PumpJack(true);
      if (t >= kPumpTime) {
        // Snaps to full lift and hangs both wheels seven pixels up with the car.
        carLift = kStrokes;
        rearWheelX = fx(rearWheelRect);
        rearWheelY = fy(rearWheelRect) - kStrokes;
        frontWheelX = fx(frontWheelRect);
        frontWheelY = fy(frontWheelRect) - kStrokes;
        NextTirePhase();
        PlayTireSound(kSfxTireOff);
      }
      break;
    case 3:
    case 4: {
      const bool rear = tireChangePhase == 3;
      const SDL_Rect& r = rear ? rearWheelRect : frontWheelRect;
      const float roll = rear ? rearRoll : frontRoll;
      float& x = rear ? rearWheelX : frontWheelX;
      float& y = rear ? rearWheelY : frontWheelY;
      // The wheel first drops from its raised height to the floor, then rolls left until it is off
      // screen.
      if (t < kWheelDrop) {
        y = Lerp(fy(r) - lift, fy(r), t / kWheelDrop);
      } else {
        y = fy(r);
        x = Lerp(fx(r), kOffScreenX, (t - kWheelDrop) / roll);
        if (g2) SetTireChangeHum(true);
      }
      if (t < kWheelDrop + roll) break;
      if (g2) SetTireChangeHum(false);
      if (rear) {
        frontWheelX = fx(frontWheelRect);
        frontWheelY = fy(frontWheelRect) - lift;
        NextTirePhase();
        PlayTireSound(kSfxTireOff);
      } else {
        // The new wheel pictures are loaded once both old wheels are off; kinds outside 0..2 are
        // clamped.
        if (carBitmap) carBitmap->ReloadWheels(std::clamp(newTires.kind, 0, 2));
        // The rear wheel waits off screen for phase 5.
        rearWheelX = kOffScreenX;
        rearWheelY = fy(rearWheelRect);
        NextTirePhase();
        PlayTireSound(kSfxTireOn);
      }
      break;
    }
    case 5:
    case 6: {
      const bool rear = tireChangePhase == 5;
      const SDL_Rect& r = rear ? rearWheelRect : frontWheelRect;
      const float roll = rear ? rearRoll : frontRoll;
      float& x = rear ? rearWheelX : frontWheelX;
      float& y = rear ? rearWheelY : frontWheelY;
      // Mirror of removal: the wheel rolls in from the left, then is lifted up to the raised car.
      if (t < roll) {
        x = Lerp(kOffScreenX, fx(r), t / roll);
        y = fy(r);
        if (g2) SetTireChangeHum(true);
      } else {
        if (g2) SetTireChangeHum(false);
        if (carBitmap) carBitmap->SetWheelFrame(0);
        x = fx(r);
        y = Lerp(fy(r), fy(r) - lift, (t - roll) / kWheelDrop);
      }
      if (t < roll + kWheelDrop) break;
      if (rear) {
        if (g2) PlayMountSound(true);
        rearWheelX = fx(rearWheelRect);
        rearWheelY = fy(rearWheelRect) - lift;
        // The front wheel waits off screen for phase 6.
        frontWheelX = kOffScreenX;
        frontWheelY = fy(frontWheelRect);
        NextTirePhase();
        PlayTireSound(kSfxTireOn);
      } else {
        if (g2) PlayMountSound(false);
        if (carBitmap) carBitmap->ShowHubs(false);
        rearWheelX = fx(rearWheelRect);
        rearWheelY = fy(rearWheelRect) - lift;
        frontWheelX = fx(frontWheelRect);
        frontWheelY = fy(frontWheelRect) - lift;
        NextTirePhase();
        PlayTireSound(kSfxTireSeated);
        if (jackAnimation) jackAnimation->SetFrame(0);
        lastJackStroke = -1;
      }
      break;
    }
    case 7:
      PumpJack(false);
      // The wheels follow the car down stroke by stroke.
      rearWheelY = fy(rearWheelRect) - static_cast<float>(carLift);
      frontWheelY = fy(frontWheelRect) - static_cast<float>(carLift);
      if (t >= kPumpTime) {
        carLift = 0;
        jackY = kJackTop;
        NextTirePhase();
      }
      break;
    case 8:
      jackY = Lerp(kJackTop, jackBaseY, t / kJackTravel);
      rearWheelY = fy(rearWheelRect);
      frontWheelY = fy(frontWheelRect);
      if (t >= kJackTravel) FinishTireChange();
      break;
    // Any other phase stops the change without finishing it.
    default:
      tireChangePhase = 0;
      break;
  }
}

// When Game() is 1, plays two wrench sounds whose divisor gets a random 0..49 added, giving
// 150..199. The time is charged and the wheels are shown again whether or not the tires reached
// the car.
void Garage::FinishTireChange() {
  SoundService* sound = GetContext().sound;
  std::mt19937* random = GetContext().random;
  if (Game() == 1 && sound) {
    for (int i = 0; i < 2; ++i) {
      const int jitter = random ? static_cast<int>((*random)() % 50) : 0;
      sound->PlaySound(kSfxWrench, kTimerClock / (150 + jitter), 0.140625f);
    }
  }
  const std::shared_ptr<Car> car = CurrentCar();
  Career* career = GetCareer();
  // The tires go on only when the car that went up on the jack is still current.
  if (car && car == tireChangeCar.lock()) {
    car->SetTires(newTires);
  } else if (career) {
    // The car changed under the jack (a game loaded meanwhile): the swap in the spares is undone.
    std::vector<Part>& spares = career->GetSpareTires();
    const std::shared_ptr<Car> first = tireChangeCar.lock();
    if (first && !TakeChosenSpare(spares, first->GetTires()))
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Garage: the old tire set left the spares during the change");
    career->AddSpareTires(newTires);
  }
  tireChangeCar.reset();
  AddTicks(kTireChangeTicks);
  if (carBitmap) carBitmap->SetWheelsVisible(true);
  carLift = 0;
  tireChangePhase = 0;
}

// Draws the jack first, then the wheels that are on screen in this phase. When Game() is 1 the
// jack stands at a fixed x; otherwise it stands midway between the wheels.
void Garage::DrawTireChange() {
  if (tireChangePhase == 0 || !carBitmap) return;
  if (jackAnimation) {
    const int x = Game() == 1 ? SecondGameJackX() : (RearWheelRectNow().x + FrontWheelRectNow().x) / 2;
    jackAnimation->SetPosition(x, static_cast<int>(jackY));
    jackAnimation->SetVisible(true);
    jackAnimation->Draw();
  }
  const int rx = static_cast<int>(rearWheelX);
  const int ry = static_cast<int>(rearWheelY);
  const int fxp = static_cast<int>(frontWheelX);
  const int fyp = static_cast<int>(frontWheelY);
  switch (tireChangePhase) {
    case 1:
    case 2:
      // In phases 1 and 2 the wheel positions stay at rest and are drawn raised by carLift.
      carBitmap->AnimateWheels(rx, ry - carLift, false, false);
      carBitmap->AnimateWheels(fxp, fyp - carLift, false, false);
      break;
    case 3:
      // The rear wheel is flagged as moving once it leaves its rest x, while the front wheel still
      // hangs.
      carBitmap->AnimateWheels(rx, ry, rx != rearWheelRect.x, true);
      carBitmap->AnimateWheels(fxp, fyp, false, false);
      break;
    case 4:
      carBitmap->AnimateWheels(fxp, fyp, fxp != frontWheelRect.x, true);
      break;
    case 5:
      carBitmap->AnimateWheels(rx, ry, rx != rearWheelRect.x, false);
      break;
    case 6:
      carBitmap->AnimateWheels(rx, ry, false, false);
      carBitmap->AnimateWheels(fxp, fyp, fxp != frontWheelRect.x, false);
      break;
    default:
      carBitmap->AnimateWheels(rx, ry, false, false);
      carBitmap->AnimateWheels(fxp, fyp, false, false);
      break;
  }
}

// Falls back to the rectangle recorded at the start when there is no car view.
SDL_Rect Garage::RearWheelRectNow() const {
  return carBitmap ? carBitmap->GetWheelRect(0) : rearWheelRect;
}

SDL_Rect Garage::FrontWheelRectNow() const {
  return carBitmap ? carBitmap->GetWheelRect(1) : frontWheelRect;
}

// Draws the jack's mask cell at the x from SecondGameJackX and at y = 157, whatever the game.
void Garage::DrawTireChangeUnderCar() {
  if (tireChangePhase == 0) return;
  if (jackAnimation && jackMaskRect.w > 0) {
    const SDL_Rect at{SecondGameJackX(), 157, jackMaskRect.w, jackMaskRect.h};
    jackAnimation->DrawRegion(jackMaskRect, &at);
  }
}

void Garage::FillTireChangeFloor() {
  AssetManager* assets = GetContext().assets;
  if (tireChangePhase == 0 || GetContext().Art() != ART_DOS_FIRST || !assets || !gRenderer) return;
  // The first game's DOS garage shows the spare wheel standing there; it is gone while it is fitted.
  const Bitmap* wheel = assets->GetDosPaletteVariant(35, {}, false);
  if (!wheel) return;
  const SDL_Rect size = wheel->GetSurfaceRect();
  const SDL_Rect r{136, 186 - size.h, size.w, size.h};
  SDL_SetRenderDrawColor(gRenderer, 170, 170, 170, 255);
  SDL_RenderFillRect(gRenderer, &r);
}
