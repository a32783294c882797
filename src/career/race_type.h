#pragma once

#include <cstdint>

// The kind of a race: 0 drag, 1 road, 2 the Aqueduct, 3 Vodada Divad.
enum RaceType : int32_t {
  RACE_DRAG = 0,
  RACE_ROAD = 1,
  RACE_AQUEDUCT = 2,
  RACE_GRUDGE_NIGHT = 3,
};
