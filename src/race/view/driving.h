#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/scene.h"
#include "data/formats/game_text.h"
#include "race/sim/race_end.h"
#include "ui/dialog.h"

class Bitmap;
class Bubble;
class Car;
class GrudgeNight;
class Label;
class Racing;
class TrackReader;

// What the driving scene asks of the game beyond its context; a test hands it its own.
struct DrivingServices {
  // The pending cruise destination (scene 0, 1 or 2), taken and cleared; false when none.
  std::function<bool(int*)> takePendingDestination;
  // A scene switch without the cruise detour and without its fuel.
  std::function<void(int)> forceScene;
  // This frame's time in ms (0 while paused).
  std::function<uint64_t()> frameDelta;
  std::function<GrudgeNight*()> grudgeNight;
};

// The scene in which the player sits in the car: the road ahead through the windscreen (the race
// object's 320x120 view), the cockpit around it with gauges, mirror, hands, shifter and dice, cruising
// through town to a destination, and a race from its start to its settlement and result screens. The
// game enters it as scene 3 for a cruise and 4 for a race.
class Driving : public Scene {
 public:
  Driving();
  ~Driving() override;

  // Builds the race object (not set up until the first frame: the game is still making its scenes)
  // and the cockpit of the art source and game.
  void Init(bool debugMode) override;
  using Scene::Init;
  void OnFadeDone() override;
  void OnSceneEnter() override;
  void OnSceneLeave() override;
  // Only while the wreck dialog is up.
  bool ShowsCursor() override { return wreckDialog != nullptr; }
  void Render() override;
  int HandleEvent(SDL_Event& e) override;
  void UpdateDebugOverlay() override;
  std::vector<DebugPanel> GetDebugPanels() override;

  // Starts a cruise towards scene 0 (garage), 1 (diner) or 2 (gas station) from a segment.
  void StartCruise(int startSegment, int destination);
  // Debug panel only: a faked race result ending with a speeding ticket.
  void DebugShowTicket();
  // The destination of the cruise under way; -1 when none.
  int GetCruiseDestination() const { return cruising ? cruiseDestination : -1; }

  // --- Seams for tests and tools ---

  // Replaces the game's services (before Init for the ones Init uses).
  void SetServices(DrivingServices services) { services_ = std::move(services); }
  Racing* GetRacing() { return racing.get(); }
  bool IsCruising() const { return cruising; }
  bool IsRaceOver() const { return raceOver; }
  bool IsResultPending() const { return resultPending; }
  bool IsResultShown() const { return raceOver && !resultPending; }
  bool IsTicketShown() const { return ticketShown; }
  bool HasWreckDialog() const { return wreckDialog != nullptr; }
  Dialog* GetWreckDialog() { return wreckDialog.get(); }
  bool HasRunDialog() const { return runDialog != nullptr; }
  Bubble* GetResultBubble() { return resultBubble.get(); }
  const GameText::Message& GetResultMessage() const { return resultMessage; }
  bool GoesToGarage() const { return goToGarage; }
  bool PlayerWon() const { return playerWon; }
  bool IsEndGame() const { return endGame; }
  int GetHandPose() const { return handPose; }
  int GetDiceFrame() const { return diceFrame; }
  int GetShiftPhase() const { return shiftPhase; }
  int GetShiftPathPosition() const { return shiftPathPosition; }
  int GetShiftPosition() const { return shiftPosition; }
  uint64_t GetInputBlockedUntil() const { return inputBlockedUntil; }
  SDL_Texture* GetViewTexture() const { return viewTexture.get(); }
  // The scene's status line.
  HUD* GetSceneHud() { return hud.get(); }
  // The DOS cockpit's tables as read from the executable.
  const std::vector<uint8_t>& GetShifterTable() const { return shifterTable; }

  // Cockpit steps, public for tests.
  void SetHandPose(int pose);
  void UpdatePlushDice(float dt);
  void UpdateShifter(float dt);
  void ResetShifter();

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };

  uint64_t FrameDelta() const;
  void LoadTrackData();
  void FinishCruise();
  void ResetRaceEnd();
  void RestDice();

  // Amiga cockpit.
  void BuildPaintedCockpit();
  void CutMirrorGlass(Bitmap* dashboard);
  void BuildFirstGameCockpit();
  void BuildHm2Cockpit();
  void BuildShifter();
  void SetHm2HandPose(int pose);
  void DrawSteeringMark();
  void DrawCrashView();
  void ShowDrawable(const std::string& name, bool visible);
  int DashboardStyle() const;

  // DOS cockpit.
  void ReadDosTables(int segment, bool second);
  Bitmap* GetDosPicture(int dosId);
  void DrawDosPicture(int dosId, int x, int y);
  void DrawDosPictureRegion(int dosId, SDL_Rect source, int x, int y);
  void DrawDosCockpit();
  void DrawHm2DosCockpit();
  void DrawDosMirror(int top);
  void DrawDosShifter(int top);
  void DrawDosSteeringMark();
  void DrawClockHands(int cx, int cy, int inner, int hourTip, int hourSide, int minuteTip, int minuteSide,
                      int colour);
  void DrawDosCrashView();
  void DrawHm2DosCrashView();
  void DrawCrashPictures(const int (*table)[4]);
  int GetCockpitWord(int i) const;

  // Race end and result screens.
  void OnRaceEnd(int raceResult);
  void ShowRaceResult();
  void ShowRunDialog();
  void ShowTicket();
  void ShowWreckDialog(const hmrace::RaceEndContext& context);
  void LeaveRace();
  std::unique_ptr<Label> MakeTicketLabel(const std::string& text, int y, int width);

  DrivingServices services_;
  std::unique_ptr<Racing> racing;
  std::unique_ptr<TrackReader> trackReader;
  SDL_Rect viewRect{0, 14, 320, 120};
  // One streaming texture, refreshed from the view surface every frame.
  std::unique_ptr<SDL_Texture, TextureDeleter> viewTexture;
  std::shared_ptr<Car> car;
  bool musicWasPaused = false;
  bool cruising = false;
  int cruiseDestination = 1;
  bool raceOver = false;
  bool resultPending = false;
  bool endGame = false;
  bool debugMode_ = false;

  // Amiga cockpit.
  std::unique_ptr<Bitmap> crashPicture;
  std::unique_ptr<Bitmap> crashPictureFast;
  bool crashViewShown = false;
  uint64_t crashTime = 0;
  int handPose = 0;
  Bitmap* hands[12] = {};
  Bitmap* hm2Cockpit[7] = {};
  bool hm2CockpitBuilt = false;
  int diceFrame = 0;
  int diceAngle = 0;
  int diceDirection = 1;
  float diceTimer = 0;
  Bitmap* shifterPlates[3] = {};
  Bitmap* shifterKnobs[3] = {};
  Bitmap* shifterHand = nullptr;
  int shifterPlate = 2;
  int shifterOriginX = 0;
  int shifterOriginY = 0;
  int shiftPhase = 0;
  int shiftPosition = 0;
  int shiftPathPosition = 0;
  int shiftTarget = 0;
  int shiftStep = 0;
  float shiftTimer = 0;

  // DOS cockpit.
  bool dosCockpit = false;
  std::vector<uint8_t> steerMarkTable;
  std::vector<uint8_t> shifterTable;
  std::vector<uint8_t> cockpitTable;
  // The gate positions of each shifter record.
  std::vector<uint8_t> shifterGates[3];
  std::map<int, std::unique_ptr<Bitmap>> dosPictureCache;
  int cachePaint = -1;

  // Race end.
  bool goToGarage = false;
  bool playerWon = false;
  bool wreckPending = false;
  GameText::Message resultMessage;
  hmrace::RaceEndContext raceEnd;
  bool runDialogPending = false;
  int runTime = 0;
  int runAverageSpeed = 0;
  int runProgress = 0;
  std::unique_ptr<Dialog, DialogDeleter> runDialog;
  std::unique_ptr<Bitmap> ticketTop;
  std::unique_ptr<Bitmap> ticketBottom;
  std::unique_ptr<Label> ticketName;
  std::unique_ptr<Label> ticketCar;
  bool ticketShown = false;
  std::unique_ptr<Bubble> resultBubble;
  std::unique_ptr<Dialog, DialogDeleter> wreckDialog;
  uint64_t inputBlockedUntil = 0;
};
