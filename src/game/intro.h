#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene.h"
#include "game/intro_player.h"
#include "game/intro_screen.h"

// The first scene of a run. With the Amiga pictures it plays the game's animated title from its intro
// library, 50 ticks a second, with its chimes, effects and the start of the music; with the DOS
// pictures it shows the DOS version's three title pictures one after the other. A key, a mouse button
// or a controller button skips (Escape and the function keys stay the main loop's); at the end it
// fades out to the name entry.
class Intro : public Scene {
 public:
  Intro();
  ~Intro() override;

  using Scene::Init;
  void Init(bool debug) override;
  void OnFadeDone() override;
  void Update(uint64_t dtMs) override;
  void OnSceneEnter() override;
  bool ShowsCursor() override { return false; }
  void Render() override;
  int HandleEvent(SDL_Event& e) override;

  const IntroPlayer& GetPlayer() const { return player; }
  bool IsLeaving() const { return leaving; }
  bool IsDosMode() const { return dosMode; }
  int GetSlide() const { return slide; }
  uint64_t GetTickTime() const { return tickTime; }

 private:
  void NextSlide();
  void Finish();
  void PlayCue(int cue);
  // The executable's palettes, each cut or padded with black to 32 colours.
  void LoadSecondGamePalettes();

  std::array<IntroImage, 6> firstGameImages;
  std::vector<IntroImage> secondGameImages;
  std::vector<IntroPalette> secondGamePalettes;
  IntroPlayer player;
  IndexedScreen screenTexture;
  uint64_t tickTime = 0;
  int doneTicks = 0;
  bool leaving = false;
  bool musicStarted = false;
  // Set by the DOS pictures, even when a title picture is missing (it stays black for its time).
  bool dosMode = false;
  std::array<std::unique_ptr<Bitmap>, 3> dosSlides;
  int slide = -1;
  bool secondGameDos = false;
  uint64_t slideTime = 0;
};
