#include <algorithm>
#include <climits>

#include "data/asset_manager.h"
#include "race/racing.h"
#include "race/sim/race_records.h"

namespace {

using hmrace::TrackPlane;

constexpr uint16_t kDropRight = 0x8000;

}  // namespace

void Racing::DrawRoadsideObjects(int farRow) {
  const int grudgeStart = hmrace::CourseBounds(hmrace::RaceKind::Grudge).start + 4;
  const bool grudge = race.GetRaceKind() == hmrace::RaceKind::Grudge;
  const bool hm2 = IsHm2RoadRace();
  const bool hillOcclusion = context_.assets && context_.assets->hill_occlusion;
  if (hm2) {
    for (int i = hmrace::kProjectedRows - 1; i >= 1; --i) {
      if ((Plane(TrackPlane::RightObjects, rows[i].segment) & kDropRight) &&
          !(Plane(TrackPlane::RightObjects, rows[i - 1].segment) & kDropRight)) {
        dropStartSegment = rows[i].segment;
        dropStartRow = i;
        break;
      }
    }
  }
  const int firstRow = hm2 ? hmrace::kProjectedRows - 1 : std::min(farRow, hmrace::kProjectedRows - 1);
  for (int r = firstRow; r >= 1; --r) {
    clipRow = INT_MAX;
    if (hm2) {
      DrawHm2HillSides(r, hillAhead);
      if (r <= farRow) {
        DrawRoadSurface(farRow, r - 1);
      } else {
        // Behind the crest: only what stands high enough to be seen over it.
        DrawHm2Bridge(r);
        DrawHm2DropWall(r);
        continue;
      }
    }
    if (hillOcclusion) {
      int highest = rows[0].y;
      for (int i = 1; i < r; ++i) highest = std::min(highest, rows[i].y);
      clipRow = highest;
    }
    if (grudge && rows[r].segment == grudgeStart) DrawGrudgeStartTree(r);
    if (hm2) {
      DrawHm2Bridge(r);
      DrawHm2DropWall(r);
    }
  }
  clipRow = INT_MAX;
  if (grudge && rows[0].segment == grudgeStart) DrawGrudgeStartTree(0);
}
