#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "car/car_shadow.h"
#include "car/wheel_bitmap.h"
#include "career/car.h"
#include "career/driver_profile.h"
#include "core/scene_context.h"
#include "gfx/animated_bitmap.h"
#include "gfx/bitmap.h"

// The side view of one car as the town scenes show it: the body in the car's paint with the chopped
// roof and the stripped bumpers stamped into its pixels, two turning wheels with hubs, the shadow, the
// driver's face in the side window, the gas cap, the hood of a big engine and the sticker with its
// wipe. Parts stand at the model's 15 placement bytes from the body's top-left corner. It owns every
// picture it shows (copies of cached ones). Main thread only; nothing throws: a missing picture leaves
// its part as it was.
class CarBitmap {
 public:
  // The pictures come from context.assets; its clock times the wheel animation. driver may be null.
  CarBitmap(const SceneContext& context, std::shared_ptr<Car> car, const DriverProfile* driver, int paint);
  CarBitmap(const CarBitmap&) = delete;
  CarBitmap& operator=(const CarBitmap&) = delete;

  // Rebuilds every picture from the car's current state. The body keeps its position; the wheel
  // animation and the face offsets survive.
  void Load(std::shared_ptr<Car> car, const DriverProfile* driver, int paint);

  void Draw();
  // The body's top-left corner at (x, y), every part after it.
  void SetPosition(int x, int y);
  void PlaceParts();
  // Wheels, shadow and gas cap.
  void UpdateLayout();

  // How far below the body's top the face's top stands: on the face baseline, and low enough that no
  // face pixel shows above the body's outline.
  int GetDriverFaceDrop() const;
  std::pair<int, int> GetDriverFaceOffset() const;
  void NudgeDriverFace(int dx, int dy);
  const std::array<uint8_t, kCarLayoutBytes>& GetLayout() const { return layout_; }

  // Wheel frame tick / 2, rounded down (the drive animation passes the car's x).
  void SetWheelFrame(int tick);
  // The garage's drive-in: one frame step per 54 ms of game time while spinning (backwards with
  // reverse), frame 0 while not; then one wheel frame drawn at (x, y).
  void AnimateWheels(int x, int y, bool spinning, bool reverse);
  void ReloadWheels(int tireClass);
  void SetWheelsVisible(bool visible) { wheelsVisible_ = visible; }
  void ShowHubs(bool show);
  void ShowShadow(bool show) { shadow_.SetVisible(show); }
  void ShowGasCap(bool show) { gasCap_.SetVisible(show); }
  // The shadow down by dy (the jack lifts the car and leaves its shadow).
  void OffsetShadow(int dy);
  void SetWheelDrop(int drop);
  int GetWheelDrop() const { return wheelDrop_; }
  // The first game's DOS shadow picture while its DOS pictures are shown.
  void UseDosShadow();
  void MoveBody(int x, int y);
  void ToggleChoppedBody();

  // Body changes, each changing the car along with the picture. Without a car they do nothing, but
  // the strips and restores still set their view flag.
  void ChopRoof();
  void RestoreRoof();
  void StripFrontBumper();
  void StripRearBumper();
  void RestoreFrontBumper();
  void RestoreRearBumper();
  // The body picture fetched again, with the chopped roof stamped in.
  void ReloadBody();
  // Body, chopped overlay, bumper overlays, hood and hubs in another paint.
  void Repaint(int paint);
  // The sticker appears from left to right behind a brush in the paint's colours, in half a second.
  // A paint of 8 shades or fewer starts none.
  void StartStickerWipe();
  void UpdateStickerWipe(float dtSeconds);

  Car* GetCar() const { return car_.get(); }
  void SetDriverVisible(bool visible) { driverFace_.SetVisible(visible); }
  int GetPaint() const { return paint_; }
  bool IsStickerWipeActive() const { return stickerWipeActive_; }
  float GetStickerWipeProgress() const { return stickerWipeProgress_; }
  bool IsRoofChopped() const { return roofChopped_; }
  bool IsFrontBumperStripped() const { return frontBumperStripped_; }
  bool IsRearBumperStripped() const { return rearBumperStripped_; }
  int GetWheelFrame() const { return wheels_.GetCurrentFrame(); }

  // What a test or the car-view tool looks at.
  const Bitmap& GetBody() const { return body_; }
  const Bitmap& GetChoppedBody() const { return choppedBody_; }
  const Bitmap& GetDriverFace() const { return driverFace_; }
  const Bitmap& GetShadow() const { return shadow_; }
  const Bitmap& GetGasCap() const { return gasCap_; }
  const Bitmap& GetHood() const { return hood_; }
  const Bitmap& GetHub(int i) const { return i == 0 ? hubA_ : hubB_; }
  const AnimatedBitmap& GetDecal() const { return decal_; }
  const Bitmap& GetCustomDecal() const { return customDecal_; }
  const WheelBitmap& GetWheels() const { return wheels_; }
  // Wheel A, then wheel B.
  SDL_Rect GetWheelRect(int i) const { return i == 0 ? wheelRectA_ : wheelRectB_; }

 private:
  // The model's picture through its car set, with the current paint's ramp.
  Bitmap* Sprite(int sprite, const std::vector<uint16_t>& ramp) const;
  // The fetched picture replaces the body at the body's old place and visibility.
  void ReplaceBody(const Bitmap& picture);
  void LoadChoppedBody(const CarModel& model, const std::vector<uint16_t>& ramp);
  void LoadBumpers(const CarModel& model, const std::vector<uint16_t>& ramp);
  void LoadDriverFace(const DriverProfile* driver);
  void LoadGasCap(const CarModel& model, const std::vector<uint16_t>& ramp);
  void LoadDecal(const CarModel& model);
  void StampFrontBumper(Bitmap& target);
  void StampRearBumper(Bitmap& target);
  void PointAtCurrentBody() { currentBody_ = roofChopped_ ? &choppedBody_ : &body_; }
  void DrawDecal();
  void DrawStickerWipe();

  SceneContext context_;
  std::shared_ptr<Car> car_;
  Bitmap body_;
  Bitmap choppedBody_;
  Bitmap* currentBody_ = &body_;
  CarShadow shadow_;
  bool dosShadow_ = false;
  Bitmap driverFace_;
  WheelBitmap wheels_;
  Bitmap gasCap_;
  Bitmap hood_;
  Bitmap hubA_;
  Bitmap hubB_;
  AnimatedBitmap decal_;
  Bitmap customDecal_;
  Bitmap rearBumperOverlay_;
  Bitmap frontBumperOverlay_;
  SDL_Rect wheelRectB_{0, 0, 0, 0};
  SDL_Rect wheelRectA_{0, 0, 0, 0};
  std::array<uint8_t, kCarLayoutBytes> layout_{};
  int wheelDrop_ = 0;
  int faceOffsetX_ = 0;
  int faceOffsetY_ = 0;
  bool roofChopped_ = false;
  bool frontBumperStripped_ = false;
  bool rearBumperStripped_ = false;
  uint64_t lastWheelStep_ = 0;
  int wheelAnimFrame_ = 0;
  bool wheelsVisible_ = true;
  int paint_ = 0;
  bool stickerWipeActive_ = false;
  float stickerWipeProgress_ = 0.0f;
  Bitmap stickerBrush_;
};

// A new w x h surface (ABGR8888, the caller frees it) of a one-pixel white frame around the paint's
// shades 1..8 from left to right; null when it cannot be made.
SDL_Surface* MakePaintSwatch(int paint, int w, int h);
// The 12-bit 0RGB colour as a pixel of the format: each 4-bit channel times 17, opaque.
uint32_t MapRgb12(const SDL_PixelFormat* format, uint16_t rgb12);
