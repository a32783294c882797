/*
 * Looks up a car model's pictures in one of three places, chosen by the model's car set: the
 * game's lib.p recoloured with a paint ramp, the set's own library, or the game's DOS pictures
 * through the asset manager. SetGame and UsesSetLibrary choose the source for each lookup. The
 * wheel lookups share the wheel helpers below, so whole-strip loading and single-frame drawing
 * pick the same pictures.
 */
#include "car/car_pictures.h"

#include "car/wheel_bitmap.h"
#include "career/car_set_def.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "gfx/animated_bitmap.h"
#include "gfx/bitmap.h"

namespace {

// Every tire class has four wheel frames, both in a set library and in a lib.p strip.
constexpr int kWheelFrames = 4;
constexpr int kWheelSize = 31;

// Keeps the result in 0..count-1 even for a negative frame: with frame -1 and count 4, -1 % 4 is
// -1, plus 4 is 3, and 3 % 4 is 3.
int Wrap(int frame, int count) {
  return ((frame % count) + count) % count;
}

}  // namespace

CarModelPictures::CarModelPictures(AssetManager* assets, const CarModel& model)
    : assets_(assets), model_(model) {}

// A set index with no definition counts as the first game.
int CarModelPictures::SetGame() const {
  const CarSetDef* set = FindCarSetDef(model_.carSet);
  return set ? set->game : 0;
}

bool CarModelPictures::SetDosArt() const {
  const CarSetDef* set = FindCarSetDef(model_.carSet);
  return set && set->dosArt == 1;
}

// A model's own set-art flag or a DOS-art car set sends its lookups to the set library.
bool CarModelPictures::UsesSetLibrary() const {
  return model_.usesSetArt || SetDosArt();
}

Bitmap* CarModelPictures::GetSprite(int sprite, const std::vector<uint16_t>& ramp) const {
  if (sprite < 0 || !assets_) return nullptr;
  if (UsesSetLibrary()) return GetSetSprite(sprite, ramp);
  const int game = SetGame();
  return assets_->GetPaletteVariant(assets_->GetLibP(game), Asset{0, 1, sprite, game}, ramp);
}

Bitmap* CarModelPictures::GetSetSprite(int sprite, const std::vector<uint16_t>& ramp) const {
  if (!assets_) return nullptr;
  // The last flag is true only when IsSecondGameDosArt() holds and the set belongs to game 0.
  if (model_.usesSetArt) {
    const bool firstGameCars = IsSecondGameDosArt() && SetGame() == 0;
    return assets_->GetDosPaletteVariant(sprite, ramp, firstGameCars);
  }
  // An empty ramp gives the cached picture unrecoloured.
  if (ramp.empty()) return assets_->GetCarSetBitmap(model_.carSet, sprite);
  return assets_->GetCarSetPaletteVariant(model_.carSet, sprite, ramp);
}

Bitmap* CarModelPictures::GetHubSprite(const std::vector<uint16_t>& ramp) const {
  if (!assets_) return nullptr;
  const int game = SetGame();
  if (UsesSetLibrary()) return GetSetSprite(model_.usesSetArt && game == 1 ? 148 : 223, ramp);
  return assets_->GetPaletteVariant(assets_->GetLibP(game), Asset{0, 1, game == 0 ? 287 : 111, game}, ramp);
}

int CarModelPictures::GetWheelBaseSprite(int tireClass) const {
  // Tire class 1, tire class 2, or anything else gives the base number. For example, tire class 2
  // on a second-game set-art model starts at 84 and uses 84 to 87.
  if (model_.usesSetArt && SetGame() == 1) return tireClass == 1 ? 14 : tireClass == 2 ? 84 : 50;
  return tireClass == 1 ? 28 : tireClass == 2 ? 106 : 65;
}

namespace {

// The strip picture of the tire class in the game's lib.p: four cells in a row.
AnimatedBitmap* WheelStrip(AssetManager* assets, int game, int tireClass) {
  static const int kStrips[2][3] = {{321, 322, 323}, {135, 136, 137}};
  // Game 1 picks the second row and any other game the first. The dynamic_cast gives null when the
  // picture is not animated.
  const int picture = kStrips[game == 1 ? 1 : 0][tireClass == 1 ? 0 : tireClass == 2 ? 1 : 2];
  return dynamic_cast<AnimatedBitmap*>(assets->GetBitmap(Asset{2, 1, picture, game}));
}

}  // namespace

void CarModelPictures::LoadWheels(int tireClass, WheelBitmap& wheels) const {
  if (!assets_) return;
  if (UsesSetLibrary()) {
    const int base = GetWheelBaseSprite(tireClass);
    std::vector<Bitmap*> frames;
    // All four frames must exist before SetFrames is called, so an early return leaves the wheels
    // unchanged.
    for (int i = 0; i < kWheelFrames; ++i) {
      Bitmap* frame = GetSetSprite(base + i, {});
      if (!frame) {
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Car set wheel sprite %d missing, wheel not loaded",
                    base + i);
        return;
      }
      frames.push_back(frame);
    }
    wheels.SetFrames(std::move(frames));
    return;
  }
  if (AnimatedBitmap* strip = WheelStrip(assets_, SetGame(), tireClass))
    wheels.SetStrip(strip, kWheelSize, kWheelSize);
}

Bitmap* CarModelPictures::GetWheelFrame(int tireClass, int frame, SDL_Rect* src, SDL_Point* size) const {
  if (src) *src = {0, 0, 0, 0};
  // The outputs are set before any early return, so a null result still leaves src and size
  // defined.
  if (size) *size = {kWheelSize, kWheelSize};
  if (!assets_) return nullptr;
  // The frame number wraps as the wheel object's does: a negative frame must not name a picture
  // before the tire class's four.
  const int index = Wrap(frame, kWheelFrames);
  if (UsesSetLibrary()) {
    Bitmap* picture = GetSetSprite(GetWheelBaseSprite(tireClass) + index, {});
    if (picture && size) *size = {picture->GetRect().w, picture->GetRect().h};
    return picture;
  }
  AnimatedBitmap* strip = WheelStrip(assets_, SetGame(), tireClass);
  // These checks keep the cell division below from dividing by zero. With a strip 124 wide in 4
  // columns, frame -1 gives src x = 93.
  if (strip && src && strip->GetSurface() && strip->GetGridRows() > 0 && strip->GetGridColumns() > 0) {
    const int columns = strip->GetGridColumns();
    const int cellW = strip->GetSurface()->w / columns;
    const int cellH = strip->GetSurface()->h / strip->GetGridRows();
    *src = {Wrap(frame, columns) * cellW, 0, cellW, cellH};
  }
  return strip;
}

Bitmap* GetOpponentFaceBitmap(AssetManager* assets, const DriverProfile& driver) {
  if (!assets) return nullptr;
  const CarSetDef* set = FindCarSetDef(driver.carSet);
  // When the driver's set is unknown, the first set is used, and if that is also unknown the game
  // is 0.
  if (!set) set = FindCarSetDef(0);
  const int game = set ? set->game : 0;
  return assets->GetBitmap(Asset{0, 1, driver.faceSprite, game});
}
