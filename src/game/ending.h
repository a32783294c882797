#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "career/driver_profile.h"
#include "core/car_scene.h"
#include "gfx/bitmap.h"
#include "ui/bubble.h"

class Car;
class CarBitmap;

// The first game's end of a career, over the garage: a title picture until a press, then the King's
// car drives in, the figure's animation and the second animation play on the game clock, the closing
// message comes in a speech bubble, and a press after it fades out to the hall of fame. The scene
// advances its animations while rendering; Update is the fade alone.
class Ending : public CarScene {
 public:
  enum Phase {
    PHASE_TITLE = 0,
    PHASE_DRIVE_IN = 1,
    PHASE_FIGURE = 2,
    PHASE_OVERLAY = 3,
    PHASE_MESSAGE = 4,
    PHASE_LEAVING = 5,
  };

  // A frame of one of the sheets: source rectangle, and where it goes (the figure stands on a fixed
  // line, so its frames have no destination y).
  struct Frame {
    int sx, sy, w, h, dx, dy;
  };

  Ending();
  ~Ending() override;

  void OnFadeDone() override;
  void OnSceneEnter() override;
  bool ShowsCursor() override { return phase == PHASE_TITLE; }
  void Render() override;
  int HandleEvent(SDL_Event& e) override;
  void OnCarAnimationComplete() override;
  std::pair<int, int> GetCarParkPosition() override;

  // Where frame n of the figure's sheet (0..19) is drawn, by the art in use: feet on line 113 with the
  // first game's DOS pictures, 111 otherwise.
  static SDL_Rect FigureDestination(int n, bool firstGameDos);
  static const Frame& FigureFrame(int n, bool firstGameDos);
  static const Frame& OverlayFrame(int n);

  int GetPhase() const { return phase; }
  int GetFrame() const { return frame; }
  int GetHeldFrame() const { return heldFrame; }
  bool HasBubble() const { return bubble != nullptr; }
  SDL_Color GetTitleColour() const { return titleColour; }

 private:
  // The frame and phase steps of the animations, at game-clock time t (ms).
  void Advance(uint64_t t);
  bool FirstGameDos() const;

  int phase = PHASE_TITLE;
  int frame = 1;
  int heldFrame = 1;
  uint64_t phaseTime = 0;
  std::unique_ptr<Bubble> bubble;
  // Owned by the picture cache.
  Bitmap* figurePicture = nullptr;
  Bitmap* overlayPicture = nullptr;
  SDL_Color titleColour{0, 0, 0, 255};
  Bitmap* titlePicture = nullptr;
  std::unique_ptr<Bitmap> paintCan;
  std::unique_ptr<CarBitmap> kingCarBitmap;
  std::shared_ptr<Car> kingCar;
  DriverProfile kingDriver;
  double lastRenderSeconds = 0;
};
