/*
 * Derives a car's other picture numbers from its body picture number, looks up the body's maker in
 * a fixed table, and places the car picture on screen by scene, game and art source. The bumper
 * numbers build on the chopped-roof check. The positions depend on the art-source checks from
 * art_source.h, so they follow whichever source is current at the time of the call.
 */
#include "data/formats/car_sprites.h"

#include "data/formats/art_source.h"

bool HasChoppedRoofSprite(int body) {
  return body != 191 && body != 194 && body != 197 && body != 272;
}

bool HasBumperSprites(int body) {
  return body != 204 && body != 214 && body != 272;
}

// With a chopped roof the rear bumper comes two after the body, otherwise one after it: 179 gives
// 181, and 191 gives 192.
int GetRearBumperSprite(int body) {
  return HasChoppedRoofSprite(body) ? body + 2 : body + 1;
}

int GetFrontBumperSprite(int body) {
  return GetRearBumperSprite(body) + 1;
}

int GetMakeForBodySprite(int body) {
  struct BodyMake {
    int body;
    int make;
  };
  static const BodyMake kMakes[] = {
      {179, 2}, {183, 2}, {187, 2}, {191, 2}, {194, 2}, {197, 2}, {200, 0}, {204, 1}, {206, 0},
      {210, 0}, {214, 1}, {216, 1}, {220, 1}, {224, 1}, {228, 1}, {232, 1}, {236, 2}, {240, 2},
      {244, 2}, {248, 2}, {252, 2}, {256, 1}, {260, 0}, {264, 0}, {268, 2}, {272, 2},
  };
  for (const BodyMake& m : kMakes)
    if (m.body == body) return m.make;
  return 4;
}

int GetCarPositionY(int scene, int carHeight, int game) {
  // Scenes 1 and 2 pick their own column; every other scene, 3 and 4 included, uses column 0.
  const int column = scene == 1 ? 1 : scene == 2 ? 2 : 0;
  // The DOS numbers name the car's last pixel row, the Amiga numbers the row just below the car.
  if (IsFirstGameDosArt() && game == 0) {
    static const int kBottom[] = {152, 163, 169};
    // E.g. a car 40 rows high in scene 0 starts at row 152 - 40 + 1 = 113.
    return kBottom[column] - carHeight + 1;
  }
  if (IsSecondGameDosArt() && game == 1) {
    static const int kBottom[] = {158, 168, 185};
    return kBottom[column] - carHeight + 1;
  }
  if (game == 1) {
    static const int kBottom[] = {151, 172, 184};
    return kBottom[column] - carHeight;
  }
  static const int kBottom[] = {151, 162, 181};
  return kBottom[column] - carHeight;
}

int GetCarPositionX(int scene, int carWidth) {
  // The centred column is rounded to the nearest multiple of 8: a width of 100 gives (110 + 4) &
  // ~7 = 112.
  if (IsDosArt()) return ((320 - carWidth) / 2 + 4) & ~7;
  switch (scene) {
    case 1:
      return 82;
    case 2:
      return 40;
    case 3:
    case 4:
      return 0;
    default:
      return 35;
  }
}
