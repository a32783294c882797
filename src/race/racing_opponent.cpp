/*
 * Picks the opponent car's picture for its view state and places it on the race view.
 * GetOpponentCarSprite chooses among the DOS, police, rotated and per-kind sprite tables that the
 * sprite builders fill. DrawOpponentCar measures the opponent's distance from the player, projects
 * it through the track's curve and elevation planes, and blits the picture. The anchoring depends
 * on the view: view 0 is kept at the left edge, view 1 sits at its bottom-right corner, and
 * farther views may be cut off at a crest.
 */
#include <algorithm>

#include "data/asset_manager.h"
#include "race/picture_pixels.h"
#include "race/racing.h"
#include "race/sim/opponent_pictures.h"
#include "race/sim/plane_lookup.h"

Bitmap* Racing::GetOpponentCarSprite(int view) {
  // Views outside 0..12 have no slot in the thirteen-entry tables.
  if (view < 0 || view > 12) return nullptr;
  const bool cop = opponentKind == hmrace::kPoliceKind;
  if (Art() == ART_DOS_FIRST || (UsesHm2DosOpponentArt() && !aqueductRace))
    return cop ? &dosCopSprites[view] : &dosOpponentSprites[view];
  // Second-game rotated art uses the upright column 3 of the tilt table.
  if (Game() == 1 && !useFirstGameSprites) return cop ? &copSprites[view] : &rotatedSprites[view][3];
  // Kinds outside 1..6 fall back to kind 0's pictures.
  const int kind = opponentKind >= 1 && opponentKind <= 6 ? opponentKind : 0;
  return &opponentSprites[kind][view];
}

void Racing::DrawOpponentCar(int farRow) {
  const bool shown = flybyActive ? flybyShowOpponent : opponentPresent;
  if (!shown) return;
  const hmrace::OpponentAi& ai = race.GetOpponentAi();
  // Views beyond 8 are never drawn here, even though the builders make pictures for 9..12.
  if (ai.viewHidden || ai.viewState > 8) return;
  const int view = ai.viewState;
  if (aqueductRace) {
    DrawAqueductOpponent(view);
    return;
  }
  Bitmap* pic = GetOpponentCarSprite(view);
  if (!pic || !pic->GetSurface()) return;
  const int w = pic->GetSurface()->w;
  const int h = pic->GetSurface()->h;
  // Distance in eighths of a segment: two segments and three eighths ahead gives 2*8+3 = 19.
  const int d = (viewOpponent.segment - viewPlayer.segment) * 8 + (viewOpponent.eighths - viewPlayer.eighths);
  // View 0 is pushed 20 eighths deeper and the others 4, never below 4; d = -10 at view 2 gives
  // max(4, -6) = 4.
  const int depth = std::max(4, d + (view == 0 ? 20 : 4));
  // Curve and elevation are read one segment beyond the opponent.
  const int s = hmrace::ClampSegment(viewOpponent.segment + 1);
  const int curve =
      viewPlayer.heading - hmrace::SignedPlaneAtSegment(trackPlanes, hmrace::TrackPlane::Curve, s);
  const int elevation =
      viewPlayer.elevation - hmrace::SignedPlaneAtSegment(trackPlanes, hmrace::TrackPlane::Elevation, s);
  const int x = ProjectX(viewPlayer, depth, curve, viewOpponent.lateral);
  int y = ProjectY(depth, elevation, 100);
  if (view == 0) {
    // The left edge x - 64 - w is capped at 0, so the picture never starts right of the view's
    // left edge.
    BlitSprite(pic, std::min(0, x - 64 - w), y, false, false, 0, 0, 0, 0);
    return;
  }
  if (view == 1) {
    BlitSprite(pic, x, y + 17, true, true, 0, 0, 0, 0);
    return;
  }
  const RowProjection& far = rows[hmrace::Clamp(farRow, 0, hmrace::kProjectedRows - 1)];
  const bool hillOcclusion = context_.assets && context_.assets->hill_occlusion;
  // Beyond the far row's segment (far row 13 or nearer, with the asset flag set), only the rows
  // above far.y are drawn: top y-h = 40 and far.y = 50 leave 10 rows.
  if (farRow <= 13 && s > far.segment && hillOcclusion) {
    const int visible = far.y - (y - h);
    if (visible > 0) BlitSprite(pic, x - w / 2, y - h, false, false, 0, 0, w, visible);
    return;
  }
  // Otherwise the car's bottom is kept no higher than the far row; view 2 is also held at row 87
  // or 85, depending on the art.
  y = std::max(far.y, y);
  if (view == 2) y = std::min(y, Art() == ART_DOS_FIRST ? 87 : 85);
  BlitSprite(pic, x - w / 2, y, false, true, 0, 0, 0, 0);
}
