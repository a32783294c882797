/*
 * Turns opponent car numbers into the pictures to draw and prepares those pictures. Fixed tables
 * map first-game kinds and views, body sprites and second-game families to picture numbers and
 * mask bytes. The DOS readers take the same sets from a data block as little-endian words and
 * bytes at fixed places. A mask byte picks which rows and columns DownscaleByMasks keeps,
 * RotateImage turns a picture through the shared sine table, and Split divides a 320-wide backdrop
 * by heading.
 */
#include "race/sim/opponent_pictures.h"

#include <algorithm>
#include <cmath>

#include "race/sim/fixed_rotation.h"
#include "race/sim/race_math.h"

namespace hmrace {
namespace {

// The first picture of each kind's thirteen; kind 3 starts with 96 and goes on at 126.
constexpr int kKindFirstPicture[kFirstGameCarKinds] = {83, 98, 111, 126, 138, 151, 164};

// Kind 2 has no entry, so BodySpriteKind never returns 2; an unlisted sprite gives -1.
struct BodyKind {
  int kind;
  std::vector<int> bodies;
};

const BodyKind kBodyKinds[] = {
    {0, {206, 210, 220, 224, 240, 260, 264}},
    {1, {200, 228, 232, 268}},
    {3, {179, 183, 187, 204, 216}},
    {4, {191, 194, 197, 236, 244, 248, 252, 256}},
    {5, {272}},
    {6, {214}},
};

constexpr int kHm2FamilyBases[5] = {375, 311, 327, 343, 359};

// Per family three groups of 21 masks: byte 3 * column + step.
constexpr uint8_t kHm2Masks[5][3][21] = {
    {{219, 170, 73, 246, 85, 148, 246, 154, 146, 111, 102, 41, 123, 85, 148, 238, 170, 41, 238, 170, 74},
     {221, 43, 37, 243, 77, 145, 222, 180, 74, 189, 172, 162, 219, 83, 76, 238, 166, 76, 222, 85, 74},
     {91, 73, 66, 91, 73, 18, 107, 25, 36, 87, 74, 68, 91, 81, 66, 91, 74, 66, 61, 26, 18}},
    {{238, 170, 196, 221, 170, 148, 246, 170, 82, 219, 106, 41, 111, 85, 164, 119, 85, 82, 221, 85, 73},
     {219, 75, 73, 219, 170, 41, 125, 105, 7, 246, 149, 148, 119, 180, 82, 189, 170, 168, 175, 170, 88},
     {182, 145, 17, 171, 49, 34, 103, 44, 33, 205, 69, 72, 182, 74, 80, 173, 42, 34, 122, 37, 34}},
    {{187, 170, 148, 183, 85, 164, 237, 85, 82, 252, 108, 49, 246, 85, 82, 119, 85, 82, 119, 170, 41},
     {125, 170, 42, 222, 170, 164, 125, 85, 73, 252, 170, 162, 123, 172, 49, 183, 85, 73, 189, 85, 82},
     {55, 19, 17, 91, 35, 34, 91, 25, 5, 91, 168, 66, 91, 21, 9, 91, 74, 36, 91, 84, 68}},
    {{119, 170, 41, 119, 85, 74, 237, 170, 73, 219, 202, 82, 123, 85, 41, 246, 85, 41, 238, 85, 82},
     {187, 85, 37, 187, 75, 37, 249, 209, 41, 175, 166, 145, 252, 177, 104, 222, 178, 41, 222, 178, 37},
     {91, 42, 18, 91, 38, 18, 91, 35, 5, 167, 74, 66, 91, 73, 17, 213, 42, 18, 122, 81, 17}},
    {{183, 170, 41, 187, 85, 73, 237, 85, 164, 126, 114, 74, 119, 85, 41, 237, 85, 164, 238, 170, 164},
     {111, 90, 74, 187, 178, 11, 246, 86, 22, 235, 153, 196, 246, 169, 168, 183, 53, 73, 237, 228, 21},
     {93, 37, 9, 91, 49, 10, 91, 69, 66, 205, 69, 66, 91, 145, 66, 91, 74, 136, 91, 73, 9}},
};

// LIB1 indices of the first game's sets: slots 0, 1, 2 and 9.
constexpr int kFirstGameSets[5][4] = {
    {3, 4, 57, 91}, {10, 12, 11, 239}, {10, 247, 248, 92}, {10, 249, 250, 251}, {10, 253, 252, 254}};
constexpr uint8_t kFirstGameMasks[3][3] = {{87, 37, 34}, {247, 117, 82}, {117, 84, 33}};
constexpr int kLib1 = 1000;

// Little-endian 16-bit word; at + 1 must lie inside d.
int Word(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | (d[at + 1] << 8);
}

}  // namespace

int FirstGameKindPicture(int kind, int view) {
  if (kind < 0 || kind >= kFirstGameCarKinds || view < 0 || view >= kOpponentViews) return -1;
  // Kind 0 view 5 is 83 + 5 = 88, while kind 3 view 1 is 126.
  if (kind == 3) return view == 0 ? 96 : 125 + view;
  return kKindFirstPicture[kind] + view;
}

int BodySpriteKind(int bodySprite) {
  for (const BodyKind& k : kBodyKinds)
    if (std::find(k.bodies.begin(), k.bodies.end(), bodySprite) != k.bodies.end()) return k.kind;
  return -1;
}

int CountBits8(int v) {
  int n = 0;
  for (int b = 0; b < 8; ++b) n += (v >> b) & 1;
  return n;
}

std::vector<int> KeptIndices(int length, uint8_t mask) {
  std::vector<int> kept;
  for (int i = 0; i < length; ++i)
    if (mask & (0x80 >> (i % 8))) kept.push_back(i);
  return kept;
}

// One mask thins rows and columns alike: 219 keeps six of every eight, so an 8 x 8 picture becomes
// 6 x 6.
ColorImage DownscaleByMasks(const ColorImage& src, uint8_t mask) {
  ColorImage out;
  if (src.Empty() || src.pixels.size() < static_cast<size_t>(src.width) * src.height) return out;
  const std::vector<int> cols = KeptIndices(src.width, mask);
  const std::vector<int> rows = KeptIndices(src.height, mask);
  if (cols.empty() || rows.empty()) return out;
  out.width = static_cast<int>(cols.size());
  out.height = static_cast<int>(rows.size());
  out.pixels.reserve(cols.size() * rows.size());
  for (int r : rows)
    for (int c : cols) out.pixels.push_back(src.pixels[static_cast<size_t>(r) * src.width + c]);
  return out;
}

ColorImage RotateImage(const std::vector<HmLibColor>& src, int width, int height, int degrees,
                       HmLibColor fill) {
  ColorImage out;
  if (width <= 0 || height <= 0 || src.size() < static_cast<size_t>(width) * height) return out;
  // The box holds the corners rotated about the top-left pixel. Each output pixel is mapped back
  // to the nearest source pixel, and those landing outside the source keep fill.
  const RotationFrame frame(0, 0, degrees);
  int xs[4] = {0, 0, 0, 0};
  int ys[4] = {0, 0, 0, 0};
  RotatePoint(frame, 0, height - 1, xs[1], ys[1]);
  RotatePoint(frame, width - 1, height - 1, xs[2], ys[2]);
  RotatePoint(frame, width - 1, 0, xs[3], ys[3]);
  const int minX = *std::min_element(xs, xs + 4);
  const int maxX = *std::max_element(xs, xs + 4);
  const int minY = *std::min_element(ys, ys + 4);
  const int maxY = *std::max_element(ys, ys + 4);
  out.width = maxX - minX + 1;
  out.height = maxY - minY + 1;
  out.pixels.assign(static_cast<size_t>(out.width) * out.height, fill);
  const double a = frame.cos / 256.0;
  const double b = frame.sin / 256.0;
  // Dividing by a² + b² undoes the table's scale, just under 1 (255 / 256 at 0 degrees), so the
  // inverse lands on full-size source coordinates.
  const double d = a * a + b * b;
  for (int i = 0; i < out.height; ++i) {
    const int y = minY + i;
    for (int j = 0; j < out.width; ++j) {
      const int x = minX + j;
      const long sx = std::lround((x * a - y * b) / d);
      const long sy = std::lround((y * a + x * b) / d);
      if (sx >= 0 && sx < width && sy >= 0 && sy < height)
        out.pixels[static_cast<size_t>(i) * out.width + j] = src[static_cast<size_t>(sy) * width + sx];
    }
  }
  return out;
}

int Hm2FamilyBase(int family) {
  return kHm2FamilyBases[Clamp(family, 0, 4)];
}

uint8_t Hm2FamilyMask(int family, int group, int column, int step) {
  // A group holds seven columns of three steps, so column 2 step 1 is byte 7.
  return kHm2Masks[Clamp(family, 0, 4)][Clamp(group, 0, 2)][Clamp(column, 0, 6) * 3 + Clamp(step, 0, 2)];
}

DosCarSet FirstGameDosCarSet(int set) {
  DosCarSet s;
  const int k = Clamp(set, 0, 4);
  // kLib1 is added to each LIB1 index: set 1 slot 3 becomes 1239. All five sets share one mask
  // table.
  for (int i = 0; i < 4; ++i) s.slotPictures[i] = kLib1 + kFirstGameSets[k][i];
  std::copy(&kFirstGameMasks[0][0], &kFirstGameMasks[0][0] + 9, &s.masks[0][0]);
  return s;
}

DosPoliceSet FirstGameDosPoliceSet() {
  DosPoliceSet p;
  p.slot1 = kLib1 + 241;
  p.slot2 = kLib1 + 242;
  p.slotMask = 87;
  p.slot9 = kLib1 + 246;
  std::copy(kFirstGameMasks[2], kFirstGameMasks[2] + 3, p.masks);
  return p;
}

bool ReadHm2DosCarSet(const std::vector<uint8_t>& data, int set, DosCarSet& out) {
  if (data.size() < kHm2DosCarDataMin) return false;
  const int k = Clamp(set, 0, 4);
  // Set k's words start at 2246 + 14k, with slot 3 at the sixth word. Masks come from 22-byte
  // records at 1850, record 3k + t, bytes 9..11, so set 2 reads words from 2274 and masks from
  // 1991.
  const size_t words = 2246 + 14 * static_cast<size_t>(k);
  out.slotPictures[0] = Word(data, words);
  out.slotPictures[1] = Word(data, words + 2);
  out.slotPictures[2] = Word(data, words + 4);
  out.slotPictures[3] = Word(data, words + 10);
  for (int t = 0; t < 3; ++t)
    for (int b = 0; b < 3; ++b) out.masks[t][b] = data[1850 + 22 * (3 * k + t) + 9 + b];
  return true;
}

bool ReadHm2DosPoliceSet(const std::vector<uint8_t>& data, DosPoliceSet& out) {
  if (data.size() < kHm2DosCarDataMin) return false;
  // These words follow the five car records, which end at 2316. slotMask is the first byte of
  // record 15, and the masks are the first three of record 17.
  out.slot1 = Word(data, 2318);
  out.slot2 = Word(data, 2320);
  out.slot9 = Word(data, 2326);
  out.slotMask = data[1850 + 22 * 15];
  for (int b = 0; b < 3; ++b) out.masks[b] = data[1850 + 22 * 17 + b];
  return true;
}

BackdropSplit Split(int heading, int shift) {
  // Heading 10 with shift 3 gives m = 80 and the pair {80, 240}, -10 gives {240, 80}, and 0 gives
  // {320, 0}.
  const int u = std::abs(heading) << shift;
  const int m = ((u & 0xFFFF) % 320) / 8 * 8;
  return heading > 0 ? BackdropSplit{m, 320 - m} : BackdropSplit{320 - m, m};
}

}  // namespace hmrace
