#pragma once

#include <cstdint>

// Lateral road edges of a segment and the projections of the door-mirror view. Lateral values are
// road units: the normal road spans 1500..3300, a narrowed side moves its edge to 2000 or 2800.
namespace hmrace {

// The first game's rule, from a segment's Flags entry: both-sides narrowing gives 2000..2800,
// otherwise the left narrowing wins over the right.
void RoadEdges(uint16_t segmentFlags, int16_t& left, int16_t& right);
// The second game's rule. Outside race mode every narrowing gives 2000..2800; in race mode a
// one-sided narrowing closes the road to a single edge (3300 left, 1500 right).
void RoadEdgesHm2(uint16_t segmentFlags, bool raceMode, int16_t& left, int16_t& right);

// The door-mirror strip is centred on column 280 with its horizon at row 36. Integer arithmetic
// with truncation and 16-bit wrapping as the original's; a depth of 0 counts as 1 only in the
// rounding term and the division. The rounding variants serve the first game's mirror.
int MirrorProjectX(int carLateral, int depth, int lateral, int curve);
int MirrorProjectXTrunc(int carLateral, int depth, int lateral, int curve);
int MirrorProjectY(int depth, int height, int elevation);
int MirrorProjectYTrunc(int depth, int height, int elevation, int eyeHeight);

// Units the second game's road view drops while a car slides off after a crash, after n ticks.
int CrashDrop(int crashSlideTicks);

}  // namespace hmrace
