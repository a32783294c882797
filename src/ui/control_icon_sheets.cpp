#include "ui/control_icon_sheets.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "gfx/bitmap.h"
#include "gfx/builtin_fonts.h"

namespace {

constexpr int kCell = 16;
constexpr int kColumns = 12;

// A 3x5 font for the labels of more than one character: five rows of three columns, '#' inked.
struct MiniGlyph {
  char c;
  const char* rows[5];
};

constexpr MiniGlyph kMiniGlyphs[] = {
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}}, {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
};

const MiniGlyph* FindMini(char c) {
  for (const MiniGlyph& g : kMiniGlyphs) {
    if (g.c == c) return &g;
  }
  return nullptr;
}

enum Ink { kClear, kWhite, kBlack };

class Sheet {
 public:
  Sheet(int columns, int rows)
      : width_(columns * kCell), height_(rows * kCell), rgba_(width_ * height_ * 4, 0) {}

  // Drawing in one cell: coordinates below are relative to its top-left corner and clipped to it.
  void SelectCell(int index) {
    ox_ = (index % kColumns) * kCell;
    oy_ = (index / kColumns) * kCell;
  }

  void Set(int x, int y, Ink ink) {
    if (x < 0 || y < 0 || x >= kCell || y >= kCell) return;
    uint8_t* p = &rgba_[((oy_ + y) * width_ + ox_ + x) * 4];
    const uint8_t v = ink == kWhite ? 255 : 0;
    p[0] = p[1] = p[2] = v;
    p[3] = ink == kClear ? 0 : 255;
  }

  void Fill(int x, int y, int w, int h, Ink ink) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Set(i, j, ink);
  }

  // A white cap with a black outline and cut corners.
  void Cap(int x, int y, int w, int h) {
    Fill(x + 1, y, w - 2, h, kBlack);
    Fill(x, y + 1, w, h - 2, kBlack);
    Fill(x + 1, y + 1, w - 2, h - 2, kWhite);
  }

  // A round white cap of radius r about (cx, cy) (pixel centres at +0.5) with a black rim.
  void Disc(float cx, float cy, float r) {
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        if (d <= r) Set(x, y, d > r - 1.25f ? kBlack : kWhite);
      }
    }
  }

  void Ring(float cx, float cy, float r) {
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        if (d <= r && d > r - 1.25f) Set(x, y, kBlack);
      }
    }
  }

  // One 5x7 glyph of the built-in font.
  void Glyph(char c, int x, int y) {
    const uint8_t* rows = BuiltinGlyphRows(c);
    if (!rows) return;
    for (int j = 0; j < 7; ++j)
      for (int i = 0; i < 5; ++i)
        if (rows[j] & (0x10 >> i)) Set(x + i, y + j, kBlack);
  }

  // Text in the 3x5 font, centred in the cell's width, top row at y.
  void Label(const std::string& text, int y) {
    const int w = static_cast<int>(text.size()) * 4 - 1;
    int x = (kCell - w) / 2;
    for (char c : text) {
      if (const MiniGlyph* g = FindMini(c)) {
        for (int j = 0; j < 5; ++j)
          for (int i = 0; i < 3; ++i)
            if (g->rows[j][i] == '#') Set(x + i, y + j, kBlack);
      }
      x += 4;
    }
  }

  // A filled triangle pointing dir (0 up, 1 down, 2 left, 3 right) with its tip at (x, y), size rows deep.
  void Arrow(int dir, int x, int y, int size) {
    for (int k = 0; k < size; ++k) {
      for (int s = -k; s <= k; ++s) {
        switch (dir) {
          case 0:
            Set(x + s, y + k, kBlack);
            break;
          case 1:
            Set(x + s, y - k, kBlack);
            break;
          case 2:
            Set(x + k, y + s, kBlack);
            break;
          default:
            Set(x - k, y + s, kBlack);
            break;
        }
      }
    }
  }

  // The cross of a D-pad; lit < 0 none, else the arm (0 up, 1 down, 2 left, 3 right) drawn dark.
  void DPad(int lit) {
    Fill(5, 1, 6, 14, kBlack);
    Fill(1, 5, 14, 6, kBlack);
    Fill(6, 2, 4, 12, kWhite);
    Fill(2, 6, 12, 4, kWhite);
    const Box arms[4] = {{6, 2, 4, 4}, {6, 10, 4, 4}, {2, 6, 4, 4}, {10, 6, 4, 4}};
    if (lit >= 0 && lit < 4) Fill(arms[lit].x, arms[lit].y, arms[lit].w, arms[lit].h, kBlack);
  }

  std::vector<unsigned char> Png() const { return EncodeRgbaPng(rgba_, width_, height_); }

 private:
  struct Box {
    int x, y, w, h;
  };
  int width_;
  int height_;
  std::vector<unsigned char> rgba_;
  int ox_ = 0;
  int oy_ = 0;
};

// A key cap with one large character, or a label of up to three small ones.
void KeyCap(Sheet& s, int index, const std::string& text) {
  s.SelectCell(index);
  s.Cap(0, 0, 16, 16);
  if (text.size() == 1) {
    s.Glyph(text[0], 6, 4);
  } else {
    s.Label(text, 5);
  }
}

std::vector<unsigned char> KeyboardSheet() {
  Sheet s(kColumns, 7);
  const char* letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  for (int i = 0; i < 26; ++i) KeyCap(s, i, std::string(1, letters[i]));
  for (int d = 0; d < 10; ++d) {
    KeyCap(s, 26 + d, std::to_string(d));
    KeyCap(s, 36 + d, std::to_string(d));
  }
  // Shift: a hollow arrow pointing up.
  auto shift = [&s](int index) {
    KeyCap(s, index, "");
    s.Arrow(0, 7, 3, 5);
    s.Fill(7, 3, 1, 1, kBlack);
    s.Fill(6, 8, 3, 4, kBlack);
    s.Fill(7, 5, 1, 6, kWhite);
  };
  shift(46);
  KeyCap(s, 47, "ALT");
  KeyCap(s, 48, "CTL");
  shift(49);
  KeyCap(s, 50, "ALT");
  KeyCap(s, 51, "CTL");
  KeyCap(s, 52, "ESC");
  // Enter: a return arrow, down the right side and back to the left.
  KeyCap(s, 53, "");
  s.Fill(11, 4, 1, 6, kBlack);
  s.Fill(6, 9, 6, 1, kBlack);
  s.Arrow(2, 3, 9, 3);
  KeyCap(s, 54, "SPC");
  const int arrowDirs[4] = {2, 3, 0, 1};
  const int tipX[4] = {6, 9, 7, 7};
  const int tipY[4] = {7, 7, 6, 9};
  for (int k = 0; k < 4; ++k) {
    KeyCap(s, 55 + k, "");
    s.Arrow(arrowDirs[k], tipX[k], tipY[k], 4);
  }
  KeyCap(s, 59, "TAB");
  // Backspace: a long arrow pointing left.
  KeyCap(s, 60, "");
  s.Arrow(2, 3, 7, 3);
  s.Fill(5, 7, 8, 1, kBlack);
  for (int f = 1; f <= 12; ++f) KeyCap(s, 60 + f, "F" + std::to_string(f));
  for (int i = 73; i < 84; ++i) KeyCap(s, i, "");
  return s.Png();
}

// Round face buttons, sticks and the like: a disc with a large letter or a small label.
void RoundButton(Sheet& s, int index, const std::string& text) {
  s.SelectCell(index);
  s.Disc(8, 8, 7.5f);
  if (text.size() == 1) {
    s.Glyph(text[0], 6, 4);
  } else if (!text.empty()) {
    s.Label(text, 6);
  }
}

// A shoulder button: a wide low cap.
void Shoulder(Sheet& s, int index, const std::string& text) {
  s.SelectCell(index);
  s.Cap(0, 3, 16, 10);
  s.Label(text, 6);
}

// A trigger: a tall cap, rounder at the top.
void Trigger(Sheet& s, int index, const std::string& text) {
  s.SelectCell(index);
  s.Cap(1, 0, 14, 16);
  s.Fill(1, 0, 2, 2, kClear);
  s.Fill(13, 0, 2, 2, kClear);
  s.Fill(2, 1, 1, 1, kBlack);
  s.Fill(13, 1, 1, 1, kBlack);
  s.Label(text, 7);
}

// A stick seen from above: a disc with a ring inside and its side's letter.
void Stick(Sheet& s, int index, char side) {
  s.SelectCell(index);
  s.Disc(8, 8, 7.5f);
  s.Ring(8, 8, 5.0f);
  s.Label(std::string(1, side), 6);
}

// Three bars: the menu and options buttons.
void Bars(Sheet& s) {
  for (int k = 0; k < 3; ++k) s.Fill(5, 5 + 2 * k, 6, 1, kBlack);
}

void DPads(Sheet& s, int first) {
  for (int k = 0; k < 4; ++k) {
    s.SelectCell(first + k);
    s.DPad(k);
  }
}

std::vector<unsigned char> ControllerSheet() {
  Sheet s(kColumns, 6);
  // One controller family per pair of rows; face buttons by position: bottom, left, right, top.
  const char* xbox[4] = {"A", "X", "B", "Y"};
  for (int k = 0; k < 4; ++k) RoundButton(s, k, xbox[k]);
  Shoulder(s, 4, "LB");
  Shoulder(s, 5, "RB");
  Trigger(s, 6, "LT");
  Trigger(s, 7, "RT");
  DPads(s, 8);
  RoundButton(s, 12, "RS");
  RoundButton(s, 13, "LS");
  RoundButton(s, 14, "");
  Bars(s);
  RoundButton(s, 15, "");
  s.Fill(4, 4, 5, 5, kBlack);
  s.Fill(5, 5, 3, 3, kWhite);
  s.Fill(7, 7, 5, 5, kBlack);
  s.Fill(8, 8, 3, 3, kWhite);
  Stick(s, 16, 'R');
  Stick(s, 17, 'L');
  s.SelectCell(18);
  s.DPad(-1);

  // Cross, square, circle, triangle.
  RoundButton(s, 24, "");
  for (int k = 0; k < 7; ++k) {
    s.Set(5 + k, 5 + k, kBlack);
    s.Set(11 - k, 5 + k, kBlack);
  }
  RoundButton(s, 25, "");
  s.Fill(5, 5, 6, 6, kBlack);
  s.Fill(6, 6, 4, 4, kWhite);
  RoundButton(s, 26, "");
  s.Ring(8, 8, 4.0f);
  RoundButton(s, 27, "");
  for (int k = 0; k < 6; ++k) {
    s.Set(8 - (k + 1) / 2, 4 + k, kBlack);
    s.Set(7 + (k + 1) / 2, 4 + k, kBlack);
  }
  s.Fill(4, 10, 8, 1, kBlack);
  Shoulder(s, 28, "L1");
  Shoulder(s, 29, "R1");
  Trigger(s, 30, "L2");
  Trigger(s, 31, "R2");
  DPads(s, 32);
  RoundButton(s, 36, "R3");
  RoundButton(s, 37, "L3");
  s.SelectCell(38);
  s.Cap(3, 2, 10, 12);
  Bars(s);
  // The touchpad: a wide flat pad.
  s.SelectCell(39);
  s.Cap(0, 3, 16, 10);
  s.Fill(4, 10, 8, 1, kBlack);
  Stick(s, 40, 'R');
  Stick(s, 41, 'L');
  s.SelectCell(42);
  s.DPad(-1);
  s.SelectCell(43);
  s.Cap(3, 2, 10, 12);
  s.Label("SH", 5);

  const char* nintendo[4] = {"B", "Y", "A", "X"};
  for (int k = 0; k < 4; ++k) RoundButton(s, 48 + k, nintendo[k]);
  Shoulder(s, 52, "L");
  Shoulder(s, 53, "R");
  Trigger(s, 54, "ZL");
  Trigger(s, 55, "ZR");
  const int dirs[4] = {0, 1, 2, 3};
  const int tipX[4] = {8, 8, 5, 10};
  const int tipY[4] = {5, 10, 8, 8};
  for (int k = 0; k < 4; ++k) {
    RoundButton(s, 56 + k, "");
    s.Arrow(dirs[k], tipX[k], tipY[k], 4);
  }
  RoundButton(s, 60, "RS");
  RoundButton(s, 61, "LS");
  RoundButton(s, 62, "");
  s.Fill(5, 7, 6, 2, kBlack);
  s.Fill(7, 5, 2, 6, kBlack);
  RoundButton(s, 63, "");
  s.Fill(5, 7, 6, 2, kBlack);
  Stick(s, 64, 'R');
  Stick(s, 65, 'L');
  // The round D-pad: four small arrows on one disc.
  RoundButton(s, 66, "");
  s.Arrow(0, 8, 3, 3);
  s.Arrow(1, 8, 12, 3);
  s.Arrow(2, 3, 8, 3);
  s.Arrow(3, 12, 8, 3);
  // A single Joy-Con's side buttons.
  s.SelectCell(67);
  s.Cap(3, 0, 10, 16);
  s.Label("SL", 6);
  s.SelectCell(68);
  s.Cap(3, 0, 10, 16);
  s.Label("SR", 6);
  return s.Png();
}

}  // namespace

std::vector<unsigned char> ControlIconSheetPng(int sheet) {
  return sheet == 0 ? KeyboardSheet() : ControllerSheet();
}
