#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/car_scene.h"
#include "gfx/bitmap.h"

class AnimatedBitmap;
class AudioManager;
class Bubble;
class CarBitmap;

// The forecourt: the current car drives in and parks by the pumps; the player buys fuel (a pump, the
// gas cap, or the attendant after a wait), wipes the windows with the rag in the first game, and the
// car drives out to the garage. The first game has one pump priced per step; the second has high
// octane and regular, a fixed amount of fuel per dollar each. Each game and picture set has its own
// pictures, masks and hot spots.
class GasStation : public CarScene {
 public:
  GasStation();
  ~GasStation() override;

  using Scene::Init;
  void Init(bool debug) override;
  void StartFadeOut() override;
  void OnFadeDone() override;
  void OnSceneLeave() override;
  void Render() override;
  int HandleEvent(SDL_Event& e) override;
  void UpdateDebugOverlay() override;
  void UpdateCarAnimation(double dtSeconds) override;
  void OnCarExitComplete() override;
  void RenderCarOverlay() override;
  void StartAnimateCar(const std::shared_ptr<Car>& car, const DriverProfile* driver, int mode) override;
  std::pair<int, int> GetCarParkPosition() override;

  // Fill states.
  enum { FILL_IDLE = 0, FILL_PUMP_CHOSEN = 1, FILL_FILLING = 2 };

  // What tests look at.
  int GetFillState() const { return fillState_; }
  int GetSelectedPump() const { return selectedPump_; }
  int GetFuelPerDollar() const { return fuelPerDollar_; }
  int GetStepPrice() const { return stepPrice_; }
  bool IsPaid() const { return paid_ != 0; }
  bool IsArrivalPending() const { return arrivalPending_; }
  double GetLeaveTimer() const { return leaveTimer_; }
  bool HasForegroundMask() const { return fgMask_.GetSurface() != nullptr; }
  bool HasHoseMask() const { return fgMaskHose_.GetSurface() != nullptr; }
  bool IsHoseShown() const { return hoseShown_; }
  Bubble* GetGreetingBubble() const { return greeting_.get(); }
  Bubble* GetMessageBubble() const { return message_.get(); }
  std::string GetMessageText() const { return messageText_; }
  bool IsTwinkling() const { return twinkleTime_ >= 0; }

 private:
  int Game() const;
  bool SecondGame() const { return Game() == 1; }
  bool DosVersion() const;
  AudioManager* Audio() const;
  // One zone action, run only while the scene takes clicks.
  void Bind(const char* id, void (GasStation::*action)());
  void InitSecondGame();
  void InitFirstGameDos();
  void InitFirstGameAmiga();
  void RebuildHm2Overlays();
  void SetPumpLit(int pump, bool inUse);
  CarBitmap* MakeCarDrawing();
  void PlaceDosZones();
  void ShowMessage(const std::string& text);
  void StartWindowTwinkle(const char* zoneId);
  void DrawTwinkle(double dt);
  void SetCursorFirstGame(int type);
  void DrawDisplayBits(int x, int y);
  void DrawBubbles();

  // Zone actions and the fill.
  void OpenPump();
  void ChoosePump(int pump, int fuelPerDollar);
  void ChooseHighOctane();
  void ChooseRegular();
  bool CancelPump();
  void ClickDeadStrip();
  void ClickSign();
  void BackToGarage();
  void ClickGasCap();
  void ClickRag();
  void ClickRearWindow();
  void ClickFrontWindow();
  void WipeWindow(const char* zoneId);
  void ClickAttendant();
  void StopFilling();
  bool IsTankFull(const Car& car) const;
  void SetPumpSound(bool on);
  void ResetFillCounters();
  void UpdateFill(double dt);
  void StartEngineForDeparture();
  std::shared_ptr<Car> CurrentCar() const;

  Bitmap fgMask_;
  Bitmap fgMaskHose_;
  Bitmap roadStrip_;
  SDL_Rect roadSrc_{0, 175, 320, 15};
  SDL_Rect roadDst_{0, 0, 320, 15};
  std::array<std::unique_ptr<SDL_Surface, SurfaceDeleter>, 2> pumpInUse_;
  std::array<std::unique_ptr<SDL_Surface, SurfaceDeleter>, 2> pumpIdle_;
  std::array<uint8_t, 2> pumpLit_{1, 1};
  std::array<SDL_Rect, 2> pumpRects_{};
  int selectedPump_ = -1;
  Bitmap* maskPicture_ = nullptr;
  int fillState_ = FILL_IDLE;
  std::unique_ptr<CarBitmap> ownedCar_;
  std::unique_ptr<AnimatedBitmap> attendant_;
  Bitmap capFlap_;
  Bitmap* hose_ = nullptr;
  bool hoseShown_ = false;
  Bitmap* pumpNoNozzle_ = nullptr;
  Bitmap* dosPumpIdle_ = nullptr;
  Bitmap* dosPumpInUse_ = nullptr;
  Bitmap* dosAttendantDone_ = nullptr;
  std::unique_ptr<Bubble> greeting_;
  std::unique_ptr<Bubble> message_;
  std::string messageText_;

  int fuelPerDollar_ = 40;
  double attendantWait_ = 0;
  double fillStepTime_ = 0;
  double leaveTimer_ = -1;
  int stepPrice_ = 1;
  uint8_t paid_ = 0;
  uint8_t greetingDue_ = 0;
  int stepCounter_ = 0;
  uint8_t displayA_ = 0;
  uint8_t displayB_ = 0;
  uint8_t pumpSoundOn_ = 0;
  uint8_t ragHeld_ = 0;
  double twinkleTime_ = -1;
  int twinkleX_ = 0;
  int twinkleY_ = 0;

  bool arrivalPending_ = true;
  uint64_t arrivalStartMs_ = 0;
  bool arrivalStamped_ = false;
  double previousFrameSeconds_ = 0;
  double frameDt_ = 0;
  // The second game's DOS forecourt draws its attendant and bubbles over the foreground mask, from the
  // overlay pass; set by Render on the frames that show them.
  bool frontFiguresDue_ = false;
};
