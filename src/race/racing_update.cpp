/*
 * Runs one frame of a race: reads keyboard and gamepad state (or an injected input provider), maps
 * it to control flags, and advances the race simulation by at most one fixed tick whose length
 * follows the race speed option. Before each tick it saves both car states for interpolated
 * drawing. After the tick it fires screech, siren and police events and counts down the sound
 * cooldowns. After stepping, it checks for the race end and stops the engine loop. The view is
 * then drawn into the locked view surface, followed by the flyby overlay or the HUD. While
 * cruising, generated controls replace the player's input and the car is made invulnerable.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/sound_service.h"
#include "career/career.h"
#include "core/gamepad.h"
#include "data/asset_manager.h"
#include "race/racing.h"

namespace {

constexpr int kAmigaClock = 3579545;
constexpr int kSirenSamples = 9766;
constexpr int kSirenRate = 11025;
constexpr int kScreechSamples = 4096;
// Controller buttons and axes of the race.
constexpr int kPadA = 0;
constexpr int kPadRightShoulder = 10;
constexpr int kPadLeft = 13;
constexpr int kPadRight = 14;
constexpr int kAxisLeftX = 0;
constexpr int kAxisLeftTrigger = 4;
constexpr int kAxisRightTrigger = 5;

RaceInput ReadDevices() {
  RaceInput in;
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  // Guards against a null state array and against scancodes beyond the length SDL reported.
  const auto down = [&](SDL_Scancode code) { return keys && code < count && keys[code] != 0; };
  in.up = down(SDL_SCANCODE_UP);
  in.down = down(SDL_SCANCODE_DOWN);
  in.left = down(SDL_SCANCODE_LEFT);
  in.right = down(SDL_SCANCODE_RIGHT);
  in.space = down(SDL_SCANCODE_SPACE);
  in.rightTrigger = Gamepad::IsAxisPushed(kAxisRightTrigger);
  in.leftTrigger = Gamepad::IsAxisPushed(kAxisLeftTrigger);
  in.stickX = Gamepad::GetAxis(kAxisLeftX);
  in.padLeft = Gamepad::IsButtonDown(kPadLeft);
  in.padRight = Gamepad::IsButtonDown(kPadRight);
  in.padShiftPressed = Gamepad::WasButtonPressed(kPadA) || Gamepad::WasButtonPressed(kPadRightShoulder);
  return in;
}

}  // namespace

RaceControls MapRaceInput(const RaceInput& in, bool& spaceHeld, bool analog) {
  RaceControls c;
  // Up or the right trigger sets 0x01. Down or the left trigger sets 0x02 only while 0x01 is
  // clear, so pressing both gives 0x01 alone. Left and right (0x04, 0x08) may both be set.
  if (in.up || in.rightTrigger) c.flags |= 0x01;
  if (!(c.flags & 0x01) && (in.down || in.leftTrigger)) c.flags |= 0x02;
  if (in.left || in.stickX < 0 || in.padLeft) c.flags |= 0x04;
  if (in.right || in.stickX > 0 || in.padRight) c.flags |= 0x08;
  // Space shifts only on the call where it goes down, not while it is held. spaceHeld carries the
  // last state between calls, so the caller must pass the same variable every frame.
  c.shift = (in.space && !spaceHeld) || in.padShiftPressed;
  spaceHeld = in.space;
  // The stick's magnitude is used only when no digital left or right is pressed; the direction
  // still comes from 0x04 and 0x08.
  if (analog && !in.left && !in.right && !in.padLeft && !in.padRight) c.steer = std::fabs(in.stickX);
  return c;
}

RaceControls CruiseControls(int gear, int gearCount, int rpm, bool automatic, bool driveEngaged, int side) {
  RaceControls c;
  const bool topGear = gear >= gearCount;
  // Below top gear the 0x01 flag is always set; in top gear it is set only up to 4499 rpm.
  if (!topGear || rpm <= 4499) c.flags |= 0x01;
  // An automatic gearbox shifts until drive is engaged. A manual one shifts above 4500 rpm when
  // not in top gear, so exactly 4500 does not shift.
  c.shift = automatic ? !driveEngaged : (!topGear && rpm > 4500);
  if (side < 0) c.flags |= 0x04;
  if (side > 0) c.flags |= 0x08;
  return c;
}

int SoundDurationTicks(int samples, int rate, int raceSpeed) {
  if (rate <= 0) return 0;
  // Rounds samples * raceSpeed / rate up: 9766 samples at 11025 Hz with raceSpeed 2 gives (11025 +
  // 19532 - 1) / 11025 = 2 ticks.
  return (rate + samples * raceSpeed - 1) / rate;
}

void Racing::SwitchTrack(bool drag) {
  SetDragRace(drag);
  SetupRace();
}

void Racing::Update(float dt) {
  if (!raceSetUp) SetupRace();
  // Rebuilds the race when the aqueduct choice differs from the one last built.
  if (aqueductRace != builtAqueduct) SetupRace();

  if (!engineLoopPlaying && audio) {
    const Car* car = context_.career ? context_.career->GetCurrentCar() : nullptr;
    audio->SetMufflerRemoved(car && car->IsMufflerRemoved());
    audio->StartLoop(0, 0.8f);
    engineLoopPlaying = true;
  }
  race.SetInvulnerable(invulnerable || cruising);

  if (flybyActive) {
    UpdateFlybyKeyRepeat(dt);
  } else {
    const float tick = hmrace::TickSeconds(race.options.raceSpeed);
    tickAccumulator += std::max(0.0f, dt);
    // Only one tick runs per call, so capping the backlog at two ticks keeps a long pause from
    // leaving the simulation far behind the clock.
    tickAccumulator = std::min(tickAccumulator, 2 * tick);

    const bool analog = context_.assets && context_.assets->analog_steering;
    const RaceInput input = inputProvider_ ? inputProvider_() : ReadDevices();
    RaceControls controls = MapRaceInput(input, shiftHeld, analog);
    // The shift press is latched until a tick actually runs, so a press on a frame without a tick
    // is not lost.
    if (controls.shift) shiftPending = true;
    if (cruising) {
      const hmrace::CarState& me = race.PlayerCar();
      const hmrace::CarPerformance& perf = race.PlayerPerformance();
      controls = CruiseControls(me.gear, perf.gearCount, me.rpm, perf.automatic, me.driveEngaged,
                                GetDestinationSide());
      // While cruising, the generated shift replaces any latched press from the player.
      shiftPending = controls.shift;
    }

    if (tickAccumulator >= tick) {
      uint16_t flags = controls.flags;
      if (shiftPending) flags |= 0x10;
      shiftPending = false;
      // The states before the tick are kept so that drawing can blend between them and the new
      // ones.
      prevPlayer = race.PlayerCar();
      prevOpponent = race.OpponentCar();
      havePrevStates = true;
      race.Tick(flags, controls.steer);
      ++tickCount;
      if (race.IsRaceOverForPlayer() && race.GetCrashSlide() != 0 && crashSlideTicks <= 7) ++crashSlideTicks;
      speedSum += race.PlayerCar().speed;
      // rand() is the C library's generator, shared with the rest of the program, as the game's was.
      if (race.TakeScreech() && audio) audio->PlaySound(7, kAmigaClock / (310 + std::rand() % 40), 1.0f);
      if (race.TakeCopAppeared()) ShowPoliceCar();
      if (sirenCooldown > 0) --sirenCooldown;
      if (race.IsSirenOn() && audio) {
        // The siren restarts only after its playback length in ticks has elapsed. Turning the
        // siren off clears the cooldown, so the next siren starts at once.
        if (sirenCooldown == 0) {
          audio->PlaySound(6, 0, 1.0f);
          sirenCooldown = SoundDurationTicks(kSirenSamples, kSirenRate, race.options.raceSpeed);
        }
      } else {
        sirenCooldown = 0;
      }
      if (screechCooldown > 0) --screechCooldown;
      if (race.IsPlayerSkidding() && audio) {
        if (screechCooldown == 0) {
          // The screech's cooldown is computed from the same randomly chosen rate it is played at,
          // so a lower rate holds it longer.
          const int rate = kAmigaClock / (220 + std::rand() % 30);
          audio->PlaySound(3, rate, 0.75f);
          screechCooldown = SoundDurationTicks(kScreechSamples, rate, race.options.raceSpeed);
        }
      } else {
        screechCooldown = 0;
      }
      if (race.GetPhase() != 0 && race.PlayerCar().speed > 0)
        startLightFade = std::max(startLightFade - 4, 0);
      // Subtracting, rather than zeroing, keeps the leftover fraction for the next frame.
      tickAccumulator -= tick;
    }
    CheckRaceEnd();
    if (raceResult != 0 && engineLoopPlaying && audio) {
      audio->StopLoop(0);
      engineLoopPlaying = false;
    }
  }

  if (audio) {
    const hmrace::CarState& me = race.PlayerCar();
    audio->SetEngineRpm(me.rpm);
    audio->SetOffRoad(engineLoopPlaying && me.onShoulder && me.speed > 15);
  }
  // Nothing more is drawn when the surface is missing or cannot be locked.
  if (!DrawRaceView()) return;
  if (flybyActive) {
    DrawFlybyOverlay(viewFarRow);
  } else {
    DrawHudText();
  }
}

bool Racing::DrawRaceView() {
  SDL_Surface* surface = viewSurface.get();
  if (!surface) {
    // SDL does not check the pointer it is asked to lock.
    if (!loggedNoSurface_)
      SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Racing: no view surface, frame not drawn");
    // The flag limits the error to one log message however many frames go undrawn.
    loggedNoSurface_ = true;
    return false;
  }
  if (SDL_LockSurface(surface) != 0) return false;
  InterpolateCarStates();
  framePaletteFetched_ = false;
  ClearView();
  viewFarRow = ProjectRoadRows();
  if (aqueductRace) {
    DrawAqueductView();
  } else {
    // The backdrop goes first, so the road and scenery cover it.
    if (Art() == ART_DOS_FIRST) DrawBackdrop();
    DrawRoadSurface(viewFarRow, -1);
    if (!IsHm2RoadRace() && Art() != ART_DOS_FIRST) DrawSkyline(rows[viewFarRow].y);
    DrawTownBlocks(viewFarRow);
    DrawRoadsideObjects(viewFarRow);
  }
  if (race.GetRaceKind() != hmrace::RaceKind::Grudge) DrawOpponentCar(viewFarRow);
  DrawStartLight();
  clipRow = INT_MAX;
  DrawMirrorView();
  CopyMirrorToGlass();
  SDL_UnlockSurface(surface);
  return true;
}

void Racing::FreeViewSurface() {
  viewSurface.reset();
  canvas_ = hmrace::RaceCanvas();
}
