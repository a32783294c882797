/*
 * Draws the DOS-art cockpit straight to the renderer, using picture ids and layout tables read
 * from the DOS executable. ReadDosTables sets dosCockpit, which sends the shared cockpit calls
 * here, and loads the steer-mark, shifter, gate and second-game cockpit tables; without it those
 * tables are empty and the drawing routines draw nothing or fall back to word 0. GetDosPicture
 * supplies every picture, recolouring and caching some by paint colour. The cockpit routines paint
 * layers back to front, and after a crash the crash views take their place and reveal crash
 * pictures on a delay counted from crashTime.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "career/calendar.h"
#include "career/car.h"
#include "career/career.h"
#include "career/paint_ramps.h"
#include "data/asset_manager.h"
#include "data/formats/dos_lib.h"
#include "gfx/bitmap.h"
#include "gfx/sdl_globals.h"
#include "race/racing.h"
#include "race/view/driving.h"
#include "ui/game_palette_color.h"

namespace {

// The crash pictures {DOS id, x, y, delay in 1/70 s} of each game.
constexpr int kHm1CrashPictures[3][4] = {{1264, 64, 84, 20}, {1266, 208, 82, 32}, {1265, 272, 123, 36}};
constexpr int kHm2CrashPictures[3][4] = {{2052, 64, 84, 20}, {2054, 208, 82, 32}, {2053, 272, 123, 36}};
// The second game's clock by dashboard style: centre x, centre y, inner radius, hand radius.
constexpr int kHm2Clock[3][4] = {{126, 149, 4, 11}, {220, 146, 5, 11}, {203, 140, 2, 7}};

// True within 10 degrees of any multiple of 90. The C++ % keeps the sign, so -95 gives -5 and
// counts as near; the clock hands then use a wider side angle.
bool IsNearAxis(int a) {
  const int r = a % 90;
  return std::abs(r) < 10 || std::abs(r) > 80;
}

}  // namespace

// Reads little-endian tables at offsets that depend on the game. steerMarkTable holds 49 (x,y)
// byte pairs for steering -24..24. shifterTable holds three 10-byte records: word 0 is the gate
// count, words at bytes 2 and 4 are the plate and knob picture ids, and the word at byte 8 is the
// gate offset. dosCockpit is set even when no asset manager exists.
void Driving::ReadDosTables(int segment, bool second) {
  dosCockpit = true;
  AssetManager* assets = GetContext().assets;
  if (!assets) return;
  steerMarkTable = assets->ReadDosExeBlock(segment, second ? 7248 : 750, 98);
  shifterTable = assets->ReadDosExeBlock(segment, second ? 7376 : 878, 30);
  // Each record's gate positions lie in the same segment; read once, not every frame.
  for (int record = 0; record < 3 && shifterTable.size() >= 30; ++record) {
    const uint8_t* r = shifterTable.data() + record * 10;
    const int count = r[0] | (r[1] << 8);
    const int offset = r[8] | (r[9] << 8);
    shifterGates[record] =
        assets->ReadDosExeBlock(segment, offset, static_cast<size_t>(std::min(count, 16)) * 2);
  }
  if (second) cockpitTable = assets->ReadDosExeBlock(segment, 30920, 60);
}

// Returns 16-bit word i of cockpitTable, low byte first (word 3 is bytes 6 and 7), and 0 when it
// lies outside the table.
int Driving::GetCockpitWord(int i) const {
  if (i < 0 || static_cast<size_t>(2 * i + 1) >= cockpitTable.size()) return 0;
  return cockpitTable[2 * i] | (cockpitTable[2 * i + 1] << 8);
}

// In the first game every id except 1014 and 1007 is fetched uncoloured as dosId - 1000. The
// others are built with the paint ramp and cached by id; the cache is dropped whenever the paint
// changes. The cache owns the bitmaps, so returned pointers hold only until the next paint change.
// A failed build is cached as null and not retried until then.
Bitmap* Driving::GetDosPicture(int dosId) {
  AssetManager* assets = GetContext().assets;
  if (!assets) return nullptr;
  const bool second = assets->GetGame() == 1;
  if (!second && dosId != 1014 && dosId != 1007) return assets->GetDosPaletteVariant(dosId - 1000, {}, false);
  const int paint = car ? car->GetColor() : 0;
  if (paint != cachePaint) {
    dosPictureCache.clear();
    cachePaint = paint;
  }
  auto it = dosPictureCache.find(dosId);
  if (it != dosPictureCache.end()) return it->second.get();
  std::unique_ptr<Bitmap> made = assets->MakeDosBitmap(dosId, GetPaintRamp(paint), 7, 6, false);
  Bitmap* result = made.get();
  dosPictureCache[dosId] = std::move(made);
  return result;
}

// Draws the whole surface unscaled with its corner at (x,y); empty surfaces are skipped.
void Driving::DrawDosPicture(int dosId, int x, int y) {
  Bitmap* b = GetDosPicture(dosId);
  if (!b) return;
  const SDL_Rect r = b->GetSurfaceRect();
  if (r.w <= 0 || r.h <= 0) return;
  const SDL_Rect dst{x, y, r.w, r.h};
  b->DrawRegion(r, &dst);
}

void Driving::DrawDosPictureRegion(int dosId, SDL_Rect source, int x, int y) {
  Bitmap* b = GetDosPicture(dosId);
  if (!b || source.w <= 0 || source.h <= 0) return;
  const SDL_Rect dst{x, y, source.w, source.h};
  b->DrawRegion(source, &dst);
}

// Draws the mirror's side edges as vertical lines from top down to y 42 (palette colours 2 and 4
// on each side), then copies a 32x21 block of the rendered view from (248,8) to (8,103).
void Driving::DrawDosMirror(int top) {
  if (!gRenderer) return;
  const auto edge = [&](int x, int colour) {
    const SDL_Color c = GamePaletteColor(colour);
    SDL_SetRenderDrawColor(gRenderer, c.r, c.g, c.b, 255);
    SDL_RenderDrawLine(gRenderer, x, top, x, 42);
  };
  edge(240, 2);
  edge(241, 4);
  edge(318, 4);
  edge(319, 2);
  if (viewTexture) {
    const SDL_Rect src{248, 8, 32, 21};
    const SDL_Rect dst{8, 103, 32, 21};
    SDL_RenderCopy(gRenderer, viewTexture.get(), &src, &dst);
  }
}

// Chooses the record the way ResetShifter chooses the plate. A manual gear is clamped to count -
// 1, and an automatic is at position 1 with drive engaged. The plate is drawn at (264, top + 100),
// and the knob is offset by that position's signed gate bytes, e.g. bytes 0xFE and 0x05 give -2
// and +5. The knob is skipped when too few gates were read.
void Driving::DrawDosShifter(int top) {
  if (shifterTable.size() < 30 || !racing) return;
  const bool automatic = racing->IsAutomatic();
  const int record = automatic ? 0 : racing->GetGearCount() == 3 ? 1 : 2;
  const uint8_t* r = shifterTable.data() + record * 10;
  const auto word = [&](int at) { return r[at] | (r[at + 1] << 8); };
  const int count = word(0);
  const int position =
      automatic ? (racing->IsDriveEngaged() ? 1 : 0)
                : hmrace::Clamp(static_cast<int>(racing->GetPlayerGear()), 0, std::max(0, count - 1));
  DrawDosPicture(word(2), 264, top + 100);
  const std::vector<uint8_t>& gates = shifterGates[record];
  if (count <= 0 || gates.size() < static_cast<size_t>(2 * position + 2)) return;
  const int dx = static_cast<int8_t>(gates[2 * position]);
  const int dy = static_cast<int8_t>(gates[2 * position + 1]);
  DrawDosPicture(word(4), 264 + dx, top + 100 + dy);
}

void Driving::DrawDosSteeringMark() {
  if (steerMarkTable.size() < 98 || !racing || !gRenderer) return;
  const int s = hmrace::Clamp(static_cast<int>(racing->GetPlayerSteering()), -24, 24);
  // Steering s reads pair 2s + 48, so -24 reads bytes 0 and 1 and 24 reads bytes 96 and 97.
  const int x = steerMarkTable[2 * s + 48];
  const int y = steerMarkTable[2 * s + 49] + 100;
  const int extra = GetContext().Art() == ART_DOS_SECOND ? 1 : 0;
  SDL_SetRenderDrawColor(gRenderer, 255, 85, 85, 255);
  // Five rows: the outer two are 3 px wide and the middle three 5 px, one pixel wider on the right
  // under the second DOS art.
  for (int i = -2; i <= 2; ++i) {
    const int e = std::abs(i) == 2 ? 1 : 0;
    SDL_RenderDrawLine(gRenderer, x + e - 2, y + i, x - e + 2 + extra, y + i);
  }
}

// Angles are in degrees, with 0 pointing right and angles turning counter-clockwise; y is negated
// for screen coordinates. Each hand is an outline of five lines from the inner radius to its tip
// and to two side points at plus and minus side degrees. Hour 0 gives p = 20 % 12 + 1 = 9, so the
// angle is 90 - 270 = -180 and the hand points left. At 6:30, p is 12 and the angle is -285, just
// right of straight up.
void Driving::DrawClockHands(int cx, int cy, int inner, int hourTip, int hourSide, int minuteTip,
                             int minuteSide, int colour) {
  if (!gRenderer) return;
  const int ticks = GetContext().career ? static_cast<int>(GetContext().career->GetElapsedTicks()) : 0;
  const ClockTime t = TimeOfDay(ticks);
  // The clock's hands take the first game's colours in both games.
  const HmLibColor c = DosBasePalette()[static_cast<size_t>(hmrace::Clamp(colour, 0, 15))];
  SDL_SetRenderDrawColor(gRenderer, c.r, c.g, c.b, 255);
  const auto point = [&](int angle, int radius) {
    const double a = angle * 3.1415927 / 180;
    return SDL_Point{cx + static_cast<int>(std::cos(a) * radius),
                     cy - static_cast<int>(std::sin(a) * radius)};
  };
  const auto hand = [&](int a, int side, int tip, int sideRadius) {
    const SDL_Point base = point(a, inner), end = point(a, tip);
    const SDL_Point left = point(a + side, sideRadius), right = point(a - side, sideRadius);
    SDL_RenderDrawLine(gRenderer, base.x, base.y, end.x, end.y);
    SDL_RenderDrawLine(gRenderer, base.x, base.y, left.x, left.y);
    SDL_RenderDrawLine(gRenderer, base.x, base.y, right.x, right.y);
    SDL_RenderDrawLine(gRenderer, end.x, end.y, left.x, left.y);
    SDL_RenderDrawLine(gRenderer, end.x, end.y, right.x, right.y);
  };
  // A game hour is half an hour on the dial; hour 0 points at 9.
  const int p = (t.hours / 2 + 20) % 12 + 1;
  const int hourAngle = 90 - (30 * p + t.minutes / 2);
  hand(hourAngle, IsNearAxis(hourAngle) ? 8 : 5, hourTip, hourSide);
  const int minuteAngle = 90 - 6 * t.minutes;
  hand(minuteAngle, IsNearAxis(minuteAngle) ? 8 : 4, minuteTip, minuteSide);
}

// Paints the first game's layers back to front, so order decides what overlaps. The wheel picture
// follows the sign of the steering (0 gives 1001, left 1002, right 1000), cut to 184x26. Automatic
// cars get picture 1240 and clock hands, and manual cars a tachometer; the speedometer is always
// drawn last.
void Driving::DrawDosCockpit() {
  if (!racing || racing->IsFlybyActive() || racing->HasCrashed()) return;
  DrawDosPictureRegion(1014, {0, 0, 320, 18}, 0, 0);
  DrawDosPictureRegion(1014, {0, 100, 320, 90}, 0, 100);
  DrawDosMirror(23);
  DrawDosPicture(1006, 0, 18);
  DrawDosPicture(1007, 88, 95);
  const bool automatic = racing->IsAutomatic();
  if (automatic) DrawDosPicture(1240, 120, 122);
  const int s = racing->GetPlayerSteering();
  DrawDosPictureRegion(s == 0 ? 1001 : s < 0 ? 1002 : 1000, {0, 0, 184, 26}, 80, 163);
  DrawDosShifter(23);
  if (automatic)
    DrawClockHands(145, 142, 5, 13, 9, 18, 9, 11);
  else
    racing->DrawTachometer(gRenderer);
  racing->DrawSpeedometer(gRenderer);
}

// Ids and positions come from cockpitTable by style s: word s is the dashboard, words 3s+3..5 are
// the wheel (straight, left, right), words 3s+12..14 a picture with its x and y, and for
// automatics words 3s+21..23 another (y + 100). With style 2 these are words 2, 9..11, 18..20 and
// 27..29, the last word of the table.
void Driving::DrawHm2DosCockpit() {
  if (!racing || racing->IsFlybyActive() || racing->HasCrashed()) return;
  const int s = DashboardStyle();
  DrawDosPicture(2013, 0, 0);
  DrawDosPicture(GetCockpitWord(s), 0, 100);
  DrawDosMirror(22);
  const bool automatic = racing->IsAutomatic();
  if (automatic)
    DrawDosPicture(GetCockpitWord(3 * s + 21), GetCockpitWord(3 * s + 22), GetCockpitWord(3 * s + 23) + 100);
  DrawDosPictureRegion(2005, {0, 2, 80, 2}, 240, 20);
  DrawDosPictureRegion(2005, {32, 0, 16, 2}, 272, 18);
  DrawDosPictureRegion(2005, {0, 25, 80, 2}, 240, 43);
  DrawDosPicture(GetCockpitWord(3 * s + 12), GetCockpitWord(3 * s + 13), GetCockpitWord(3 * s + 14));
  DrawDosPicture(2003, 0, 18);
  const int steering = racing->GetPlayerSteering();
  DrawDosPictureRegion(GetCockpitWord(3 * s + (steering == 0  ? 3
                                               : steering < 0 ? 4
                                                              : 5)),
                       {0, 0, 184, 30}, 80, 160);
  DrawDosShifter(39);
  if (automatic) {
    const int* c = kHm2Clock[s];
    // The hour hand reaches 3/4 of the radius and both side radii are 3/4 of that: style 0 with
    // radius 11 gives 8 and 6.
    const int r = c[3], v = r * 3 / 4;
    DrawClockHands(c[0], c[1], c[2], v, v * 3 / 4, r, v * 3 / 4, 3);
  } else {
    racing->DrawTachometer(gRenderer);
  }
  racing->DrawSpeedometer(gRenderer);
}

// Only after a crash above speed 90. Each picture appears once its delay in 1/70 s has passed: 20
// becomes 285 ms and 32 becomes 457 ms.
void Driving::DrawCrashPictures(const int (*table)[4]) {
  if (!racing || racing->GetPlayerSpeed() <= 90) return;
  const uint64_t since = GetContext().Now() - crashTime;
  for (int i = 0; i < 3; ++i) {
    if (since >= static_cast<uint64_t>(table[i][3] * 1000 / 70))
      DrawDosPicture(table[i][0], table[i][1], table[i][2]);
  }
}

// The second DOS art has its own crash layout; the first game repaints the cockpit background with
// the crash pictures over it, then the steering mark.
void Driving::DrawDosCrashView() {
  if (GetContext().Art() == ART_DOS_SECOND) {
    DrawHm2DosCrashView();
    return;
  }
  DrawDosPictureRegion(1014, {0, 0, 320, 18}, 0, 0);
  DrawDosPictureRegion(1014, {0, 100, 320, 90}, 0, 100);
  DrawDosPictureRegion(1259, {0, 0, 320, 90}, 0, 11);
  DrawDosPictureRegion(1259, {0, 89, 320, 19}, 0, 100);
  DrawDosPicture(1260, 0, 119);
  DrawDosSteeringMark();
  DrawCrashPictures(kHm1CrashPictures);
}

void Driving::DrawHm2DosCrashView() {
  const int s = DashboardStyle();
  DrawDosPicture(2013, 0, 0);
  DrawDosPicture(GetCockpitWord(s), 0, 100);
  DrawDosPictureRegion(2064, {0, 0, 320, 89}, 0, 11);
  DrawDosPictureRegion(2064, {0, 89, 320, 19}, 0, 100);
  // Styles 0 and 1 add an extra picture at (64,90); style 2 adds none.
  if (s == 0) DrawDosPicture(2048, 64, 90);
  if (s == 1) DrawDosPicture(2065, 64, 90);
  DrawDosPicture(2066, 0, 119);
  DrawDosSteeringMark();
  DrawCrashPictures(kHm2CrashPictures);
}
