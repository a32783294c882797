#pragma once

#include <cstdint>
#include <vector>

#include "core/scene.h"
#include "data/formats/amiga_palette.h"
#include "data/formats/hm2_end.h"
#include "game/intro_player.h"
#include "game/intro_screen.h"

// The second game's end of a career: its title picture, then the sprite animation of the game's
// HM2_end file over the ending's background, the last frame held, and a fade out to the hall of fame,
// with the win piece of music from the start. It composes a 320x200 screen of colour indices shown
// through the executable's palette 8 (Amiga pictures) or the EGA colours (DOS pictures). Without its
// data, or with pictures too small for what it draws, it is not ready: it draws nothing and the first
// press leaves.
class Hm2Ending : public Scene {
 public:
  enum Phase { PHASE_TITLE = 0, PHASE_ANIMATION = 1, PHASE_HOLD = 2, PHASE_LEAVING = 3 };

  Hm2Ending();
  ~Hm2Ending() override;

  using Scene::Init;
  void Init(bool debug) override;
  void OnFadeDone() override;
  void Update(uint64_t dtMs) override;
  void OnSceneEnter() override;
  bool ShowsCursor() override { return false; }
  void Render() override;
  int HandleEvent(SDL_Event& e) override;

  // The picture of this moment into the screen of colour indices.
  void Compose();
  const std::vector<uint8_t>& GetScreen() const { return screen; }
  bool IsReady() const { return ready; }
  int GetPhase() const { return phase; }
  size_t GetFrameIndex() const { return frameIndex; }
  bool UsesAltSheet() const { return useAltSheet; }

 private:
  // One step of 20 ms.
  void Tick();
  void StartAnimation();
  void StartLeaving();
  bool LoadDosPictures();
  bool LoadAmigaPictures();

  IntroImage background;
  std::vector<uint8_t> workScreen;
  IntroImage titlePicture;
  IntroImage sheet;
  IntroImage altSheet;
  bool useAltSheet = false;
  Hm2End ending;
  std::vector<uint16_t> amigaPalette;
  std::vector<HmLibColor> dosPalette;
  bool ready = false;
  int phase = PHASE_TITLE;
  size_t frameIndex = 0;
  int delay = 0;
  uint64_t tickTime = 0;
  std::vector<uint8_t> screen;
  IndexedScreen screenTexture;
};
