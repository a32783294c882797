/*
 * Low-level drawing into the race view: pixel writes, sprite blits with transparency and clipping,
 * polygon, line and clear calls passed to the hmrace canvas, and the second game's frame palette.
 * Each path goes through View(), which copies clipRow into the canvas before returning it, so the
 * clip row in force at the call applies.
 */
#include <algorithm>

#include "data/asset_manager.h"
#include "race/picture_pixels.h"
#include "race/racing.h"
#include "race/sim/road_colors.h"

namespace {

hmrace::ViewRect ToViewRect(const SDL_Rect& r) {
  return {r.x, r.y, r.w, r.h};
}

uint32_t Amiga12BitToColour(uint16_t c) {
  // Each 4-bit channel is widened by 17, so 0xF maps to 255 and 0x8 to 136.
  return hmrace::ViewRgb(((c >> 8) & 0xF) * 17, ((c >> 4) & 0xF) * 17, (c & 0xF) * 17);
}

// The second game's picture palette is the one picture 274 is drawn with.
constexpr int kHm2PalettePicture = 274;

}  // namespace

hmrace::RaceCanvas& Racing::View() {
  canvas_.clipRow = clipRow;
  return canvas_;
}

void Racing::PutPixel(SDL_Surface* s, int x, int y, uint32_t colour) {
  // Rows below clipRow are dropped as well as those off the surface; the race view is written
  // through the canvas, and other surfaces by their channel shifts.
  if (!s || x < 0 || x >= s->w || y < 0 || y >= s->h || y > clipRow) return;
  if (s == viewSurface.get()) {
    View().Put(x, y, colour);
    return;
  }
  const SDL_PixelFormat* f = s->format;
  uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * f->BytesPerPixel;
  p[f->Rshift / 8] = static_cast<uint8_t>(colour);
  p[f->Gshift / 8] = static_cast<uint8_t>(colour >> 8);
  p[f->Bshift / 8] = static_cast<uint8_t>(colour >> 16);
  // Alpha is written only for four-byte formats.
  if (f->BytesPerPixel > 3) p[f->Ashift / 8] = static_cast<uint8_t>(colour >> 24);
}

void Racing::BlitSprite(Bitmap* picture, int x, int y, bool anchorRight, bool anchorBottom, int srcX,
                        int srcY, int srcW, int srcH) {
  if (!picture) return;
  PicturePixels source(picture->GetSurface());
  if (!source.Valid()) return;
  const int width = source.Width();
  const int height = source.Height();
  // A zero or negative size means the whole picture, and the source rectangle is then clamped to
  // it.
  if (srcW <= 0) srcW = width;
  if (srcH <= 0) srcH = height;
  srcX = hmrace::Clamp(srcX, 0, width - 1);
  srcY = hmrace::Clamp(srcY, 0, height - 1);
  srcW = std::min(srcW, width - srcX);
  srcH = std::min(srcH, height - srcY);
  if (srcW <= 0 || srcH <= 0) return;
  // Anchoring moves the corner left by srcW or up by srcH: x = 100 with a 40-wide picture anchored
  // right starts at 60.
  const int dx = anchorRight ? x - srcW : x;
  const int dy = anchorBottom ? y - srcH : y;
  hmrace::RaceCanvas& view = View();
  // c0..c1 and r0..r1 keep only the columns and rows inside the view; pixels with zero alpha are
  // skipped.
  const int c0 = std::max(0, -dx);
  const int c1 = std::min(srcW, view.width - dx);
  const int r0 = std::max(0, -dy);
  const int r1 = std::min(srcH, view.height - dy);
  for (int r = r0; r < r1; ++r) {
    uint32_t* row = view.Row(dy + r);
    if (!row) continue;
    for (int c = c0; c < c1; ++c) {
      const uint32_t colour = source.At(srcX + c, srcY + r);
      if (PicturePixels::Alpha(colour) != 0) row[dx + c] = colour;
    }
  }
}

void Racing::FillPolygon(const int* xs, const int* ys, int n, uint32_t colour, const SDL_Rect* clip) {
  hmrace::FillPolygon(View(), xs, ys, n, colour, clip ? ToViewRect(*clip) : hmrace::kRaceViewClip);
}

void Racing::DrawLine(const int line[4], uint32_t colour, const SDL_Rect& clip) {
  hmrace::DrawLine(View(), line, colour, ToViewRect(clip));
}

void Racing::ClearView() {
  hmrace::FillCanvas(View(), 0xFF000000u);
}

void Racing::FetchFramePalette() {
  // Marked fetched before the asset check, so a missing asset manager leaves an empty palette that
  // is not fetched again.
  framePaletteFetched_ = true;
  framePaletteSize_ = 0;
  if (!context_.assets) return;
  const std::vector<uint16_t> palette = context_.assets->GetAssetColors(Asset{0, 1, kHm2PalettePicture, 1});
  framePaletteSize_ = static_cast<int>(std::min(palette.size(), framePalette_.size()));
  std::copy_n(palette.begin(), framePaletteSize_, framePalette_.begin());
}

uint32_t Racing::Hm2PaletteColor(int index, uint32_t fallback) {
  if (!framePaletteFetched_) FetchFramePalette();
  // Indices beyond the fetched colours return the fallback.
  if (index < 0 || index >= framePaletteSize_) return fallback;
  return Amiga12BitToColour(framePalette_[index]);
}
