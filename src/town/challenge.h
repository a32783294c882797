#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "career/race_type.h"
#include "core/scene_context.h"
#include "gfx/sfont.h"
#include "ui/dialog.h"

class Bubble;

// Tenths of a gallon a race of the race simulation's kind needs (0 drag, 1 first game's road race,
// 2 second game's road race, 4 the Aqueduct); 0 means no check.
int FuelNeededForRace(int kind);

// A vertical menu of one button per item, 16 pixels a row, centred vertically at x with width w;
// the first item answers Enter, the last Escape. onButton gets the item's index. Shown.
std::unique_ptr<Dialog, DialogDeleter> MakeChoiceDialog(const std::vector<std::string>& items,
                                                        SFont_Font* font, std::function<void(int)> onButton,
                                                        int x, int w);

// The player's exchange with the opponent parked at the diner: the race type and bet menus, the
// opponent's look at both cars and his answer, and the King's own terms. It writes the pending race
// to the career just before it reports the race ready; the diner watches the ready and done flags
// and resets it. Main thread only.
class Challenge {
 public:
  Challenge();
  ~Challenge();
  Challenge(const Challenge&) = delete;
  Challenge& operator=(const Challenge&) = delete;

  // The game, version, random engine and career it works with.
  void SetContext(const SceneContext& context) { context_ = context; }

  // Everything dropped, ready for the next exchange (the road race type of the last menu stays).
  void Reset();
  // A menu, a remark or a timer is under way.
  bool IsBusy() const;
  // The race type menu; ignored while busy.
  void Open(SFont_Font* font);
  void ShowRaceTypeDialog();
  void ShowDragBetDialog();
  void ShowRoadBetDialog(RaceType type);

  // The King names his race or declines, by the player's standing; ignored while busy.
  void OpenKing(SFont_Font* font);
  void OpenKingHm2();

  // The opponent's remarks; each ends the menu on screen.
  void Taunt(bool dosVersion);
  void Accept(bool drag);
  void Reject();
  void OpponentRejectsBet(bool drag);
  void RefuseForBank();
  void SayAndStop(int messageId, int style);

  // Once a frame: draws the remark and the menu and runs the timers.
  void Update(float seconds);
  // The menu's events; true when consumed. The menu's own choice may replace or drop the menu.
  bool HandleEvent(const SDL_Event& e);

  Dialog* GetShownDialog() const;
  bool IsRaceReady() const { return raceReady_; }
  bool IsDone() const { return done_; }
  int GetStage() const { return stage_; }
  int GetAttempts() const { return attempts_; }
  // The game-text id and balloon style of the last remark; -1 before the first.
  int GetLastRemark() const { return lastRemark_; }
  int GetLastRemarkStyle() const { return lastRemarkStyle_; }
  bool HasRemark() const { return bubble_ != nullptr; }

 private:
  using OwnedDialog = std::unique_ptr<Dialog, DialogDeleter>;

  int Game() const;
  bool IsDos() const;
  int RandomIndex(int n);
  // True when the car lacks the fuel for the race; the opponent then says so.
  bool IsShortOfFuel(RaceType type);
  void OnRaceTypeChosen(int index);
  void OnDragBetChosen(int index);
  void OnRoadBetChosen(int index);
  // Rolls the opponent's answer to the bet; true when he takes it.
  bool RollAcceptance(int betKind);
  // Clears the menu and shows the remark.
  void EndMenu();
  void Say(int messageId, int style);

  SceneContext context_;
  SFont_Font* font_ = nullptr;
  OwnedDialog dialog_;
  std::unique_ptr<Bubble> bubble_;
  int stage_ = 0;
  float acceptSeconds_ = -1;
  float replySeconds_ = -1;
  bool raceReady_ = false;
  bool done_ = false;
  int lastReplyIndex_ = -1;
  int attempts_ = 0;
  bool retryBet_ = false;
  int roadRaceType_ = RACE_ROAD;
  bool taunting_ = false;
  int lastRemark_ = -1;
  int lastRemarkStyle_ = -1;
};
