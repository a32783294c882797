/*
 * Draws the start signals. The first game has a light that slides up out of the view, and the
 * second game a panel with three lamp states that slides out sideways. Grudge races get a start
 * tree on the nearest road rows, and the mirror shows a tree. startLightFade and startPanelScroll
 * hold how far each has gone. DrawHm2StartPanel also advances startPanelScroll by 8 per call once
 * the car moves and keeps startTreeSegment current. DrawMirrorStartTree waits until the panel is
 * gone.
 */
#include <algorithm>

#include "data/asset_manager.h"
#include "race/picture_pixels.h"
#include "race/racing.h"

namespace {

// The first game's start light: two frames of 24 x 32 side by side, shown at column 130.
constexpr int kLightWidth = 24;
constexpr int kLightHeight = 32;
constexpr int kLightX = 130;
// The staging frame is the right one, at column 24; the running frame starts at column 0.
constexpr int kLightStagingFrameX = 24;

// The second game's start panel: its left half (picture 289) and three 48-column lamp frames
// (picture 290), 82 rows each; it has slid out for good at 89 columns.
constexpr int kPanelPicture = 289;
constexpr int kPanelLampPicture = 290;
constexpr int kPanelWidth = 48;
constexpr int kPanelRows = 82;
constexpr int kPanelGone = 89;
// From 0, the panel is at 88 after 11 steps and gone on the 12th (96).
constexpr int kPanelStep = 8;
// The amber lamp lights when this many staging ticks are left.
constexpr int kAmberCountdown = 41;

// The grudge run's start tree (picture 291) in three sizes, small to large.
constexpr int kGrudgeTreePicture = 291;
constexpr int kMirrorTreePicture = 292;
constexpr int kTreeLampSourceX = 128;
// Holds the body's source column, width and height, the width of each lamp column, and, for each
// lamp state, its source row, height and row below the body top.
struct TreeSize {
  int bodyX, bodyWidth, bodyHeight;
  int lampWidth[2];
  int lampY[3], lampHeight[3], lampRow[3];
};
constexpr TreeSize kTreeSizes[3] = {
    {0, 32, 58, {16, 16}, {0, 66, 33}, {7, 4, 7}, {6, 22, 34}},
    {32, 40, 69, {24, 18}, {9, 72, 42}, {8, 5, 8}, {7, 25, 41}},
    {72, 56, 87, {24, 24}, {18, 78, 51}, {11, 7, 11}, {9, 31, 51}},
};
// The size each of the nearest projected rows 0..4 shows the tree in.
constexpr int kTreeSizeOfRow[5] = {2, 2, 1, 1, 0};

}  // namespace

void Racing::DrawStartLight() {
  if (flybyActive || race.GetRaceKind() == hmrace::RaceKind::Grudge) return;
  if (Game() == 1) {
    DrawHm2StartPanel();
    return;
  }
  if (race.GetPhase() == hmrace::RacePhase::Over || startLightFade <= 0) return;
  PicturePixels light(startLightPicture.GetSurface());
  if (!light.Valid()) return;
  hmrace::RaceCanvas& view = View();
  const int frameX = race.GetPhase() == hmrace::RacePhase::Staging ? kLightStagingFrameX : 0;
  // The bottom rows of the frame show at the top of the view, so the light slides up and out.
  for (int r = 0; r < startLightFade && 4 + r < view.height; ++r) {
    const int sy = r + kLightHeight - startLightFade;
    if (sy < 0 || sy >= light.Height()) continue;
    for (int c = 0; c < kLightWidth; ++c) {
      const int sx = frameX + c;
      if (sx >= light.Width()) break;
      const uint32_t colour = light.At(sx, sy);
      if (PicturePixels::Alpha(colour) != 0) view.Put(kLightX + c, 4 + r, colour);
    }
  }
}

void Racing::DrawHm2StartPanel() {
  if (cruising) return;
  Bitmap* panel = GetHm2LibPicture(kPanelPicture);
  Bitmap* lamps = GetHm2LibPicture(kPanelLampPicture);
  if (!panel || !lamps) return;
  if (startPanelScroll < kPanelGone)
    startTreeSegment = std::min(race.PlayerCar().segment + 1, race.OpponentCar().segment);
  if (race.GetPhase() == hmrace::RacePhase::Over || startPanelScroll >= kPanelGone) return;
  // The panel slides only once the race is past staging and the player is moving.
  if (race.GetPhase() != hmrace::RacePhase::Staging && race.PlayerCar().speed >= 1) {
    startPanelScroll += kPanelStep;
    if (startPanelScroll >= kPanelGone) return;
  }
  const int s = startPanelScroll;
  int lampX = 8;
  int lampWidth = 2 * kPanelWidth - s;
  int lampOffset = s - kPanelWidth;
  // While s is below 48, the panel's left half shows from column s and the full lamp frame follows
  // it. After that, only the lamp frame remains at column 8. For s=56 it is 40 wide, starting 8
  // columns into its frame.
  if (s < kPanelWidth) {
    BlitSprite(panel, 8, 4, false, false, s, 0, kPanelWidth - s, kPanelRows);
    lampX = 8 + kPanelWidth - s;
    lampWidth = kPanelWidth;
    lampOffset = 0;
  }
  // Lamp 0 shows during staging, 1 once fewer than 41 ticks are left, and 2 once running.
  const int lamp = race.GetPhase() != hmrace::RacePhase::Staging ? 2
                   : race.GetStartCountdown() < kAmberCountdown  ? 1
                                                                 : 0;
  if (lampWidth > 0)
    BlitSprite(lamps, lampX, 4, false, false, lamp * kPanelWidth + lampOffset, 0, lampWidth, kPanelRows);
}

// Returns the lamp state for a column, or -1 for dark. Column 0 lights only in early staging;
// column 1 shows amber, then the running lamp.
int Racing::StartTreeLamp(int column) const {
  const bool running = race.GetPhase() != hmrace::RacePhase::Staging;
  const bool amber = !running && race.GetStartCountdown() < kAmberCountdown;
  if (column == 0) return !running && !amber ? 0 : -1;
  if (column == 1) return running ? 2 : amber ? 1 : -1;
  return -1;
}

void Racing::DrawGrudgeStartTree(int row) {
  if (row < 0 || row > 4) return;
  Bitmap* tree = GetHm2LibPicture(kGrudgeTreePicture);
  if (!tree) return;
  const TreeSize& k = kTreeSizes[kTreeSizeOfRow[row]];
  const RowProjection& R = rows[row];
  const int x = (R.xLeft + R.xRight) / 2 - k.bodyWidth / 2;
  BlitSprite(tree, x, R.y, false, true, k.bodyX, 0, k.bodyWidth, k.bodyHeight);
  for (int c = 0; c < 2; ++c) {
    const int lamp = StartTreeLamp(c);
    if (lamp < 0) continue;
    const int dx = c == 0 ? 0 : k.lampWidth[0];
    // Lamp rows are counted down from R.y - bodyHeight, the body's top.
    BlitSprite(tree, x + dx, R.y - k.bodyHeight + k.lampRow[lamp], false, false, kTreeLampSourceX + dx,
               k.lampY[lamp], k.lampWidth[c], k.lampHeight[lamp]);
  }
}

void Racing::DrawMirrorStartTree(int mirrorRow, int x, int y, bool inMirror, const SDL_Rect& clip) {
  // Shown only after the panel has gone, never while cruising, and not for mirror row 6 or
  // negative rows.
  if (cruising || startPanelScroll <= kPanelGone - 1 || mirrorRow == 6 || mirrorRow < 0) return;
  // Rows 0 and 1 use size 0, row 2 size 1, row 3 size 2, and row 4 on size 3.
  const int size = std::min(mirrorRow < 3 ? mirrorRow / 2 : mirrorRow - 1, 3);
  Bitmap* tree = GetHm2LibPicture(kMirrorTreePicture + size);
  if (!tree || !tree->GetSurface()) return;
  const int w = tree->GetSurface()->w;
  const int h = tree->GetSurface()->h;
  const int x0 = x - w / 2;
  int y0 = y - h;
  // Outside the mirror, a y above -13 puts the tree's bottom at row 26.
  if (!inMirror) y0 = y < -13 ? y - h - 3 : 26 - h;
  // Only the part inside the clip is drawn, with the source offset moved by the same amount.
  const int left = std::max(x0, clip.x);
  const int top = std::max(y0, clip.y);
  const int right = std::min(x0 + w, clip.x + clip.w);
  const int bottom = std::min(y0 + h, clip.y + clip.h);
  if (left >= right || top >= bottom) return;
  BlitSprite(tree, left, top, false, false, left - x0, top - y0, right - left, bottom - top);
}
