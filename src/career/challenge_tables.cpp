/*
 * Decides whether an opponent takes a bet, using three process-wide tables read from the game's
 * data file. Car ratings are indexed by a weight row and an engine class, the driver factor by
 * trait and bet column, and acceptance by bet kind and outcome. A sticker and the racer's win
 * margin then raise the threshold that the roll must not exceed. Until LoadChallengeTables
 * succeeds, every table is zero.
 */
#include "career/challenge_tables.h"

#include <algorithm>

namespace {

int32_t gCarRating[9];     // weight row * 3 + engine class
int32_t gDriverFactor[9];  // driver trait * 3 + bet column
int32_t gAcceptance[12];   // bet kind * 3 + outcome

// Weight classes up to 2 use row 0, 3..6 use row 1, and 7 and above use row 2.
int WeightRow(int weightClass) {
  if (weightClass <= 2) return 0;
  return weightClass <= 6 ? 1 : 2;
}

// Bet kind 0 uses column 0 and kind 3 uses column 2; kinds 1 and 2 share column 1.
int BetColumn(int betKind) {
  if (betKind == 0) return 0;
  return betKind == 3 ? 2 : 1;
}

int CarRating(int weightClass, int engineClass) {
  return gCarRating[WeightRow(weightClass) * 3 + std::clamp(engineClass, 0, 2)];
}

}  // namespace

void ReadU16BETable(const uint8_t* src, int32_t* out, int count) {
  // Big-endian, so the bytes 0x01, 0x2C give 300.
  for (int i = 0; i < count; ++i) out[i] = src[2 * i] << 8 | src[2 * i + 1];
}

bool LoadChallengeTables(const std::vector<uint8_t>& dataFile) {
  // The 60 bytes hold 30 16-bit values, 9 + 9 + 12, read from offsets 0, 18 and 36.
  if (dataFile.size() < kChallengeTablesEnd) return false;
  const uint8_t* p = dataFile.data() + kChallengeTablesOffset;
  ReadU16BETable(p, gCarRating, 9);
  ReadU16BETable(p + 18, gDriverFactor, 9);
  ReadU16BETable(p + 36, gAcceptance, 12);
  return true;
}

bool OpponentAcceptsBet(const BetOddsInput& in, int betKind, int roll) {
  betKind = std::clamp(betKind, 0, 3);
  const int player = CarRating(in.playerWeightClass, in.playerEngineClass);
  const int opponent = CarRating(in.opponentWeightClass, in.opponentEngineClass);
  const int driver = gDriverFactor[std::clamp(in.driverTrait, 0, 2) * 3 + BetColumn(betKind)];
  // 0: the player's car is clearly better; 2: the opponent's is; 1: close.
  int outcome = 1;
  // The driver factor is added only on the opponent's side of the "player clearly better" test.
  if (opponent + driver < player) {
    outcome = 0;
  } else if (player < opponent) {
    outcome = 2;
  }
  const int base = gAcceptance[betKind * 3 + outcome];
  int stickerBonus = 0;
  if (in.decal != 0) stickerBonus = in.decal % 2 != 0 ? 4 : 6;
  // For example, base 20, winMargin 2 and an odd decal value give 4 + 20 + 20*2/4 = 34, so rolls
  // up to 34 accept. The product is computed in 64 bits.
  const int64_t value = stickerBonus + base + int64_t{base} * in.winMargin / 4;
  return roll <= value;
}
