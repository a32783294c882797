#pragma once

#include <SDL.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "career/grudge_ladder.h"
#include "core/scene.h"
#include "ui/label.h"

class Bitmap;
class Bubble;
class Car;
class CarBitmap;
class Rectangle;
struct Opponent;

// Vodada Divad, the second game's bracket drag night: entry fee, the player's breakout run, a ladder
// of four runs against the field, places and prizes. Between the runs it shows the field, the
// player's breakout and the next opponent with car and face, or the final standings; a press of a
// key or a mouse button moves on. It needs the second game's data even while the first game is
// played: its texts come from the second game's executable, its poster from its pictures.
class GrudgeNight : public Scene {
 public:
  GrudgeNight();
  ~GrudgeNight() override;

  using Scene::Init;
  void Init(bool debug) override;
  void OnSceneEnter() override;
  void Render() override;
  // Every key and button is the night's, but for the program's own keys (Escape, F5, F6, F11,
  // Ctrl+F), which go on to the main loop as in every other scene.
  int HandleEvent(SDL_Event& e) override;

  // A new night: entry fee, the field of up to nine roster opponents and the player.
  void Start();
  // The driving scene's report of a run: won (placed first), fouled (the run ended early), the
  // elapsed time and the losing margin in tenths, laneFoul (crossed into the other lane).
  void OnRunFinished(bool won, bool fouled, int elapsed, int margin, bool laneFoul);
  // What the driving scene shows after the run.
  std::string RoundResultText();

  // Line `line` of the second game's message `index`; "" when there is none.
  std::string GameMessageLine(int index, int line);
  // The NUL-terminated string at that offset of the second game's executable; "" past its end.
  std::string ExeString(size_t offset);

  // What tests look at.
  const GrudgeProgress& GetProgress() const { return progress_; }
  const std::array<hmrace::GrudgeFieldEntry, 10>& GetField() const { return field_; }
  const std::vector<std::string>& GetNames() const { return names_; }
  std::string GetTitleText() const { return titleText_; }
  std::string GetSecondText() const { return secondText_; }
  std::string GetOpponentText() const { return opponentText_; }
  const Label& GetFieldLabel(int i) const { return fieldLabels_[i]; }
  const Label& GetLadderLabel(int i) const { return ladderLabels_[i]; }
  Bubble* GetBubble() const { return bubble_.get(); }
  bool IsSliding() const;
  // Test seam: the state the night's draws start from.
  void SeedRandomForTest(uint32_t seed) { random_ = seed; }
  // Test seam: every later night starts its draws from this seed instead of the game clock, so a
  // scripted night pairs the same ladder whatever its timing; nullopt goes back to the clock.
  static void SetStartSeedForTest(std::optional<uint32_t> seed);

 private:
  void RefreshLabels();
  void RefreshBubble();
  void ShowOpponent();
  void RefreshLadderLabels();
  void StartRun();
  void Continue();
  std::shared_ptr<Opponent> PartnerOpponent(int index) const;
  float OpponentCarScale() const;
  // The last run's road picture behind the box; false when there is none to show.
  bool DrawLastRaceView();
  void ResetSlides();
  bool BeginSlide(int offset, int dx, int dy);
  void EndSlide(int offset);
  void SetLabelShown(Label& label, const std::string& text);
  void SetTitle(const std::string& text);
  void SetSecond(const std::string& text);
  AssetManager* Assets() const { return GetContext().assets; }

  GrudgeProgress progress_;
  std::vector<std::string> names_;
  std::array<hmrace::GrudgeFieldEntry, 10> field_{};
  Label titleLabel_;
  Label secondLabel_;
  std::array<Label, 10> fieldLabels_;
  std::unique_ptr<Rectangle> box_;
  std::unique_ptr<Bubble> bubble_;
  Label opponentLabel_;
  Label carLabel_;
  std::map<std::shared_ptr<Car>, std::unique_ptr<CarBitmap>> carDrawings_;
  CarBitmap* opponentCar_ = nullptr;
  Bitmap* opponentFace_ = nullptr;
  std::array<Label, 10> ladderLabels_;
  uint32_t random_ = 1;
  bool pressed_ = false;
  int lastLosingMargin_ = 0;
  int lastElapsed_ = 0;
  // Box, poster, opponent car, opponent face: pixels still to slide in.
  std::array<int, 4> slides_{};
  std::vector<std::vector<std::string>> messages_;
  SDL_Rect savedViewport_{0, 0, 0, 0};
  std::string titleText_;
  std::string secondText_;
  std::string opponentText_;
  // The last race view as a texture, and the surface it was made from.
  std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> raceViewTexture_{nullptr, SDL_DestroyTexture};
  const SDL_Surface* raceViewSurface_ = nullptr;
};
