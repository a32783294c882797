/*
 * Loads the DOS vector shapes and draws them, along with cut-outs of DOS pictures, into the race
 * view. DrawShape walks one size of a shape line by line, and DrawShapeSpan clips each line and
 * fills it in a road palette colour. DrawScaledDosPicture picks one of seven sizes laid out along
 * a picture's top rows and copies its visible part through DrawPictureRegion. DrawDosOverhead and
 * DrawDosRockPile build scenery from these, and GetDosPicture caches built bitmaps by id.
 */
#include <algorithm>

#include "data/asset_manager.h"
#include "data/formats/dos_exe.h"
#include "race/picture_pixels.h"
#include "race/racing.h"
#include "race/sim/opponent_pictures.h"
#include "race/sim/road_colors.h"

namespace {

// Seven sizes of a DOS picture side by side from its row 0, smallest first: {x, width, height}.
constexpr int kPictureCells[7][3] = {{256, 8, 8},   {240, 16, 13}, {208, 32, 19}, {168, 40, 24},
                                     {120, 48, 30}, {64, 56, 37},  {0, 64, 43}};
// Rock piles by distance 0..12: {rise, spacing} and the gaps {a, b}.
constexpr int kRockSteps[13][2] = {{15, 17}, {13, 15}, {10, 12}, {9, 10}, {7, 10}, {5, 10}, {5, 10},
                                   {2, 10},  {2, 10},  {2, 10},  {2, 10}, {2, 10}, {2, 10}};
// Only rows 2..12 of column 1 and rows 0..10 of column 0 are read, because DrawDosRockPile indexes
// with d and d + 2 after clamping d to 0..10.
constexpr int kRockGaps[13][2] = {{13, 13}, {11, 8}, {9, 6}, {7, 5}, {4, 5}, {3, 3}, {2, 3},
                                  {2, 3},   {2, 3},  {2, 3}, {2, 3}, {2, 3}, {2, 3}};
constexpr int kDosOverheadColour = 10;

}  // namespace

// Without an asset manager nothing is loaded. The second DOS art parses both the hazard grids and
// the shapes from the shape data through one index block read from the executable. Any other art
// source leaves dosShapes as it was.
void Racing::LoadDosShapes() {
  AssetManager* assets = context_.assets;
  if (!assets) return;
  const ArtSource art = Art();
  if (art == ART_DOS_SECOND) {
    const std::vector<uint8_t> index = assets->ReadDosExeBlock(kHm2ShapeIndexSegment, kHm2ShapeIndexOffset,
                                                               kHm2ShapeIndexRowSize * kHm2ShapeIndexRows);
    dosHazardShapes = ReadDosShapeGrids(assets->GetDosShapeData(), index);
    dosShapes = ReadDosShapes(assets->GetDosShapeData(), index);
  } else if (art == ART_DOS_FIRST) {
    dosShapes = ReadDosExeShapes(assets->GetDosExeData());
  }
}

// Only 32-bit pictures are copied. Source pixels outside the picture are skipped rather than
// clamped, and zero-alpha pixels are not drawn, so the picture acts as a cut-out.
void Racing::DrawPictureRegion(Bitmap* picture, SDL_Rect source, int x, int y) {
  if (!picture || !picture->GetSurface() || picture->GetSurface()->format->BytesPerPixel != 4) return;
  PicturePixels pixels(picture->GetSurface());
  if (!pixels.Valid()) return;
  SDL_Surface* view = viewSurface.get();
  for (int j = 0; j < source.h; ++j) {
    const int sy = source.y + j;
    if (sy < 0 || sy >= pixels.Height()) continue;
    for (int i = 0; i < source.w; ++i) {
      const int sx = source.x + i;
      if (sx < 0 || sx >= pixels.Width()) continue;
      const uint32_t colour = pixels.At(sx, sy);
      if (PicturePixels::Alpha(colour) != 0) PutPixel(view, x + i, y + j, colour);
    }
  }
}

// Both ends are inclusive and clamped to clip: with clip x 10 and width 300, a span from -5 to 20
// fills 10..20.
void Racing::DrawShapeSpan(int x0, int x1, int y, int colourIndex, const SDL_Rect& clip) {
  if (y < clip.y || y >= clip.y + clip.h || colourIndex < 0 || colourIndex >= hmrace::kDosRoadPaletteSize)
    return;
  hmrace::FillSpan(View(), y, std::max(x0, clip.x), std::min(x1, clip.x + clip.w - 1),
                   hmrace::DosRoadColor(0, colourIndex, true));
}

// With facing -1 each run is mirrored about x: a line at offset 3 with length 5 from origin 100
// covers 92..97 instead of 103..108. An unknown kind or size draws nothing.
void Racing::DrawShape(int kind, int x, int y, int size, int facing, const SDL_Rect& clip) {
  if (kind < 0 || kind >= static_cast<int>(dosShapes.size())) return;
  const DosShape& shape = dosShapes[kind];
  if (size < 0 || size >= static_cast<int>(shape.size())) return;
  for (const DosShapeLine& line : shape[size]) {
    if (facing == -1) {
      const int right = x - line.x;
      DrawShapeSpan(right - line.length, right, y + line.y, line.colour, clip);
    } else {
      const int left = x + line.x;
      DrawShapeSpan(left, left + line.length, y + line.y, line.colour, clip);
    }
  }
}

void Racing::DrawShapeAtRow(int kind, int x, int y, int row, int facing, const SDL_Rect& clip) {
  // The origin is held at row 87 or above.
  DrawShape(kind, x, std::min(y, 87), hmrace::ShapeSize(row, 6), facing, clip);
}

// Ids below 2000 are palette variants from the asset manager; others come from the GetDosPicture
// cache. Anchor 1 right-aligns the cell on x and anchor 0 centres it on x and y. Any other anchor
// keeps x as the left edge, and every anchor except 0 puts the bottom edge at y.
void Racing::DrawScaledDosPicture(int pictureId, int x, int y, int row, int anchor, const SDL_Rect& clip) {
  Bitmap* picture = nullptr;
  if (pictureId < 2000) {
    if (context_.assets) picture = context_.assets->GetDosPaletteVariant(pictureId, {}, false);
  } else {
    picture = GetDosPicture(pictureId);
  }
  if (!picture) return;
  const int* cell = kPictureCells[hmrace::ShapeSize(row, 6)];
  const int w = cell[1];
  const int h = cell[2];
  if (anchor == 1) x -= w;
  if (anchor == 0) x -= w / 2;
  y -= anchor == 0 ? h / 2 : h;
  const SDL_Rect dest{x, y, w, h};
  SDL_Rect cut;
  // The source is shifted by as much as the destination was cut: with cell x 240 and a destination
  // at x -4, copying starts at picture column 244.
  if (!SDL_IntersectRect(&dest, &clip, &cut)) return;
  DrawPictureRegion(picture, SDL_Rect{cell[0] + (cut.x - x), cut.y - y, cut.w, cut.h}, cut.x, cut.y);
}

// The frame is drawn from layer k = thickness down to 1. Each layer adds a one-pixel column k
// pixels outside each side and a bar at top + k - 1. A sign is then drawn at the midpoint.
void Racing::DrawDosOverhead(int left, int right, int top, int bottom, int row, int thickness, uint16_t flags,
                             bool city, const SDL_Rect& clip) {
  for (int k = thickness; k >= 1; --k) {
    for (int y = std::max(top, clip.y); y <= std::min(bottom, clip.y + clip.h - 1); ++y) {
      DrawShapeSpan(left - k, left - k, y, kDosOverheadColour, clip);
      DrawShapeSpan(right + k, right + k, y, kDosOverheadColour, clip);
    }
    DrawShapeSpan(left, right, top + k - 1, kDosOverheadColour, clip);
  }
  const int mid = (left + right) >> 1;
  const bool bigSign = signPicture >= 2000;
  // Flag 0x1000 wins over 0x2000, which wins over the city choice; 0x4000 only picks between two
  // variants.
  if (flags & 0x1000) {
    DrawShapeAtRow(13, mid, top, row, 1, clip);
  } else if (flags & 0x2000) {
    DrawScaledDosPicture(bigSign ? signPicture : 258, mid, top, row, 0, clip);
  } else if (!city) {
    DrawShapeAtRow((flags & 0x4000) ? 12 : 14, mid, top, row, 1, clip);
  } else {
    const int id = bigSign ? ((flags & 0x4000) ? 2049 : 2050) : ((flags & 0x4000) ? 261 : 262);
    DrawScaledDosPicture(id, mid, top, row, 0, clip);
  }
}

// Distance is clamped to 0..10, and the three nearest distances shift the pile sideways by 100, 40
// or 10 pixels times direction. With d 3 and direction 1, base rocks land at x, x + 10 and x + 17,
// and upper rocks land 9 pixels higher at x + 5 and x + 8.
void Racing::DrawDosRockPile(int x, int y, int distance, int direction, const SDL_Rect& clip) {
  const int d = std::max(0, std::min(distance, 10));
  const int dir = direction;
  if (d == 0) x += dir * 100;
  if (d == 1) x += dir * 40;
  if (d == 2) x += dir * 10;
  const int rise = kRockSteps[d][0];
  const int spacing = kRockSteps[d][1];
  const int size = hmrace::ShapeSize(d, 6);
  const int upper = hmrace::ShapeSize(d + 2, 6);
  DrawShape(8, x, y, size, dir, clip);
  DrawShape(7, x + dir * spacing, y, size, dir, clip);
  DrawShape(8, x + dir * (spacing + kRockGaps[d][0]), y, size, dir, clip);
  DrawShape(7, x + dir * (spacing >> 1), y - rise, upper, dir, clip);
  DrawShape(8, x + dir * (kRockGaps[d + 2][1] + (spacing >> 1)), y - rise, upper, dir, clip);
}

// A failed build is cached as null too, so later calls return null without retrying.
Bitmap* Racing::GetDosPicture(int pictureId) {
  auto it = dosPictures.find(pictureId);
  if (it != dosPictures.end()) return it->second.get();
  std::unique_ptr<Bitmap> made;
  if (context_.assets) made = context_.assets->MakeDosBitmap(pictureId, {}, 12, 3, false);
  Bitmap* result = made.get();
  dosPictures[pictureId] = std::move(made);
  return result;
}

uint32_t Racing::SceneryRaceMask() const {
  return hmrace::SceneryRaceMask(cruising, race.GetRaceKind());
}
