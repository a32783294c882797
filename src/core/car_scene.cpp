/*
 * Moves one car along a horizontal path and keeps its engine sound in step with it.
 * StartAnimateCar resets the sound state and, by mode, either makes a drawable at the entry or
 * park x or sets the already standing car backing out. UpdateCarAnimation, called once a frame,
 * then waits out the engine-start sample, advances the car by StepDistance at a speed chosen from
 * its progress, moves the drawable and sets the engine tone, and calls the derived hooks when the
 * car arrives or is gone. In visitor mode the same method also times the stand and the gap before
 * it fetches the career's current car again.
 */
#include "core/car_scene.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "audio/audio_manager.h"
#include "audio/sound_service.h"
#include "car/car_bitmap.h"
#include "career/car.h"
#include "career/career.h"
#include "data/formats/car_sprites.h"

namespace {

// The engine-start sample: 7827 samples at 11025 Hz.
constexpr unsigned kEngineStartSamples = 7827;
constexpr unsigned kEngineStartRate = 11025;
constexpr float kEngineStartVolume = 0.6f;
constexpr float kEngineLoopVolume = 0.8f;
// A car enters from just off the left edge and has gone once its left edge passes this x.
constexpr int kEntryX = -320;
constexpr int kGoneRightX = 369;
constexpr int kGoneLeftX = -319;

}  // namespace

// Example: 7827 / 11025 gives about 0.71 seconds.
float SamplesToSeconds(unsigned samples, unsigned rate) {
  return static_cast<float>(samples) / static_cast<float>(rate);
}

CarScene::CarScene(Asset background, int hudStyle)
    : Scene(background, hudStyle),
      engineStartSeconds(SamplesToSeconds(kEngineStartSamples, kEngineStartRate)) {}

CarScene::~CarScene() = default;

void CarScene::Init(bool debug) {
  Scene::Init(debug);
  // audioChosen_ keeps a choice made by SetAudioManager, null included, from being overwritten
  // here.
  if (!audioChosen_) audio = GetContext().sound;
}

void CarScene::OnFadeDone() {
  Scene::OnFadeDone();
}

int CarScene::HandleEvent(SDL_Event& e) {
  return Scene::HandleEvent(e);
}

void CarScene::RenderOverlay() {
  RenderCarOverlay();
}

void CarScene::UpdateDebugOverlay() {
  if (debugDraw) Scene::UpdateDebugOverlay();
}

void CarScene::StopEngine() {
  if (audio) audio->StopLoop(0);
}

void CarScene::DropCar() {
  carBitmap = nullptr;
  ownedCarBitmap_.reset();
}

// Everything is reset so the next visit begins with a new car.
void CarScene::OnSceneLeave() {
  waitTimer = 0;
  leaving = false;
  readyForNextCar = true;
  moving = false;
  DropCar();
  greetingPending = true;
  StopEngine();
  Scene::OnSceneLeave();
}

double CarScene::ParkX() {
  return GetCarParkPosition().first;
}

double CarScene::StepDistance(double dtSeconds, double speed) {
  // Any art other than the Amiga pictures steps at 70 a second.
  const double rate = GetContext().Art() != ART_AMIGA ? 70.0 : 35.0;
  const double stepTime = 1.0 / rate;
  // Example: 280 pixels a second at 70 steps gives 4 pixels a step, and at 35 steps it gives 8.
  const double pixelsPerStep = std::round(speed * stepTime);
  double distance = 0;
  // The leftover time carries over; at 60 frames a second and 70 steps, a frame of 0.0167 s makes
  // one step of 0.0143 s and keeps 0.0024 s.
  stepAccumulator += dtSeconds;
  while (stepAccumulator >= stepTime) {
    stepAccumulator -= stepTime;
    distance += pixelsPerStep;
  }
  return distance;
}

double CarScene::Progress(double covered) {
  // The path runs from the entry at -320 to the park x; with park x 100 the span is 420, and 105
  // pixels covered make 0.25.
  const double span = ParkX() + 320.0;
  if (span <= 0) return 0;
  return std::clamp(covered / span, 0.0, 1.0);
}

// The arriving car slows down as it nears its place; a departing one speeds up.
double CarScene::DriveInSpeed(double p) {
  return p < 0.25 ? 280 : p < 0.8 ? 140 : 70;
}

double CarScene::BackOutSpeed(double p) {
  return p < 0.2 ? 70 : p < 0.75 ? 140 : 280;
}

double CarScene::LeavingSpeed(double p) {
  return BackOutSpeed(p);
}

void CarScene::SetEngineRevs(bool arriving, bool farAlong) {
  int16_t period;
  int volume;
  if (arriving) {
    period = static_cast<int16_t>(farAlong ? 800 : idlePeriod + 6);
    volume = farAlong ? 18 : 19;
  } else {
    period = static_cast<int16_t>(farAlong ? 595 : idlePeriod - 3);
    volume = farAlong ? 26 : 24;
  }
  // StartAnimateCar sets lastPeriod to -1, so the first tone after it is always sent.
  if (!audio || period == lastPeriod) return;
  audio->SetEnginePeriod(period, volume);
  lastPeriod = period;
}

bool CarScene::IsInteractive() const {
  return fadeState == FADE_SHOWN && !moving;
}

void CarScene::StartCarExit() {
  if (leaving || !carBitmap) return;
  leaving = true;
  waitTimer = 0;
  // Leaving restarts from the whole-pixel x, with no leftover step time.
  carPosX = carX;
  stepAccumulator = 0;
}

void CarScene::StartAnimateCar(const std::shared_ptr<Car>& car, const DriverProfile* driver, int newMode) {
  mode = newMode;
  if (audio) {
    audio->StopLoop(0);
    audio->SetMufflerRemoved(car && car->IsMufflerRemoved());
    lastPeriod = -1;
    std::mt19937* random = GetContext().random;
    // The idle period is 600 to 609, and 600 without a random generator.
    idlePeriod = 600 + (random ? std::uniform_int_distribution<int>(0, 9)(*random) : 0);
    engineStartPending = false;
    engineStartElapsed = 0;
    if (mode == MODE_DRIVES_OUT) {
      audio->PlaySound(SFX_ENGINE_START, 0, kEngineStartVolume);
      // The loop is started only once UpdateCarAnimation has counted engineStartSeconds.
      engineStartPending = true;
      engineStartElapsed = 0;
      SetEngineRevs(false, false);
    } else {
      SetEngineRevs(true, false);
      audio->StartLoop(0, kEngineLoopVolume);
    }
  }
  // A car already standing backs out from where it is; no new drawable is made and readyForNextCar
  // is not checked.
  if (mode == MODE_DRIVES_OUT && carBitmap) {
    carPosX = carX;
    stepAccumulator = 0;
    moving = true;
    return;
  }
  // With no car, or while the previous one has not yet gone, nothing more happens, though the
  // sound was reset above.
  if (!car || !readyForNextCar) return;
  if (!carBitmap) {
    ownedCarBitmap_ = std::make_unique<CarBitmap>(GetContext(), car, driver, car->GetColor());
    carBitmap = ownedCarBitmap_.get();
  }
  // A car driving out without a drawable yet begins at the park x.
  carX = mode == MODE_DRIVES_OUT ? static_cast<int>(ParkX()) : kEntryX;
  carPosX = carX;
  stepAccumulator = 0;
  const AssetManager* assets = GetContext().assets;
  carY = GetCarPositionY(GetContext().SceneIdNow(), car->GetModelRef().bodyHeight,
                         assets ? assets->GetGame() : 0);
  carBitmap->SetPosition(carX, carY);
  moving = true;
  waitTimer = 0;
  // Stays false until a visitor has left or the scene is left.
  readyForNextCar = false;
}

void CarScene::MoveDrawable() {
  if (carBitmap) {
    carBitmap->SetWheelFrame(carX);
    carBitmap->SetPosition(carX, carY);
  }
  // The motion is the car's offset from the park x, negative to the left of it.
  if (audio) audio->SetEngineMotion(carX - static_cast<int>(ParkX()));
}

void CarScene::UpdateCarAnimation(double dt) {
  if (engineStartPending) {
    engineStartElapsed += dt;
    // Until the start sample is over, the car does not move and the rest of the update is skipped.
    if (engineStartElapsed < engineStartSeconds) return;
    engineStartPending = false;
    if (audio) audio->StartLoop(0, kEngineLoopVolume);
  }
  const double parkX = ParkX();
  if (leaving) {
    // Progress counts from the park x; at 0.2 or more the engine takes the faster leaving tone.
    const double progress = Progress(carPosX - parkX);
    carPosX += StepDistance(dt, LeavingSpeed(progress));
    carX = static_cast<int>(carPosX);
    SetEngineRevs(false, progress >= 0.2);
    MoveDrawable();
    if (carX > kGoneRightX) {
      leaving = false;
      DropCar();
      StopEngine();
      OnCarExitComplete();
      // Only a visitor makes room for the next car; in other modes the scene stays not ready until
      // it is left.
      if (mode == MODE_VISITOR) {
        waitTimer = 0;
        readyForNextCar = true;
      }
    }
  } else if (moving) {
    bool done = false;
    if (mode == MODE_DRIVES_OUT) {
      // Backing out measures progress by how far the car is left of the park x.
      carPosX -= StepDistance(dt, BackOutSpeed(Progress(parkX - carPosX)));
      carX = static_cast<int>(carPosX);
      done = carX < kGoneLeftX;
    } else {
      // Covered distance is counted from the entry at -320.
      const double progress = Progress(carPosX + 320.0);
      carPosX += StepDistance(dt, DriveInSpeed(progress));
      carX = static_cast<int>(carPosX);
      SetEngineRevs(true, progress >= 0.8);
      // The car is clamped to the park x; example: park 100, position 97 plus a 4-pixel step gives
      // 101, then 100.
      if (carX >= parkX) {
        carX = static_cast<int>(parkX);
        done = true;
      }
    }
    MoveDrawable();
    if (done) {
      moving = false;
      StopEngine();
      OnCarAnimationComplete();
      if (mode == MODE_VISITOR) waitTimer = 0;
    }
  }
  // The rest only times a visitor standing or the gap before the next one.
  if (mode != MODE_VISITOR || moving || leaving) return;
  if (carBitmap) {
    // While the car may not leave, the timer stays at 0, so the full parkWaitSeconds runs after it
    // may.
    if (!CanCarLeave()) {
      waitTimer = 0;
      return;
    }
    waitTimer += dt;
    if (waitTimer >= parkWaitSeconds) {
      leaving = true;
      waitTimer = 0;
    }
    return;
  }
  waitTimer += dt;
  if (waitTimer < nextCarDelaySeconds) return;
  waitTimer = 0;
  Career* career = GetContext().career;
  // Without a career the car is null, StartAnimateCar does nothing with it, and the gap is timed
  // again.
  const std::shared_ptr<Car> next = career ? career->GetCurrentCarRef() : std::shared_ptr<Car>();
  StartAnimateCar(next, nullptr, MODE_VISITOR);
}
