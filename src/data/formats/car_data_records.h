#pragma once

#include <array>
#include <cstdint>
#include <string>

// Records of the car, driver and advertisement tables in the games' data files ("HM_Data",
// "HM2_data", "HOT_DATA", "HM2_DATA"). The readers in GameDataReader fill them.

// One driver: the 10 bytes of the Amiga data file's record, unchanged (big-endian).
struct HmDriverData {
  std::array<uint8_t, 10> bytes{};

  int GetTier() const { return bytes[0]; }  // 0 easy to 2 hard
  int GetReaction() const { return bytes[1]; }
  int GetAggression() const { return bytes[2]; }
  // The driver's face picture plus 1 (0: none).
  int GetFaceSprite() const { return bytes[4] << 8 | bytes[5]; }
};

// One car description in the first game's 14-byte big-endian Amiga form, whatever file it came
// from, plus three bytes of extra equipment that only the second game's Amiga file sets:
//   0-1  price (0: the row holds no car)      10     ad line limit (second game, Amiga)
//   2    weight class                         12-13  body sprite + 1
//   4-5  packed part classes                  14     exhaust fitted (0 or 1)
//   6-9  address of the car's classified ad   15     muffler fitted (0 or 1)
//                                             16     differential kind
// Bits of the packed word from the least significant: 0-2 engine class, 3-5 manifold class, 6-7
// carburettor class, 8-9 transmission class, 10-11 tire class, 13-15 make (0 GM, 1 Ford, 2 Chrysler).
struct HmCarSpecEntry {
  std::array<uint8_t, 17> bytes{};

  unsigned GetPrice() const { return unsigned{bytes[0]} << 8 | bytes[1]; }
  bool HasPrice() const { return GetPrice() != 0; }
  unsigned GetWeightClass() const { return bytes[2]; }
  unsigned GetPackedParts() const { return unsigned{bytes[4]} << 8 | bytes[5]; }
  unsigned GetEngineClass() const { return GetPackedParts() & 7; }
  unsigned GetManifoldClass() const { return GetPackedParts() >> 3 & 7; }
  unsigned GetCarburetorClass() const { return GetPackedParts() >> 6 & 3; }
  unsigned GetTransmissionClass() const { return GetPackedParts() >> 8 & 3; }
  unsigned GetTireClass() const { return GetPackedParts() >> 10 & 3; }
  unsigned GetMakeCode() const { return GetPackedParts() >> 13 & 7; }
  unsigned GetExhaust() const { return bytes[14]; }
  unsigned GetMuffler() const { return bytes[15]; }
  unsigned GetDifferential() const { return bytes[16]; }
};

// The picture numbers of one car: the two small values of its sprite row (Amiga files only) and its
// sprites, -1 where none is stored.
struct CarSpriteRefs {
  int dashboard = 0;      // byte 1 of the row
  int pictureFamily = 0;  // byte 0 of the row
  int bodySprite = -1;
  int choppedSprite = -1;
  int hoodSprite = -1;
  int rearBumperSprite = -1;
  int frontBumperSprite = -1;
};

// One classified ad, of a car or of a part.
struct PartMetadata_t {
  int code = 0;        // the number at the start of the header line
  std::string header;  // empty when the car has no ad
  std::string text;    // lines joined with '\n', indented lines begin with '\t'; at most 2047 bytes
  int price = 0;
};

// A click box relative to the car picture's top-left corner.
struct ClickBox {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

enum CarClickBox {
  CLICK_REAR_BUMPER = 0,
  CLICK_FRONT_BUMPER,
  CLICK_ROOF,
  CLICK_TRANSMISSION,
  CLICK_ENGINE,
  CLICK_REAR_WINDOW,
  CLICK_FRONT_WINDOW,
  CLICK_GAS_CAP,
  kCarClickBoxCount,
};

constexpr int kCarLayoutBytes = 15;

// The metadata of one car model. The 15 layout bytes head the record: the car's 12-byte placement row
// (stored in the file where a name would stand), a free byte (the wheel top once the car model
// computes it) and the gas cap x and y.
struct CarMetadata_t {
  std::array<uint8_t, kCarLayoutBytes> layout{};
  PartMetadata_t ad;
  std::array<ClickBox, kCarClickBoxCount> clickBoxes{};  // boxes a file does not hold stay zero
  int bodySprite = 0;                                    // -1 in an empty record

  int GetGasCapX() const { return layout[13]; }
  int GetGasCapY() const { return layout[14]; }
};
