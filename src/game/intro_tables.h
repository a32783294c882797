#pragma once

#include <cstdint>

// The intro's sprite and overlay tables, program data of the Amiga executables. A group table is a run
// of record numbers with each group closed by -1.

// A cut-out of a picture placed on the back screen.
struct IntroSprite {
  int16_t sourceX, sourceY, width, height, destX, destY;
  uint8_t flags;  // bit 0: picture 4 instead of 3 (second table only); bit 1: opaque
};

// The top-left part of a picture drawn onto both screens.
struct IntroOverlay {
  int16_t width, height, x, y;
  uint8_t picture;
  uint8_t xorByte;  // non-zero: combined by exclusive or
};

// The record numbers of one group; begin == end for a group the table does not have.
struct IntroGroup {
  const int16_t* begin = nullptr;
  const int16_t* end = nullptr;
};

enum IntroTable { INTRO_FIRST_SPRITES, INTRO_SECOND_SPRITES, INTRO_OVERLAYS };

// Group k of the table. The group starts are found on first use and kept.
IntroGroup GetIntroGroup(IntroTable table, int k);
// Record n of a table; null out of range.
const IntroSprite* GetIntroSprite(IntroTable table, int n);
const IntroOverlay* GetIntroOverlay(int n);
