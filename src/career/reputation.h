#pragma once

#include <cstdint>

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
};
