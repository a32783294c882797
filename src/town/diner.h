#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/car_scene.h"
#include "data/formats/car_data_records.h"
#include "town/challenge.h"
#include "town/diner_figures.h"

class Bitmap;
class Bubble;
class Car;
class CarBitmap;
class EngineBayView;
class IDrawable;
class ListDialog;
struct Opponent;

// Where the parked car's zones go: "pop_hood" at the model's hood point; with the DOS pictures also
// "challenge_opponent" over the body box down to the band, "call" ending above the body and
// "pop_hood" over the hood box right of the body. park is the car's top-left corner; the boxes are
// the car metadata's, relative to it.
struct DinerCarZones {
  SDL_Rect popHood{0, 0, 0, 0};
  // Only with the DOS pictures; the Amiga layout keeps these two where they are.
  bool movesCallAndChallenge = false;
  SDL_Rect challenge{0, 0, 0, 0};
  SDL_Rect call{0, 0, 0, 0};
};
DinerCarZones PlaceDinerCarZones(ArtSource art, std::pair<int, int> park, int hoodX, int hoodY,
                                 const ClickBox& body, const ClickBox& hood);

// The drive-in where opponents are met: one car at a time drives in, parks and leaves again unless
// the player pops its hood or challenges its driver; the phone calls a known opponent to come next;
// figures walk about in the background. A race lost to the police without the money for the fine
// puts bars over the scene and the next key press ends the run.
class Diner : public CarScene {
 public:
  // How many opponents' drawn cars are kept for their next visit.
  static constexpr size_t kCachedCarDrawings = 6;

  Diner();
  ~Diner() override;

  using CarScene::Init;
  // The background, the band drawn over the car, the nobody-to-call bubble, the bars, the figures
  // and the foreground mask of the running game and pictures.
  void Init(bool debug) override;
  // The frame clock starts again, so the time away is not a frame.
  void OnSceneEnter() override;
  void StartFadeOut() override;
  // The end of the fade-in starts the two seconds before the first opponent comes.
  void OnFadeDone() override;
  void OnSceneLeave() override;
  // The frame's work (car, zones, figures, hood view, challenge) and drawing.
  void Render() override;
  int HandleEvent(SDL_Event& e) override;
  // In the debug view: p stops and starts the scene, the arrows stop it and move the parked car's
  // drawing a pixel to line its sprites up, r puts the drawing back. True for those keys.
  bool HandleDebugKey(SDL_Keycode key);
  std::vector<SDL_Rect> GetNavRects() override;
  void UpdateDebugOverlay() override;
  std::vector<DebugPanel> GetDebugPanels() override;

  void UpdateCarAnimation(double dtSeconds) override;
  void OnCarAnimationComplete() override;
  void OnCarExitComplete() override;
  // A car stays while a challenge or the hood view is on screen.
  bool CanCarLeave() override;
  // Brings the next opponent, whatever car and driver are passed.
  void StartAnimateCar(const std::shared_ptr<Car>& car, const DriverProfile* driver, int mode) override;
  std::pair<int, int> GetCarParkPosition() override;
  // The background band over the car, the hood view, the bars.
  void RenderCarOverlay() override;

  // The parked car starts its engine and leaves once the engine-start sound is over.
  void StartOpponentExit();
  // The driver's name, four blanks, the car model's name.
  static std::string OpponentCaption(const Opponent& opponent);
  // "Looking for": the opponents met so far.
  void ShowCallListDialog();
  void CallList(int index);

  // The opponent's car is parked and settled.
  bool CanInteract() const;
  bool IsHoodViewOpen() const;
  // Debug view only: the scene stands still, and the parked car's drawing is moved by this much.
  bool IsDebugFrozen() const { return debugFreeze; }
  SDL_Point GetDebugNudge() const { return debugNudge; }
  void CloseHoodView();

  const std::shared_ptr<Opponent>& GetOpponent() const { return opponent; }
  Challenge& GetChallenge() { return challenge; }
  ListDialog* GetCallList() const { return callList.get(); }
  DinerFigures& GetFigures() { return figures; }
  bool IsWaitingFirstArrival() const { return waitingFirstArrival; }
  bool IsExitingCar() const { return exitingCar; }
  bool IsEngineStartWaiting() const { return engineStartWait >= 0; }
  Bubble* GetNobodyBubble() const { return nobodyBubble.get(); }
  IDrawable* GetJailBars() const { return jailBars; }
  size_t GetCachedCarDrawingCount() const { return carBitmaps.size(); }
  bool HasCarDrawing(const std::shared_ptr<Car>& car) const { return carBitmaps.count(car) != 0; }
  const SDL_Rect& GetStripSource() const { return stripSource; }
  HUD* GetHudForTest() const { return hud.get(); }

 private:
  struct CachedCar {
    std::unique_ptr<CarBitmap> drawing;
    uint64_t lastUse = 0;
  };
  using OwnedListDialog = std::unique_ptr<ListDialog, DialogDeleter>;

  int Game() const;
  ArtSource Art() const { return GetContext().Art(); }
  bool IsDosVersion() const;
  Career* GetCareer() const { return GetContext().career; }
  bool IsJailed() const;
  void Attach(const std::string& id, void (Diner::*action)());
  void OnGotoGarage();
  void OnCall();
  void OnPopHood();
  void OnChallengeOpponent();
  void OnCallListButton(int id);
  // The opponent's drawing for the car: the kept one, else a new one; the cache keeps at most
  // kCachedCarDrawings, dropping the longest unused ones but never the car in the scene.
  CarBitmap* DrawingFor(const std::shared_ptr<Car>& car, const Opponent& driver);
  // The zones onto the parked car: its hood point, and with the DOS pictures its metadata boxes.
  void PlaceCarZones();
  // The layout's "call" rect of the DOS pictures.
  SDL_Rect DosCallRect() const;
  IDrawable* BuildDosJailBars();
  void BuildStrip();
  void DrawStrip();

  std::unique_ptr<SDL_Surface, SurfaceDeleter> stripSurface;
  std::unique_ptr<SDL_Texture, TextureDeleter> stripTexture;
  SDL_Rect stripSource{0, 155, 320, 10};
  SDL_Rect stripTarget{0, 0, 320, 10};
  bool exitingCar = false;
  std::map<std::shared_ptr<Car>, CachedCar> carBitmaps;
  uint64_t carUseCount = 0;
  DinerFigures figures;
  std::shared_ptr<Opponent> opponent;
  bool waitingFirstArrival = true;
  uint64_t arrivalStamp = 0;
  double lastFrameSeconds = 0;
  double frameSeconds = 0;
  // Owned by the asset manager or by ownedJailBars.
  IDrawable* jailBars = nullptr;
  std::unique_ptr<Bitmap> ownedJailBars;
  bool engineSoundStarted = false;
  double idleSeconds = 0;
  bool debugFreeze = false;
  SDL_Point debugNudge{0, 0};
  double engineStartWait = -1;
  bool kingDrivesOff = false;
  OwnedListDialog callList;
  Challenge challenge;
  std::unique_ptr<EngineBayView> hoodView;
  float hoodSeconds = 0;
  bool hoodPopped = false;
  std::unique_ptr<Bubble> nobodyBubble;
  bool lastExitingCar = false;
  bool lastMoving = false;
  double exitLogSeconds = 0;
};
