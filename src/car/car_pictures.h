#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "career/car_model.h"
#include "career/driver_profile.h"

class AssetManager;
class Bitmap;
class WheelBitmap;

// The pictures of one car model, wherever they come from: the game's lib.p recoloured with a paint
// ramp (the Amiga car sets), the own picture library of a DOS-art car set, or the game's DOS pictures.
// Every picture returned belongs to the asset manager's caches: callers copy or draw it and never free
// it. Every lookup gives null when the picture is missing (the asset manager logs its own misses).
class CarModelPictures {
 public:
  // assets may be null: then every lookup gives null.
  CarModelPictures(AssetManager* assets, const CarModel& model);

  // The model's pictures are ids in its set's own library (DOS pictures of the set or of the game).
  bool UsesSetLibrary() const;
  // Null for a sprite below 0.
  Bitmap* GetSprite(int sprite, const std::vector<uint16_t>& ramp) const;
  // A picture of the set's library; an empty ramp means the picture's own colours.
  Bitmap* GetSetSprite(int sprite, const std::vector<uint16_t>& ramp) const;
  Bitmap* GetHubSprite(const std::vector<uint16_t>& ramp) const;
  // The first of the four wheel pictures of the tire class in the set's library.
  int GetWheelBaseSprite(int tireClass) const;
  // The wheel frames of the tire class into wheels; a set-library model missing one of its four
  // pictures logs its number and leaves the wheels as they were.
  void LoadWheels(int tireClass, WheelBitmap& wheels) const;
  // One wheel frame for a caller that draws it itself. src (when given) becomes the frame's part of
  // the picture ({0, 0, 0, 0}: all of it), size (when given) the frame's size. Any frame number
  // wraps to one of the four frames, so -1 is the last.
  Bitmap* GetWheelFrame(int tireClass, int frame, SDL_Rect* src, SDL_Point* size) const;

  // 0 first game, 1 second game: the game of the model's car set.
  int SetGame() const;

 private:
  bool SetDosArt() const;

  AssetManager* assets_;
  CarModel model_;
};

// The driver's stock face: the face sprite of the game of the driver's car set (the first set's game
// when the index names no set).
Bitmap* GetOpponentFaceBitmap(AssetManager* assets, const DriverProfile& driver);
