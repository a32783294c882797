#pragma once

#include <cstdint>
#include <vector>

#include "data/formats/art_source.h"

// Everything of the course that does not come from the track variant: the town with its cross
// streets and buildings, the drag strip with its bumps, the random roadside objects, start and
// finish, overhead structures, cruise destinations, the second game's ground planes and hazards,
// and the Vodada Divad strip. Every builder draws from the caller's race random state in a fixed
// order, so the same seed gives the same course.
namespace hmrace {

// The whole road for a game and art source; with the second game's DOS pictures its own road part.
void BuildRoadSegments(uint16_t* planes, uint32_t& rng, ArtSource art, bool secondGame);
// The road part 180..989 used with the second game's DOS pictures (amigaArt is 0 on that path; the
// odds are written with it).
void BuildRoadSegmentsHm2Dos(uint16_t* planes, uint32_t& rng, int amigaArt);
// The drag strip's two bump sequences and the object at 385.
void AddStripBumps(uint16_t* planes);
// The Vodada Divad course: the drag strip's segments 191..307 moved to the start, nothing after.
void BuildGrudgeStrip(uint16_t* planes);
// The second game's ground planes over segments 380..count-1, with the drop bit on the right where
// the right ground falls below zero.
void BuildGroundPlanes(uint16_t* planes, int count);
// The second game's rocks, sideways hazards and rock piles; nothing unless secondGame is 1.
void PlaceHm2Hazards(uint16_t* planes, uint32_t& rng, int secondGame);

// Which lib.p picture shows each of the second game's three road hazards, and which part of it at
// each distance row 0..10. Process-wide: the built-in copy unless a load succeeded.
constexpr int kHazardCount = 3;
constexpr int kHazardDistanceRows = 11;

// From the second game's Amiga executable; false (and the built-in copy unless a table was loaded
// before) when a record is missing, names another picture or has an empty rectangle.
bool LoadHazardShapeTable(const std::vector<uint8_t>& exe);
// Back to the built-in copy.
void ResetHazardShapeTable();
// lib.p picture of hazard 0..2; 0 for any other hazard.
int HazardShapeSpriteId(int hazard);
// The four bytes x, y, w, h; four zero bytes outside the hazards and rows.
const uint8_t* HazardShapeRect(int hazard, int distanceRow);
// The same from the built-in copy, whatever has been loaded since.
const uint8_t* BuiltinHazardShapeRect(int hazard, int distanceRow);

}  // namespace hmrace
