#pragma once

#include <cstdint>

#include "career/race_type.h"

// The player's standing, held by value in the State; the career rules work on it.
struct Reputation {
  int32_t drag_rep = 0;
  int32_t road_rep = 0;
  int32_t races_completed = 0;
  int32_t drag_wins = 0;
  int32_t road_wins = 0;
  int32_t aqueduct_rep = 0;
  int32_t grudge_won = 0;
  // Second game: 0 King not beaten, 1 beaten in a drag race, 2 beaten in a road race.
  int32_t king_stage = 0;

  // counts: the race was for money, a pink slip or against the King. Reputations may go below 0.
  void RecordRace(RaceType type, bool won, bool counts, bool kingRace, bool secondGame);
  // 0..6; 0, the King is ready, also with no active racer left.
  int GetStanding(int activeRacers, bool secondGame) const;
  bool IsKingReady(int activeRacers, bool secondGame) const {
    return GetStanding(activeRacers, secondGame) == 0;
  }
  int GetTotalWins() const { return drag_wins + road_wins; }
};
