#pragma once

#include <cstdint>
#include <vector>

#include "data/formats/amiga_palette.h"

// The facts and picture arithmetic behind the opponent's car in the race view: which library
// pictures show each car kind and view, the keep masks that make the smaller views by dropping rows
// and columns, the turned pictures of a car tilted on the Aqueduct's walls, and the DOS picture sets
// of both games. All of it runs when a race is set up, never per frame.
namespace hmrace {

constexpr int kOpponentViews = 13;
constexpr int kTiltColumns = 7;
constexpr int kFirstGameCarKinds = 7;
constexpr int kPoliceKind = 2;

// Degrees of the seven tilt columns; column 3 is the straight picture.
constexpr int kTiltAngles[kTiltColumns] = {-45, -30, -15, 0, 15, 30, 45};

// A picture being built: colours row by row.
struct ColorImage {
  std::vector<HmLibColor> pixels;
  int width = 0;
  int height = 0;

  bool Empty() const { return width <= 0 || height <= 0; }
};

// The first game's lib.p picture of car kind 0..6 at view 0..12 (kind 2 is the police car); -1
// outside them.
int FirstGameKindPicture(int kind, int view);
// The car kind of a first-game body sprite, -1 for a body without its own kind.
int BodySpriteKind(int bodySprite);
// Set bits of the low byte.
int CountBits8(int v);

// Positions 0..length-1 that a keep mask keeps: bit (7 - i mod 8), repeating every 8.
std::vector<int> KeptIndices(int length, uint8_t mask);
// The same mask on the rows and the columns; empty (0 x 0) when nothing survives.
ColorImage DownscaleByMasks(const ColorImage& src, uint8_t mask);
// The picture turned by whole degrees with the race's 8.8 sine, nearest neighbour; pixels outside the
// source take fill. Its size comes from the turned corners, so a 16 x 8 picture at 0 degrees is
// 15 x 7 with the computed table (sine 90 = 255).
ColorImage RotateImage(const std::vector<HmLibColor>& src, int width, int height, int degrees,
                       HmLibColor fill);

// The second game's lib.p families 0..4 (clamped): 16 pictures from the base; its police car's 13.
int Hm2FamilyBase(int family);
constexpr int kHm2PoliceFirstPicture = 298;
// The keep mask of a family's group 0..2 for tilt column 0..6 and step 0..2.
uint8_t Hm2FamilyMask(int family, int group, int column, int step);

// A DOS set of thirteen views: the pictures of slots 0, 1, 2 and 9 and the three mask triples that
// make slots 3..5 from 2, 6..8 from 5 and 10..12 from 9.
struct DosCarSet {
  int slotPictures[4] = {};  // slots 0, 1, 2, 9
  uint8_t masks[3][3] = {};
};
// The police car's set: slot 1, slot 2 (reduced by slotMask for slots 2..8, seven copies) and slot 9;
// slot 0 is the opponent set's slot 0.
struct DosPoliceSet {
  int slot1 = 0;
  int slot2 = 0;
  uint8_t slotMask = 0;
  int slot9 = 0;
  uint8_t masks[3] = {};
};

// The first game's sets 0..4 (clamped), DOS picture ids (LIB1 index + 1000).
DosCarSet FirstGameDosCarSet(int set);
DosPoliceSet FirstGameDosPoliceSet();
// The second game's from its DOS data file; false when the block is shorter than 2330 bytes.
constexpr size_t kHm2DosCarDataMin = 2330;
bool ReadHm2DosCarSet(const std::vector<uint8_t>& data, int set, DosCarSet& out);
bool ReadHm2DosPoliceSet(const std::vector<uint8_t>& data, DosPoliceSet& out);

// The first game's DOS backdrop scrolls with the heading: the picture split at m (|heading| << shift,
// its low 16 bits mod 320, down to a multiple of 8) into the widths (a, b) of its two copies.
struct BackdropSplit {
  int a = 0;
  int b = 0;
};
BackdropSplit Split(int heading, int shift);

// The DOS shape size of a projected row: clamp(9 - row, 0, largest).
inline int ShapeSize(int row, int largest) {
  const int s = 9 - row;
  return s < 0 ? 0 : s > largest ? largest : s;
}

}  // namespace hmrace
