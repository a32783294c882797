#include "support/pure/intro_data_writer.h"

#include <algorithm>

#include "support/pure/lib_p_builder.h"

namespace {

constexpr int kDepth = 5;
// The corner of the base picture's frames of the cars: their top row and the column after them.
constexpr int kCarFramesTop = 135;
constexpr int kCarFramesRight = 194;
// The colour of the outline round each cut the race takes from the base picture.
constexpr uint8_t kCutInk = 25;

// Sizes of the overlay pictures of the second game's script: the largest cut each one gives.
std::pair<int, int> SecondGameOverlaySize(int n) {
  struct Size {
    int picture, width, height;
  };
  static const Size kSizes[] = {
      {0, 160, 16},   {1, 176, 48},   {2, 184, 104},  {3, 184, 104},  {4, 184, 104},  {5, 184, 104},
      {6, 184, 104},  {7, 184, 104},  {8, 32, 40},    {9, 72, 112},   {10, 72, 120},  {11, 48, 64},
      {12, 24, 32},   {13, 16, 8},    {14, 16, 136},  {15, 40, 144},  {16, 16, 144},  {17, 32, 144},
      {18, 32, 144},  {19, 64, 144},  {20, 48, 144},  {21, 32, 144},  {22, 24, 144},  {23, 168, 104},
      {24, 152, 104}, {25, 144, 104}, {26, 120, 104}, {27, 40, 72},   {28, 32, 40},   {36, 136, 88},
      {37, 168, 112}, {38, 232, 144}, {39, 320, 200}, {40, 80, 80},   {41, 64, 80},   {42, 80, 80},
      {43, 80, 72},   {44, 80, 72},   {45, 64, 56},   {46, 56, 64},   {47, 64, 56},   {48, 80, 48},
      {49, 64, 56},   {50, 72, 56},   {51, 72, 56},   {52, 64, 56},   {53, 56, 56},   {54, 56, 48},
      {55, 56, 48},   {56, 48, 32},   {57, 40, 16},   {58, 312, 88},  {59, 320, 104}, {60, 320, 104},
      {61, 312, 104}, {62, 288, 104}, {63, 248, 104}, {64, 176, 104}, {65, 56, 88},
  };
  for (const Size& s : kSizes) {
    if (s.picture == n) return {s.width, s.height};
  }
  return {16, 16};
}

}  // namespace

std::pair<int, int> SyntheticIntroPictureSize(int game, int n) {
  if (game == 0)
    return n == 1 || n == 2 || n == 5 ? std::pair<int, int>{320, 200} : std::pair<int, int>{32, 16};
  switch (n) {
    case 29:
    case 30:
    case 31:
    case 33:
      return {320, 200};
    case 32:
      return {304, 160};
    case 34:
      return {64, 32};
    case 35:
      return {240, 152};
    default:
      return SecondGameOverlaySize(n);
  }
}

std::vector<uint8_t> SyntheticIntroIndices(int n, int width, int height) {
  std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
  const auto a = static_cast<uint8_t>(1 + n % 31);
  const auto b = static_cast<uint8_t>(1 + (n + 11) % 31);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool corner = x < width / 4 && y < height / 4;
      indices[static_cast<size_t>(y) * width + x] = corner ? 0 : (y / 8) % 2 ? b : a;
    }
  }
  // The race's base picture (the first game's 1, the second game's 30) holds the frames of its three
  // cars below the scene, eight to a car in a row 22 high, one every 24 columns from column 2: each
  // cell of that grid takes its own colour, 1 to 24 row by row, so that every frame shows apart.
  if ((n == 1 || n == 30) && height >= 200) {
    for (int y = kCarFramesTop; y < height; ++y) {
      for (int x = 0; x < kCarFramesRight && x < width; ++x) {
        const int column = std::max(0, x - 2) / 24;
        const int row = std::min(2, (y - kCarFramesTop) / 22);
        indices[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(1 + column + 8 * row);
      }
    }
    // Each cut is outlined, so that a cut off by a row or a column shows: the frames, 16x21 but the
    // lowest car's 20 high and the last of each car 15 wide, and the 79x21 part at (205, 144).
    const auto outline = [&](int left, int top, int w, int h) {
      for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x)
          if (x < width && (x == left || y == top || x == left + w - 1 || y == top + h - 1))
            indices[static_cast<size_t>(y) * width + x] = kCutInk;
    };
    for (int car = 0; car < 3; ++car)
      for (int frame = 0; frame < 8; ++frame)
        outline(2 + 24 * frame, kCarFramesTop + 22 * car, frame == 7 ? 15 : 16, car == 2 ? 20 : 21);
    outline(205, 144, 79, 21);
  }
  return indices;
}

std::vector<uint8_t> MakeSyntheticIntroLibrary(int game, int count) {
  if (count < 0) count = game == 0 ? 6 : 66;
  std::vector<LibPPicture> pictures;
  for (int n = 0; n < count; ++n) {
    const auto [w, h] = SyntheticIntroPictureSize(game, n);
    pictures.push_back(MakeIndexedPicture(SyntheticIntroIndices(n, w, h), w, h, kDepth));
  }
  return BuildLibP(pictures);
}

std::vector<SyntheticDosIntroPalette> SyntheticDosIntroPalettes() {
  std::vector<uint8_t> standard(16);
  std::vector<uint8_t> reordered(16);
  for (int i = 0; i < 16; ++i) {
    standard[i] = static_cast<uint8_t>(i);
    reordered[i] = static_cast<uint8_t>(15 - i);
  }
  return {{0x3E96, 0x440, standard}, {0x3E96, 0x2D4, reordered}};
}

SyntheticDosIntroPalette SyntheticDosHallOfFamePalette() {
  std::vector<uint8_t> registers(16);
  // Thirteen is odd, so the sixteen steps give sixteen of the 64 EGA colours.
  for (int i = 0; i < 16; ++i) registers[i] = static_cast<uint8_t>((i * 13 + 7) % 64);
  return {0x3E96, 0x462, registers};
}

std::vector<uint8_t> BuildHm2End(const Hm2End& ending) {
  std::vector<uint8_t> out(kHm2EndRectCount * 6, 0);
  for (size_t i = 0; i < ending.rects.size() && i < kHm2EndRectCount; ++i) {
    const Hm2EndRect& r = ending.rects[i];
    uint8_t* at = &out[i * 6];
    at[0] = static_cast<uint8_t>(r.width);
    at[1] = static_cast<uint8_t>(r.height);
    at[2] = static_cast<uint8_t>(r.sourceX >> 8);
    at[3] = static_cast<uint8_t>(r.sourceX);
    at[4] = static_cast<uint8_t>(r.sourceY);
  }
  for (const Hm2EndFrame& f : ending.frames) {
    for (size_t s = 0; s < f.sprites.size(); ++s) {
      const Hm2EndSprite& sp = f.sprites[s];
      const bool last = s + 1 == f.sprites.size();
      out.insert(out.end(), {static_cast<uint8_t>(sp.rect), static_cast<uint8_t>(sp.x),
                             static_cast<uint8_t>(sp.y), static_cast<uint8_t>(last ? f.mark : 0)});
    }
  }
  out.push_back(0xFF);
  return out;
}

Hm2End SyntheticHm2End() {
  Hm2End e;
  for (int i = 0; i < kHm2EndRectCount; ++i)
    e.rects.push_back(Hm2EndRect{16, 16, (i % 4) * 16, (i / 4 % 2) * 16});
  for (int k = 0; k < 6; ++k) {
    Hm2EndFrame f;
    f.sprites.push_back(Hm2EndSprite{k, 40 + 30 * k, 60});
    f.sprites.push_back(Hm2EndSprite{k + 1, 40 + 30 * k, 80});
    f.mark = k == 2 ? 255 : 1;
    e.frames.push_back(f);
  }
  return e;
}
