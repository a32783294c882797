#pragma once

#include <cstdint>

// How a race ended, as the race object describes it for the race end and the challenge: made once
// when the driving scene settles the race.
namespace hmrace {

struct RaceEndContext {
  uint16_t endFlags = 0;  // the player's
  bool playerWon = false;
  bool playerLost = false;
  bool pinkSlip = false;
  bool vsKing = false;  // set by the driving scene's race end
  int32_t bet = 0;
  bool dragRace = false;
  bool secondGame = false;
  bool aqueduct = false;
  bool grudge = false;
  bool tiresBlown = false;
  int32_t copFine = 0;
  int32_t bankroll = 0;
  int32_t playerSpeed = 0;  // mph at the end
  int32_t carValue = 0;
  int32_t carBodyValue = 0;
};

// What a crash costs: 0 after a bust or without a crash, 1 in a pink-slips race, 4 above 90 mph,
// 3 above 30 mph, else 2.
int RaceCrashOutcome(const RaceEndContext& c);
// The bet is paid unless the player was busted or the race was called off (end flags 0x40, 0x80).
bool RaceBetSettled(const RaceEndContext& c);

}  // namespace hmrace
