#pragma once

#include <cstdint>

// Where the roadside objects of one projected row stand: the course planes say only by bits which
// objects a segment has, and these rules turn the bits into drawing calls (object kind, column,
// facing, size) in drawing order, nearer calls later. The race view carries the calls out; a test
// reads them directly.
namespace hmrace {

// What one projected row gives the rules.
struct RoadsideRow {
  int row = 1;  // projected row 1..10
  int y = 0;
  int yTop = 0;
  int depth = 4;
  int leftEdge = 0;
  int rightEdge = 0;
  int leftOuter = 0;
  int rightOuter = 0;
  uint16_t left = 0;   // LeftObjects
  uint16_t right = 0;  // RightObjects
  uint16_t flags = 0;
  uint16_t hazardPos = 0;
};

struct RoadsideCall {
  enum Op : uint8_t {
    Shape,          // a DOS shape of kind at (x, y), size, facing
    Sign,           // the race's sign picture scaled for row, at (x, y) with anchor
    RockPile,       // at (x, y), distance row, direction facing
    Overhead,       // frame from x to x2, top y2 to bottom y, thickness size, flags kind
    Picture,        // an Amiga roadside picture of kind on side facing (-1 left, +1 right, 0 centred)
    Hazard,         // an Amiga hazard picture kind (0 or 1)
    AmigaRocks,     // the second game's rock pile from a road edge, direction facing
    Arch,           // the Amiga overhead arch with its banner
    Destination,    // the destination sign on side facing
    MirrorPicture,  // an Amiga roadside picture of kind standing on (x, y) in the mirror, distance size
  };
  Op op = Shape;
  int kind = 0;
  int x = 0;
  int y = 0;
  int size = 0;
  int facing = 1;
  int anchor = 0;
  int x2 = 0;
  int y2 = 0;
};

// Bits of the race-kind mask the second game's rules test.
struct SceneryMask {
  enum : uint32_t { Drag = 0x1, Grudge = 0x2, Aqueduct = 0x8, Hm2Road = 0x10 };
};
// 0 while cruising; else by race kind: 0 -> 0x1, 3 -> 0x2, 4 -> 0x8, 2 -> 0x10, 1 -> 0.
uint32_t SceneryRaceMask(bool cruising, int raceKind);

constexpr int kMaxRoadsideCalls = 40;

// The first game's DOS pictures, main view; rows outside 1..10 and cross streets give nothing.
int PlaceFirstGameDosRow(const RoadsideRow& row, RoadsideCall* calls, int max);
// The second game's DOS pictures, main view; mask from SceneryRaceMask.
int PlaceSecondGameDosRow(const RoadsideRow& row, uint32_t mask, RoadsideCall* calls, int max);
// The Amiga pictures, main view: the kind table with its sides, the hazards, the rock piles of the
// second game's road race (hm2) and the arch. destinationSign: cruising with a destination picture.
int PlaceAmigaRow(const RoadsideRow& row, bool hm2, bool grudge, bool destinationSign, RoadsideCall* calls,
                  int max);

// One band of the rear-view mirror, by the row farther from the player.
struct MirrorBand {
  int band = 1;  // 1..7 (8 in the second game's Amiga mirror), far bands higher
  int y = 0;     // the row the objects stand on
  int archTop = 0;
  int leftEdge = 0;
  int rightEdge = 0;
  int leftOuter = 0;
  int rightOuter = 0;
  int farSide = 0;  // the second game's far side column
  uint16_t left = 0;
  uint16_t right = 0;
  uint16_t flags = 0;
  uint16_t hazardPos = 0;
  // The ground on that side is level with the road (the second game's Amiga mirror).
  bool levelLeft = true;
  bool levelRight = true;
};

// The first game's mirror: with DOS pictures the overhead frame and the shapes (bands below 6),
// else the Amiga pictures (bands below 7, no facing). Cross streets give nothing.
int PlaceFirstGameMirrorRow(const MirrorBand& band, bool dosPictures, RoadsideCall* calls, int max);
// The second game's mirror with DOS pictures: the overhead frame, then the shapes of bands below 7.
int PlaceSecondGameDosMirrorRow(const MirrorBand& band, uint32_t mask, RoadsideCall* calls, int max);
// The second game's mirror with Amiga pictures, bands below 7. drag: a drag race or cruising.
int PlaceSecondGameAmigaMirrorRow(const MirrorBand& band, bool road2, bool drag, bool grudge,
                                  RoadsideCall* calls, int max);

// The beam thickness of the first game's DOS overhead frame at rows 0..10 (less one).
int DosOverheadThickness(int row);

}  // namespace hmrace
