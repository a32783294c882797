/*
 * Draws the aqueduct stage of the race: the main forward view and the small rear-view mirror, both
 * built from projected channel rows. DrawAqueductView refreshes the rows, shifts them by
 * kRowOrigin, clears the screen, places stars and landmarks, stores the heading and wall colour,
 * then paints the channel through DrawAqueductChannel. DrawAqueductMirror and DrawAqueductOpponent
 * read aqueductHeading, aqueductFrame and the shifted mirror rows, so they rely on
 * DrawAqueductView having run first in the same frame. Both art sets are handled: DOS art uses
 * line-based shapes and DOS road colours, the other art uses palette colours and sprite pictures.
 */
#include <algorithm>
#include <cstdlib>

#include "data/asset_manager.h"
#include "race/picture_pixels.h"
#include "race/racing.h"
#include "race/sim/opponent_pictures.h"
#include "race/sim/road_colors.h"

namespace {

using hmrace::ViewRgb;

// Covers columns 0..319 and rows 4..85; the star range check in DrawAqueductView uses the same
// bounds.
constexpr SDL_Rect kMainClip{0, 4, 320, 82};
// Covers columns 242..317 and rows 8..29, the same box DrawAqueductMirror clears to black.
constexpr SDL_Rect kMirrorClip{242, 8, 76, 22};
// The aqueduct projection puts its rows this many lines lower than the race view.
constexpr int kRowOrigin = 14;

// Half-open test: for kMainClip, y = 85 is inside and y = 86 is not.
bool Inside(const SDL_Rect& clip, int x, int y) {
  return x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
}

// The picture with its top-left corner at (x, y), cut to clip; pixels with alpha 0 skipped.
void BlitClipped(hmrace::RaceCanvas& view, Bitmap* picture, int x, int y, const SDL_Rect& clip) {
  if (!picture) return;
  PicturePixels pixels(picture->GetSurface());
  if (!pixels.Valid()) return;
  // Only the picture rows and columns that land inside clip are visited. For example, with y = 0
  // and kMainClip, r0 = 4 and r1 = min(height, 86); a picture lying wholly outside gives r0 >= r1,
  // so nothing is drawn.
  const int r0 = std::max(0, clip.y - y);
  const int r1 = std::min(pixels.Height(), clip.y + clip.h - y);
  const int c0 = std::max(0, clip.x - x);
  const int c1 = std::min(pixels.Width(), clip.x + clip.w - x);
  for (int r = r0; r < r1; ++r) {
    for (int c = c0; c < c1; ++c) {
      const uint32_t colour = pixels.At(c, r);
      if (PicturePixels::Alpha(colour) != 0) view.Put(x + c, y + r, colour);
    }
  }
}

}  // namespace

// For DOS art, indices 0, 1 and 2 map to road colour entries 0, 2 and 5, and any other index maps
// to 15 (index 4 gives 15). Other art uses the palette, with fallback as its default.
uint32_t Racing::AqueductColor(int index, uint32_t fallback) {
  if (Art() == ART_DOS_SECOND) {
    const int entry = index == 0 ? 0 : index == 1 ? 2 : index == 2 ? 5 : 15;
    return hmrace::DosRoadColor(fallback, entry, true);
  }
  return Hm2PaletteColor(index, fallback);
}

uint32_t Racing::AqueductDosColor(int index, bool mirror) const {
  // Index 10 selects entry 2; every other index selects entry 5 in the mirror and entry 4 in the
  // main view.
  return hmrace::DosRoadColor(0, index == 10 ? 2 : mirror ? 5 : 4, true);
}

void Racing::DrawAqueductView() {
  const hmrace::CarState& p = race.PlayerCar();
  const int segment = hmrace::Clamp(p.segment, 0, hmrace::kAqueductLastSegment);
  // Eighths become a 0..63 sub-position: 3 eighths give 24, and 8 eighths would give 64, which is
  // clamped to 63.
  const int sub = hmrace::Clamp(p.eighths * 8, 0, 63);
  const int lateral = p.lateral;
  const hmrace::AqueductWallPose pose = hmrace::GetAqueductWallPose(lateral);
  const int heading = hmrace::AddHeading(pose.roll, race.GetWallPoseA());
  hmrace::UpdateAqueductRows(aqueductView, lateral, aqueductCamHeight, segment, sub, p.heading,
                             race.GetWallPoseB());
  // Both row sets are shifted by the same amount, so the mirror pass later works on
  // already-shifted rows and must not shift them again.
  for (hmrace::AqueductRow& r : aqueductView.rows) {
    r.floorY -= kRowOrigin;
    r.rimY -= kRowOrigin;
  }
  for (hmrace::AqueductRow& r : aqueductView.mirrorRows) {
    r.floorY -= kRowOrigin;
    r.rimY -= kRowOrigin;
  }
  // Clears rows 4..119, more than the main clip, so nothing from the previous frame survives below
  // the view.
  hmrace::FillBox(View(), 0, 4, 319, 119, 0xFF000000u);
  const hmrace::RotationFrame frame =
      hmrace::RowRotation(aqueductView.rows, hmrace::kAqueductMainRows, heading);
  const bool dos = Art() == ART_DOS_SECOND;

  hmrace::SkyPointPlacement stars[24];
  // Stars are given half the sky scroll that the landmarks get, so they drift more slowly as the
  // heading changes.
  const int starCount =
      hmrace::PlaceAqueductStars(hmrace::SkyScroll(p.heading) / 2, frame, heading, stars, 24);
  for (int i = 0; i < starCount; ++i) {
    const int y = stars[i].y - kRowOrigin;
    if (y < 4 || y > 85 || stars[i].x < 0 || stars[i].x > 319) continue;
    const uint32_t colour = dos ? AqueductDosColor(stars[i].colourIndex, false)
                                : AqueductColor(stars[i].colourIndex, ViewRgb(170, 170, 170));
    View().Put(stars[i].x, y, colour);
  }
  hmrace::AqueductShapePlacement landmarks[3];
  const int landmarkCount =
      hmrace::PlaceAqueductLandmarks(hmrace::SkyScroll(p.heading), frame, heading, landmarks, 3);
  for (int i = 0; i < landmarkCount; ++i) {
    landmarks[i].y -= kRowOrigin;
    DrawAqueductShape(landmarks[i], kMainClip, false);
  }
  // Stored for DrawAqueductChannel, DrawAqueductShape, DrawAqueductOpponent and
  // DrawAqueductMirror, which all read it rather than recompute it.
  aqueductHeading = heading;
  const uint32_t wall = AqueductColor(2, ViewRgb(153, 153, 153));
  // The low byte goes to [0], the next to [1] and the third to [2]; alpha is forced to 255.
  aqueductWallColour[0] = static_cast<uint8_t>(wall);
  aqueductWallColour[1] = static_cast<uint8_t>(wall >> 8);
  aqueductWallColour[2] = static_cast<uint8_t>(wall >> 16);
  aqueductWallColour[3] = 255;
  // The returned frame is kept so that DrawAqueductOpponent can rotate forward-view cars the same
  // way as the channel.
  aqueductFrame = DrawAqueductChannel(aqueductView.rows, hmrace::kAqueductMainRows - 1, aqueductChannel,
                                      aqueductView.segment, kMainClip, true);
}

// rowCount counts row intervals, so rows must hold rowCount + 1 entries. The layers are painted in
// a fixed order, each over the last: body quads, wall lines, floor marks, side objects, shapes,
// bands, then blocks. Reordering these calls changes what covers what.
hmrace::RotationFrame Racing::DrawAqueductChannel(const hmrace::AqueductRow* rows, int rowCount,
                                                  const uint16_t* channel, int base, const SDL_Rect& clip,
                                                  bool mainView) {
  const int heading = aqueductHeading;
  const int right = clip.x + clip.w - 1;
  const int bottom = clip.y + clip.h - 1;
  hmrace::Span spans[120];
  // Scan-converts only the clip's rows and clamps each span's ends to the clip's columns, so fills
  // never leave the clip.
  const auto fill = [&](const hmrace::Quad& q, uint32_t colour) {
    const int n = hmrace::ScanConvertQuad(q, clip.y, bottom, 320, spans, 120);
    for (int i = 0; i < n; ++i)
      hmrace::FillSpan(View(), spans[i].y, std::max<int>(spans[i].xLeft, clip.x),
                       std::min<int>(spans[i].xRight, right), colour);
  };
  const auto fillQuad = [&](const hmrace::ChannelQuad& c, uint32_t colour) {
    hmrace::Quad q;
    std::copy(c.x, c.x + 4, q.x);
    std::copy(c.y, c.y + 4, q.y);
    fill(q, colour);
  };
  const hmrace::RotationFrame frame = hmrace::RowRotation(rows, rowCount + 1, heading);
  const uint32_t brown = AqueductColor(4, hmrace::kHm2Brown);

  hmrace::ChannelQuad quads[42];
  int n = hmrace::BuildChannelQuads(rows, rowCount + 1, frame, quads, 42);
  const uint32_t body = AqueductColor(2, ViewRgb(153, 153, 153));
  // The quads are filled from last to first, so quads earlier in the list are painted over later
  // ones.
  for (int i = n - 1; i >= 0; --i) fillQuad(quads[i], body);

  hmrace::ChannelLine lines[49];
  n = hmrace::BuildChannelWalls(rows, rowCount, channel, base, frame, heading, lines, 49);
  const uint32_t black = AqueductColor(0, ViewRgb(0, 0, 0));
  for (int i = 0; i < n; ++i) {
    const int line[4] = {lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2};
    DrawLine(line, lines[i].colourKind == 0 ? black : brown, clip);
  }
  // The quads buffer is reused for these later layers, with a capacity of 4 for floor marks and 14
  // for side objects.
  n = hmrace::BuildChannelFloorMarks(rows, rowCount, channel, base, frame, heading, quads, 4);
  for (int i = 0; i < n; ++i) fillQuad(quads[i], brown);
  const uint32_t objects = AqueductColor(1, hmrace::kHm2Brown);
  n = hmrace::BuildChannelSideObjects(rows, rowCount, channel, base, frame, heading, quads, 14);
  for (int i = 0; i < n; ++i) fillQuad(quads[i], objects);

  hmrace::AqueductShapePlacement shapes[28];
  n = hmrace::BuildAqueductShapes(rows, rowCount, channel, base, frame, heading, shapes, 28);
  // Any rowCount other than 14 makes the shapes use their mirrored variants.
  for (int i = 0; i < n; ++i) DrawAqueductShape(shapes[i], clip, rowCount != 14);

  n = hmrace::BuildChannelBands(rows, rowCount, channel, base, frame, quads);
  for (int i = 0; i < n; ++i) fillQuad(quads[i], objects);

  const uint32_t side = AqueductColor(1, ViewRgb(136, 119, 119));
  const uint32_t top = AqueductColor(2, ViewRgb(170, 170, 170));
  hmrace::ChannelBox boxes[28];
  n = hmrace::BuildAqueductBlocks(rows, rowCount, channel, base, boxes, 28);
  bool ahead = false;
  for (int i = 0; i < n; ++i) {
    hmrace::BlockFace faces[4];
    const int f = hmrace::BuildBlockFaces(boxes[i], frame, faces);
    for (int k = 0; k < f; ++k) fill(faces[k].quad, faces[k].shade == 2 ? top : side);
    hmrace::Quad front;
    // A block only counts as ahead in the main view, and one qualifying front face is enough.
    if (mainView && hmrace::BuildBlockFrontFace(boxes[i], frame, front) &&
        hmrace::IsBlockAhead(front, clip.y, bottom, 320))
      ahead = true;
  }
  // Only the main-view pass reports the block hit, so the mirror pass cannot overwrite the result.
  if (mainView) race.SetBlockHit(ahead);
  return frame;
}

void Racing::DrawAqueductShape(const hmrace::AqueductShapePlacement& placement, const SDL_Rect& clip,
                               bool mirror) {
  if (Art() != ART_DOS_SECOND) {
    const uint8_t* rect = hmrace::AqueductShapeRect(placement.shape, placement.view);
    if (rect[2] == 0 || rect[3] == 0) return;
    Bitmap* picture = GetHm2LibPicture(hmrace::AqueductShapeSpriteId(placement.shape));
    if (!picture) return;
    PicturePixels pixels(picture->GetSurface());
    if (!pixels.Valid()) return;
    // The source rectangle is {x, y, w, h} within the sprite sheet and is centred on the
    // placement. For example, w = 10 and h = 6 at (100, 50) put the top-left corner at (95, 47).
    const int x0 = placement.x - rect[2] / 2;
    const int y0 = placement.y - rect[3] / 2;
    for (int j = 0; j < rect[3]; ++j) {
      const int sy = rect[1] + j;
      if (sy >= pixels.Height()) break;
      if (y0 + j < clip.y || y0 + j >= clip.y + clip.h) continue;
      for (int i = 0; i < rect[2]; ++i) {
        const int sx = rect[0] + i;
        if (sx >= pixels.Width()) break;
        if (!Inside(clip, x0 + i, y0 + j)) continue;
        const uint32_t colour = pixels.At(sx, sy);
        if (PicturePixels::Alpha(colour) != 0) View().Put(x0 + i, y0 + j, colour);
      }
    }
    return;
  }
  // Shape 0 goes to group 0, shape 1 to group 1, and all later shapes to group 2. Only group 2
  // uses sub-entries: shape - 2, plus 3 when mirrored, so shape 4 mirrored gives sub 5.
  const int group = placement.shape == 0 ? 0 : placement.shape == 1 ? 1 : 2;
  const int sub = group < 2 ? 0 : placement.shape - 2 + (mirror ? 3 : 0);
  if (group >= static_cast<int>(dosHazardShapes.size()) ||
      sub >= static_cast<int>(dosHazardShapes[group].size()))
    return;
  const std::vector<DosShapePart>& entries = dosHazardShapes[group][sub];
  static constexpr int kViewEntry[7] = {3, 4, 2, 5, 1, 6, 0};
  // While the heading magnitude stays below 55, an unrotated entry is chosen by view: view 0 uses
  // entry 3 and view 6 uses entry 0.
  if (std::abs(aqueductHeading) < 55) {
    const int entry = kViewEntry[hmrace::Clamp(placement.view, 0, 6)];
    if (entry >= static_cast<int>(entries.size())) return;
    for (const DosShapeLine& l : entries[entry])
      DrawShapeSpan(placement.x + l.x, placement.x + l.x + l.length, placement.y + l.y, l.colour, clip);
    return;
  }
  if (entries.size() <= 3) return;
  int cx, cy;
  // Once rotated, every line of entry 3 is turned about the placement frame. bx and by shift the
  // result so that the rotated base point lands on placement.x and placement.y.
  hmrace::RotatePoint(placement.frame, placement.baseX, placement.baseY, cx, cy);
  const int bx = placement.x - cx;
  const int by = placement.y - cy;
  for (const DosShapeLine& l : entries[3]) {
    int x1, y1, x2, y2;
    hmrace::RotatePoint(placement.frame, placement.baseX + l.x, placement.baseY + l.y, x1, y1);
    hmrace::RotatePoint(placement.frame, placement.baseX + l.x + l.length, placement.baseY + l.y, x2, y2);
    const int line[4] = {bx + x1, by + y1, bx + x2, by + y2};
    // Only the low four bits of the line colour choose the DOS road colour entry.
    DrawLine(line, hmrace::DosRoadColor(0, l.colour & 0xF, true), clip);
  }
}

void Racing::DrawAqueductOpponent(int view) {
  // Views above 8 are mirror views; at most 8 are forward views.
  const bool mirror = view > 8;
  const hmrace::CarState& opp = viewOpponent;
  const hmrace::CarState& me = viewPlayer;
  const hmrace::AqueductCarViewResult carView =
      hmrace::AqueductCarView(opp.lateral, aqueductView.previousPose, aqueductHeading);
  const int column = carView.view;
  // When the car is not seen from column 3, view 0 is not drawn and view 1 is drawn with view 2's
  // sprites.
  if (column != 3) {
    if (view == 0) return;
    if (view == 1) view = 2;
  }
  const bool cop = opponentKind == hmrace::kPoliceKind;
  const int c = column < 0 || cop ? 3 : column;
  Bitmap* pic = cop ? GetOpponentCarSprite(view) : &rotatedSprites[view][c];
  if (!pic || !pic->GetSurface() || pic->GetSurface()->w <= 0 || pic->GetSurface()->h <= 0) return;
  const int w = pic->GetSurface()->w;
  const int h = pic->GetSurface()->h;
  const int anchor = cop ? (view < 2 ? 0 : w / 2) : rotatedOffsetX[view][3];
  int8_t ox = static_cast<int8_t>(cop ? anchor : rotatedOffsetX[view][c]);
  int8_t oy = static_cast<int8_t>(cop ? 0 : rotatedOffsetY[view][c]);
  // Offsets are recomputed from the rotated bounds when no column applies, or for a police car
  // seen off column 3.
  if (column < 0 || (cop && column != 3)) hmrace::RotatedBounds(w, h, carView.heading, anchor, ox, oy);
  // d is the gap in eighths of a segment. For example, opponent segment 5, eighth 2 against player
  // segment 4, eighth 7 gives 8 - 5 = 3.
  int d = (opp.segment - me.segment) * 8 + (opp.eighths - me.eighths);
  if (view == 0) d += 16;
  if (d < -2 && view == 2) d += 8;
  const int lift = hmrace::AqueductCarLift(opp.lateral, aqueductView.previousPose);
  int x, y;
  if (mirror) {
    x = hmrace::AqueductMirrorX(me.lateral, -d, opp.lateral, 10 - me.heading);
    y = hmrace::AqueductMirrorY(aqueductCamHeight, -d, lift);
  } else {
    // The forward view uses the distance's magnitude plus 4, so d = 3 projects at 7.
    const int dd = std::abs(d) + 4;
    x = hmrace::AqueductScreenX(me.lateral, dd, opp.lateral, me.heading);
    y = hmrace::AqueductScreenY(aqueductCamHeight, dd, lift, race.GetWallPoseB());
    if (view == 2 || view == 3) y = std::min(y, 98);
  }
  // Moves y to the same shifted row origin as the rows built in DrawAqueductView.
  y -= kRowOrigin;
  const hmrace::RotationFrame frame =
      mirror ? hmrace::RowRotation(aqueductView.mirrorRows, hmrace::kAqueductMirrorRows, aqueductHeading)
             : aqueductFrame;
  hmrace::RotatePoint(frame, x, y, x, y);
  x -= ox;
  y += oy;
  // By default the sprite sits 3 pixels right of the point with its bottom edge on it.
  int cornerX = x + 3, cornerY = y - h;
  if (view == 0) {
    // For view 0 the left edge is never placed right of column 0.
    cornerX = std::min(0, x - 64 - w);
    cornerY = y;
  } else if (view == 1) {
    cornerX = x - w;
    cornerY = y - h + 17;
  } else if ((view == 2 || view == 3) && cornerY + h > 84) {
    cornerY = 85 - h;
  }
  BlitClipped(View(), pic, cornerX, cornerY, mirror ? kMirrorClip : kMainClip);
}

// Needs aqueductHeading and the shifted mirror rows left by DrawAqueductView in the same frame.
void Racing::DrawAqueductMirror() {
  hmrace::FillBox(View(), 242, 8, 317, 29, 0xFF000000u);
  const hmrace::RotationFrame frame =
      hmrace::RowRotation(aqueductView.mirrorRows, hmrace::kAqueductMirrorRows, aqueductHeading);
  hmrace::SkyPointPlacement stars[12];
  const int n =
      hmrace::PlaceAqueductMirrorStars(hmrace::SkyScroll(race.PlayerCar().heading), frame, 0, stars, 12);
  const bool dos = Art() == ART_DOS_SECOND;
  for (int i = 0; i < n; ++i) {
    int x = stars[i].x, y = stars[i].y - kRowOrigin;
    // Stars are rotated only when the heading is non-zero; at heading 0 they are plotted where
    // placed.
    if (aqueductHeading != 0) hmrace::RotatePoint(frame, x, y, x, y);
    if (!Inside(kMirrorClip, x, y)) continue;
    View().Put(x, y,
               dos ? AqueductDosColor(stars[i].colourIndex, true)
                   : AqueductColor(stars[i].colourIndex, ViewRgb(170, 170, 170)));
  }
  // Uses the second half of aqueductChannel and mainView false, so the block-hit state is left to
  // the main view.
  const hmrace::RotationFrame mframe = DrawAqueductChannel(
      aqueductView.mirrorRows, hmrace::kAqueductMirrorRows - 1, aqueductChannel + hmrace::kAqueductSegments,
      aqueductView.mirrorSegment + 1, kMirrorClip, false);
  // k counts segments past the start tree, and it is drawn only for k in 0..7; a player at segment
  // 12 with the tree at 9 gives k = 2.
  const int k = race.PlayerCar().segment - startTreeSegment - 1;
  if (startTreeSegment >= 0 && k >= 0 && k < 8) {
    const hmrace::AqueductRow* m = aqueductView.mirrorRows;
    const int y = m[k].floorY;
    // The x position is interpolated along the strip edge from mirror row 8 to row 0, at row k's
    // floor. For example, floors 10 and 20 with edges 250 and 240 give x = 245 at y = 15, then 246
    // after the +1. Equal floors fall back to row 0 to avoid dividing by zero.
    int x = m[8].floorY == m[0].floorY
                ? m[0].stripLeftX
                : m[8].stripLeftX +
                      (y - m[8].floorY) * (m[0].stripLeftX - m[8].stripLeftX) / (m[0].floorY - m[8].floorY);
    x += 1;
    int ty = y;
    if (aqueductHeading != 0) hmrace::RotatePoint(mframe, x, ty, x, ty);
    DrawMirrorStartTree(k, x, ty, true, kMirrorClip);
  }
  const hmrace::OpponentAi& ai = race.GetOpponentAi();
  // Only view states above 8 are drawn here, which DrawAqueductOpponent treats as mirror views.
  if (opponentPresent && !ai.viewHidden && ai.viewState > 8) DrawAqueductOpponent(ai.viewState);
}
