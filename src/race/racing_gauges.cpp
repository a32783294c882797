/*
 * Turns rpm and speed into needle lines for each art source and draws them. Non-DOS first-game art
 * uses a precomputed line table, and the other non-DOS art uses hm2Gauges. First DOS art reads
 * endpoint bytes, and second DOS art uses dial centres and radii with a sine table. DrawTachometer
 * and DrawSpeedometer choose the path by Art() and Game(). Each drawing method does nothing when
 * its renderer or table is missing or too short.
 */
#include <SDL.h>

#include <cstdio>

#include "race/racing.h"

namespace {

constexpr SDL_Color kAmigaNeedle{96, 64, 0, 255};
constexpr SDL_Color kDosNeedle{255, 85, 85, 255};
constexpr SDL_Color kHm2DosNeedle{170, 170, 170, 255};
constexpr size_t kDosGaugeBytes = 524;
constexpr size_t kHm2DialBytes = 48;
constexpr size_t kSineBytes = 91;
// The second game's dial table starts at this data offset of its executable.
constexpr int kHm2DialBase = 7178;

void Line(SDL_Renderer* r, SDL_Color c, const GaugeLine& l) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderDrawLine(r, l.x1, l.y1, l.x2, l.y2);
}

// Reads a little-endian signed word at an executable data offset, where table index 0 corresponds
// to kHm2DialBase. The offsets Hm2DosNeedleLine uses reach at most index 47, inside its 48-byte
// size check.
int Word(const std::vector<uint8_t>& table, int offset) {
  const int i = offset - kHm2DialBase;
  return static_cast<int16_t>(table[i] | (table[i + 1] << 8));
}

// a * b / 256 truncated toward zero.
int Mul256(int a, int b) {
  const int p = a * b;
  return p < 0 ? -((-p) >> 8) : p >> 8;
}

}  // namespace

// Value 100 gives index 6300 / 4 / 25 = 63, and the limit 130 gives 81; DrawNeedleLine draws
// nothing past the table end.
int NeedleLineIndex(int value) {
  const int v = hmrace::Clamp(value, 0, 130);
  return v * 63 / 4 / 25;
}

// Folds the angle into the 0..90 quarter table by symmetry: 200 gives -table[20] and 300 gives
// -table[60]. A single ±360 correction covers -719..719. Tables shorter than 91 bytes give 0.
int DialSine(const std::vector<uint8_t>& table, int a) {
  if (table.size() < kSineBytes) return 0;
  if (a < -359) a += 360;
  if (a > 359) a -= 360;
  bool negative = a < 0;
  if (negative) a = -a;
  if (a >= 270) {
    a = 360 - a;
    negative = !negative;
  } else if (a >= 180) {
    a -= 180;
    negative = !negative;
  } else if (a >= 90) {
    a = 180 - a;
  }
  a = hmrace::Clamp(a, 0, 90);
  return negative ? -table[a] : table[a];
}

// 3000 rpm maps to 90, which points straight up because callers subtract the sine from y; 0 rpm
// maps to 225 and 5700 to -31.
int Hm2DosTachAngle(int rpm) {
  const int r = hmrace::Clamp(rpm, 0, 5700);
  return (3000 - r) * 9 / 200 + 90;
}

// Dashboard 2 runs from 210 at 0 mph to -50 at 130. Other dashboards go from 270 at 0 mph to -64
// at 130.
int Hm2DosSpeedAngle(int dashboard, int speed) {
  const int s = hmrace::Clamp(speed, 0, 130);
  return dashboard == 2 ? (105 - s) * 2 : (70 - s) * 90 / 35 + 90;
}

// The table holds two runs of 131 signed byte pairs (dx, dy), one for each endpoint, starting at
// bytes 0 and 262. Each dy is measured upward from row 142.
bool DosNeedleLine(const std::vector<uint8_t>& table, int originX, int value, GaugeLine& out) {
  if (table.size() < kDosGaugeBytes) return false;
  const int v = hmrace::Clamp(value, 0, 130);
  const auto s8 = [&](size_t i) { return static_cast<int>(static_cast<int8_t>(table[i])); };
  out = {originX + s8(2 * v), 142 - s8(2 * v + 1), originX + s8(262 + 2 * v), 142 - s8(263 + 2 * v)};
  return true;
}

void Racing::DrawHudText() {
  if (!hud || cruising) return;
  char text[16];
  const int gear = race.PlayerCar().gear;
  if (IsAutomatic()) {
    std::snprintf(text, sizeof text, "Gear: %s", gear == 0 ? "N" : "D");
  } else if (gear == 0) {
    std::snprintf(text, sizeof text, "Gear: N");
  } else {
    std::snprintf(text, sizeof text, "Gear: %d", gear);
  }
  hud->Clear();
  hud->DrawText(6, 0, text);
  if (race.IsStaging()) hud->DrawTextOnScreen(104, 45, "STAGE - WAIT FOR GREEN");
  hud->Draw();
}

void Racing::DrawHudOverView() {
  if (hud && !cruising) hud->DrawScreenLayer();
}

void Racing::DrawTachometer(SDL_Renderer* renderer) {
  // Dividing by 43 puts rpm on the same 0..130 scale as speed; 5590 rpm reaches 130.
  const int value = static_cast<int16_t>(race.PlayerCar().rpm / 43);
  if (Art() == ART_DOS_FIRST) {
    DrawDosNeedle(renderer, 145, value);
  } else if (Art() == ART_DOS_SECOND) {
    DrawHm2DosNeedle(renderer, true);
  } else if (Game() == 1) {
    DrawHm2Needle(renderer, 1, value);
  } else {
    DrawNeedleLine(renderer, 145, 129, value);
  }
}

void Racing::DrawSpeedometer(SDL_Renderer* renderer) {
  const int speed = race.PlayerCar().speed;
  if (Art() == ART_DOS_FIRST) {
    DrawDosNeedle(renderer, 196, speed);
  } else if (Art() == ART_DOS_SECOND) {
    DrawHm2DosNeedle(renderer, false);
  } else if (Game() == 1) {
    DrawHm2Needle(renderer, 0, speed);
  } else {
    DrawNeedleLine(renderer, 196, 129, speed);
  }
}

void Racing::DrawNeedleLine(SDL_Renderer* renderer, int originX, int originY, int value) {
  if (!renderer || needleLines.empty()) return;
  const size_t index = static_cast<size_t>(NeedleLineIndex(value));
  if (index >= needleLines.size()) return;
  const NeedleLine& n = needleLines[index];
  Line(renderer, kAmigaNeedle, {originX + n.x1, originY + n.y1, originX + n.x2, originY + n.y2});
}

void Racing::DrawHm2Needle(SDL_Renderer* renderer, int gauge, int value) {
  if (!renderer || !hm2Gauges.IsLoaded()) return;
  const hmrace::Hm2Gauges::Tip tip = hm2Gauges.NeedleTip(gauge + 2 * hm2DialSet, value);
  Line(renderer, kAmigaNeedle, {tip.pivotX, tip.pivotY + 100, tip.x, tip.y + 100});
}

void Racing::DrawDosNeedle(SDL_Renderer* renderer, int originX, int value) {
  GaugeLine line;
  if (!renderer || !DosNeedleLine(dosGaugeTable, originX, value, line)) return;
  Line(renderer, kDosNeedle, line);
}

// Dial set d picks the d-th word of four 3-word columns: centre x, centre y (moved down 100), and
// the two radii. The tachometer block starts at 7178 and the speedometer block at 7202.
bool Racing::Hm2DosNeedleLine(bool tachometer, GaugeLine& out) const {
  if (dosGaugeTable2.size() < kHm2DialBytes || dosSineTable.size() < kSineBytes) return false;
  const int d = hmrace::Clamp(hm2DialSet, 0, 2);
  const int base = tachometer ? 7178 : 7202;
  const int cx = Word(dosGaugeTable2, base + 2 * d);
  const int cy = Word(dosGaugeTable2, base + 6 + 2 * d) + 100;
  const int ri = Word(dosGaugeTable2, base + 12 + 2 * d);
  const int ro = Word(dosGaugeTable2, base + 18 + 2 * d);
  const hmrace::CarState& me = race.PlayerCar();
  int angle = 0;
  if (tachometer) {
    angle = Hm2DosTachAngle(me.rpm);
  } else if (d == 0) {
    const int s = hmrace::Clamp(static_cast<int>(me.speed), 0, 130);
    out = {cx + (s - 60) * 6 / 10, cy - 8, cx + (s - 60) / 5, cy};
    return true;
  } else {
    angle = Hm2DosSpeedAngle(d, me.speed);
  }
  const int sine = DialSine(dosSineTable, angle);
  const int cosine = DialSine(dosSineTable, angle + 90);
  // Table values act as multiples of 1/256, so Mul256 turns them into pixel offsets at each
  // radius.
  out = {cx + Mul256(cosine, ro), cy - Mul256(sine, ro), cx + Mul256(cosine, ri), cy - Mul256(sine, ri)};
  return true;
}

void Racing::DrawHm2DosNeedle(SDL_Renderer* renderer, bool tachometer) {
  GaugeLine line;
  if (!renderer || !Hm2DosNeedleLine(tachometer, line)) return;
  Line(renderer, kHm2DosNeedle, line);
}
