#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "core/scene.h"

class Car;
class CarBitmap;
class SoundService;
struct DriverProfile;

// A scene in which one car drives in from the left, stands, and drives off (to the right, or backing
// out to the left) with its engine sound: the garage, the diner, the gas station and the ending. The
// car moves in whole steps, 35 a second with the Amiga pictures and 70 with the DOS ones, faster or
// slower by how far along its path it is; frame-time rests carry over. The derived scene draws the
// car and decides what arriving and leaving mean.
class CarScene : public Scene {
 public:
  // How the current car behaves.
  enum Mode {
    // Drives in, stands parkWaitSeconds, leaves by itself; the next one comes nextCarDelaySeconds later.
    MODE_VISITOR = 0,
    // Drives in and stands until StartCarExit.
    MODE_STAYS = 1,
    // The engine starts, then the standing car backs out to the left.
    MODE_DRIVES_OUT = 2,
  };

  CarScene(Asset background, int hudStyle);
  ~CarScene() override;

  using Scene::Init;
  // Scene::Init; the engine sound goes to the context's sound system unless SetAudioManager chose one.
  void Init(bool debug) override;
  void OnFadeDone() override;
  // Drops the car and its drawable, stops the engine and makes the greeting due again.
  void OnSceneLeave() override;
  void RenderOverlay() override;
  int HandleEvent(SDL_Event& e) override;
  // The base rows, only while debug drawing is on.
  void UpdateDebugOverlay() override;

  // One animation step of dtSeconds of game time; the derived scenes call it once a frame.
  virtual void UpdateCarAnimation(double dtSeconds);
  virtual void OnCarAnimationComplete() {}
  virtual void OnCarExitComplete() {}
  virtual bool CanCarLeave() { return true; }
  virtual void RenderCarOverlay() {}
  // Starts a car (driver may be null) in the mode; see Mode. The sound state is reset in every case.
  virtual void StartAnimateCar(const std::shared_ptr<Car>& car, const DriverProfile* driver, int mode);
  // Where the car stands: only x is used here.
  virtual std::pair<int, int> GetCarParkPosition() { return {0, 0}; }

  // Makes the standing car drive off to the right; nothing while leaving or without a drawable.
  void StartCarExit();
  // The engine tone of the moment, sent only when its period changed.
  void SetEngineRevs(bool arriving, bool farAlong);
  // The sound system the engine sound goes to (not owned); null: silent.
  void SetAudioManager(SoundService* sound) {
    audio = sound;
    audioChosen_ = true;
  }
  // The scene is shown and no car is on its path (a car leaving to the right does not count).
  bool IsInteractive() const;
  // Pixels moved in dtSeconds at speed pixels a second, in whole steps of the step rate.
  double StepDistance(double dtSeconds, double speed);

  bool IsMoving() const { return moving; }
  bool IsLeaving() const { return leaving; }
  int GetCarX() const { return carX; }
  int GetCarY() const { return carY; }
  int GetMode() const { return mode; }
  CarBitmap* GetCarBitmap() const { return carBitmap; }
  double GetStepAccumulator() const { return stepAccumulator; }

 protected:
  double waitTimer = 0;
  double engineStartElapsed = 0;
  bool leaving = false;
  bool engineStartPending = false;
  double parkWaitSeconds = 3.0;
  double nextCarDelaySeconds = 2.0;
  double engineStartSeconds;
  double carPosX = 0;
  double stepAccumulator = 0;
  // Not owned.
  SoundService* audio = nullptr;
  int mode = MODE_STAYS;
  bool greetingPending = true;
  uint64_t greetingStartMs = 0;
  double sceneStartMs = 0;
  double lastFrameSeconds = 0;
  double nowSeconds = 0;
  int idlePeriod = 600;
  int16_t lastPeriod = -1;
  bool readyForNextCar = true;
  // The car's drawable: ownedCarBitmap when this scene made it, else the derived scene's.
  CarBitmap* carBitmap = nullptr;
  bool moving = false;
  int carX = 0;
  int carY = 0;

 private:
  // Forgets the drawable; releases it only when this scene made it.
  void DropCar();
  double ParkX();
  void StopEngine();
  // Pixels a second at progress p (0..1) of the path: driving in, backing out or leaving.
  static double DriveInSpeed(double p);
  static double BackOutSpeed(double p);
  static double LeavingSpeed(double p);
  // The part of the path from off screen to the park position that `covered` pixels make, 0..1.
  double Progress(double covered);
  // Wheels, position and the engine's motion follow carX.
  void MoveDrawable();

  std::unique_ptr<CarBitmap> ownedCarBitmap_;
  bool audioChosen_ = false;
};

// samples / rate, formed in single precision.
float SamplesToSeconds(unsigned samples, unsigned rate);
