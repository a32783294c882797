#pragma once

#include <cstdint>
#include <vector>

#include "data/formats/art_source.h"

// A race's course and the tables it is built from, as the game and the race set-up use them.
namespace hmrace {

// Fills the track planes (kTrackPlaneValues entries) as a race set-up does: the road from the
// career's seed, the track variant's pieces, the second game's hazards, and for a Vodada Divad run
// the grudge strip. The same inputs always give the same planes.
void BuildRaceCourse(uint16_t* planes, uint32_t seed, int trackVariant, int game, ArtSource art, bool grudge);

// Loads the race tables that the Amiga executable image of game 0 or 1 holds: physics, scoring and
// track variants, the second game's sine table, and with Amiga pictures the second game's hazard
// shapes. A table that is missing or refused keeps its values and is reported through the race
// warning sink. Returns how many tables were refused.
int LoadRaceTables(const std::vector<uint8_t>& exe, int game, ArtSource art);

}  // namespace hmrace
