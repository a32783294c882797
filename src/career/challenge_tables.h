#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Whether an opponent takes the player's bet: three small tables of the game's data file compare the
// two cars and the driver's temperament; a sticker and the racer's record add to it; a roll decides.

// What the decision is made from.
struct BetOddsInput {
  int32_t playerWeightClass = 4;
  int32_t playerEngineClass = 0;
  // The opponent's car record; the player's values when the opponent has none.
  int32_t opponentWeightClass = 4;
  int32_t opponentEngineClass = 0;
  int32_t driverTrait = 0;  // the opponent driver's trait from the game's driver data
  // The player's sticker: 0 none, 1 a custom sticker image, otherwise the car's sticker code + 1.
  int32_t decal = 0;
  int32_t winMargin = 0;  // the racer's win margin from the racer pool
};

// The data file holds the tables back to back from this offset to kChallengeTablesEnd.
constexpr size_t kChallengeTablesOffset = 1832;
constexpr size_t kChallengeTablesEnd = 1892;

// Reads the process-wide tables (car rating, driver factor, acceptance) from the current game's data
// file. A file too short for them leaves them as they are (all zero until one is read) and returns
// false.
bool LoadChallengeTables(const std::vector<uint8_t>& dataFile);
// count big-endian 16-bit values from src, as int32.
void ReadU16BETable(const uint8_t* src, int32_t* out, int count);
// Bet kinds 0..3 (others are clamped); the caller draws the roll. Accepts when the roll does not
// exceed the opponent's willingness.
bool OpponentAcceptsBet(const BetOddsInput& in, int betKind, int roll);
