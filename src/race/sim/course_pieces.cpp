/*
 * Lays the road-race pieces of a course into the track planes, segment by segment. Working copies
 * of each game's piece rows and of the second game's hill steps are filled lazily from the
 * built-in tables and can be replaced from an executable image. BuildCourse clears the segments
 * from 380 on and, for the second game, builds the ground planes. It then lays each piece of the
 * chosen row with one shared CourseCursor, whose segment and curve every piece advances. It fills
 * the rest of the course with the final curve and, for the second game, finally ramps the
 * elevation from the hill steps.
 */
#include "race/sim/course_pieces.h"

#include <algorithm>

#include "data/formats/byte_reader.h"
#include "race/sim/road_segments.h"

namespace hmrace {
namespace {

using SF = SegmentFlag;

// Piece types 1..11 for each game's ten rows, as BuildPiece reads them; the first game's rows end
// in 0, a type for which BuildPiece lays nothing.
constexpr int32_t kBuiltInVariants[2][kTrackVariantRows][kMaxPiecesPerRow] = {
    {{2, 3, 1, 7, 4, 10, 5, 8, 6, 2, 9, 1, 0},
     {11, 4, 8, 1, 6, 9, 2, 5, 7, 2, 3, 1, 0},
     {1, 5, 1, 3, 8, 11, 6, 7, 2, 4, 9, 1, 0},
     {3, 1, 4, 9, 2, 6, 8, 1, 3, 8, 10, 2, 0},
     {10, 9, 5, 1, 6, 2, 3, 7, 4, 2, 8, 2, 0},
     {2, 3, 8, 10, 5, 11, 4, 7, 1, 6, 9, 2, 0},
     {1, 5, 9, 1, 4, 2, 3, 10, 8, 4, 1, 9, 0},
     {2, 4, 7, 11, 2, 5, 8, 4, 1, 7, 6, 2, 0},
     {2, 6, 8, 10, 6, 1, 3, 7, 5, 1, 4, 9, 0},
     {1, 3, 1, 6, 1, 4, 9, 10, 6, 8, 2, 3, 0}},
    {{2, 3, 1, 4, 7, 10, 5, 8, 6, 2, 9, 1, 2},
     {11, 4, 1, 6, 8, 9, 2, 5, 7, 2, 3, 1, 2},
     {1, 5, 1, 3, 8, 11, 6, 7, 2, 4, 9, 1, 2},
     {3, 1, 4, 9, 2, 8, 6, 1, 3, 8, 10, 2, 1},
     {9, 10, 5, 1, 6, 2, 3, 7, 4, 2, 8, 2, 1},
     {2, 3, 8, 10, 5, 11, 4, 7, 1, 6, 9, 2, 1},
     {1, 5, 9, 1, 4, 2, 3, 10, 8, 4, 1, 9, 1},
     {2, 4, 7, 11, 2, 5, 8, 4, 1, 7, 6, 2, 1},
     {2, 6, 8, 10, 6, 1, 3, 7, 5, 1, 4, 9, 2},
     {1, 3, 1, 6, 1, 4, 9, 10, 6, 8, 2, 3, 1}},
};

// Elevation change per segment for each ten-segment group from segment 380, read by
// ApplyHillTable; every step lies in -2..2, the range LoadTrackVariantTable accepts.
constexpr int16_t kBuiltInHill[kHillSteps] = {1, -2, 2,  -2, 2, -2, 2,  -1, 0, 1,  0,  1, 0,  -1, 0,  1,
                                              0, 1,  -1, 2,  1, 0,  1,  -1, 2, -1, 0,  1, -1, 1,  1,  -1,
                                              0, -1, 1,  0,  1, 2,  -1, 0,  0, 1,  -1, 2, -1, 2,  -1, 0,
                                              1, 1,  0,  -1, 0, 1,  1,  -1, 0, -1, 1,  0, 1};

// Height offsets written one per segment by WriteProfile, negated for a dip: here a rise and a
// fall back to level in 22 segments; kLongHill holds a rise, a deeper fall and a second rise over
// 38.
constexpr int kShortHill[22] = {1, 2, 3, 4, 4, 4, 4, 3, 2, 1, 0, 0, -1, -2, -3, -4, -4, -4, -4, -3, -2, -1};
constexpr int kLongHill[38] = {1,  2,  3,  4,  4,  4,  4,  3, 2, 1, 0, 0, -1, -2, -3, -4, -5, -5, -5,
                               -5, -5, -5, -4, -3, -2, -1, 0, 0, 1, 2, 3, 4,  4,  4,  4,  3,  2,  1};

// Where each game's Amiga executable keeps its piece table (10 rows of 12 or 13 words) and the
// second game its hill steps.
constexpr size_t kVariantTableOffset[2] = {181170, 261890};
// Byte offset of the 61 big-endian hill-step words (122 bytes) in the second game's image.
constexpr size_t kHillTableOffset = 262150;

// Working copies read by TrackVariantRow, HillSteps and BuildCourse; they are only valid after
// EnsureTables has run, which gTablesSet records.
int32_t gVariants[2][kTrackVariantRows][kMaxPiecesPerRow];
int16_t gHill[kHillSteps];
bool gTablesSet = false;

// Copies the built-in tables in once; after that, loads replace entries in place, and
// ResetTrackVariantTables clears the flag so the next call recopies both games.
void EnsureTables() {
  if (gTablesSet) return;
  std::copy(&kBuiltInVariants[0][0][0], &kBuiltInVariants[0][0][0] + sizeof(gVariants) / sizeof(int32_t),
            &gVariants[0][0][0]);
  std::copy(std::begin(kBuiltInHill), std::end(kBuiltInHill), gHill);
  gTablesSet = true;
}

// Keep mask that leaves every bit, so Update then only sets bits.
constexpr uint16_t kAll = 0xFFFF;

// v = (v | set) & keep on one plane at segment s, when s is on course.
void Update(uint16_t* planes, const CourseParams& params, TrackPlane plane, int s, uint16_t set,
            uint16_t keep = kAll) {
  // Segments off the course are skipped silently, so a piece near the course end may write only
  // part of its layout.
  if (!IsOnCourse(params, s)) return;
  uint16_t& v = PlaneAt(planes, plane, s);
  v = static_cast<uint16_t>((v | set) & keep);
}

// Steadily changing curve over up to count segments from the cursor, in multiples of step; the
// curve reached is returned.
int CurveSteps(uint16_t* planes, const CourseParams& params, CourseCursor& c, int count, int delta,
               int step) {
  // Integer division truncates, so a curve that is not a multiple of step starts from the next
  // multiple toward zero: curve 7 with step 3 gives k = 2, and the first value written is 6.
  int k = c.curve / step;
  // The loop also ends at CourseLimit, so fewer than count segments may be laid.
  for (int n = 0; n < count && c.segment < CourseLimit(params); ++n) {
    Update(planes, params, TrackPlane::Flags, c.segment, SF::Dash);
    if (IsOnCourse(params, c.segment))
      PlaneAt(planes, TrackPlane::Curve, c.segment) = static_cast<uint16_t>(step * k);
    ++c.segment;
    k += delta;
  }
  // k has already moved once past the last write, so the result is one step beyond it: from curve
  // 0 with step 3, delta 1 and count 40 the segments get 0, 3, ..., 117 and 120 is returned.
  return step * k;
}

// An elevation profile written from the cursor on, one value per segment below the piece limit.
void WriteProfile(uint16_t* planes, const CourseParams& params, CourseCursor& c, const int* profile, int n,
                  bool dip) {
  for (int i = 0; i < n && c.segment < CourseLimit(params); ++i) {
    // Negative heights are stored as their 16-bit two's-complement pattern, and readers such as
    // ApplyHillTable cast them back to int16_t. Only CourseLimit bounds this loop, not IsOnCourse.
    PlaneAt(planes, TrackPlane::Elevation, c.segment) = static_cast<uint16_t>(dip ? -profile[i] : profile[i]);
    ++c.segment;
  }
}

// The narrowing pieces of the first game: a warning object, the narrowing object, then ten narrowed
// segments without dashes or overhead structures.
void NarrowOneSide(uint16_t* planes, const CourseParams& params, CourseCursor& c, TrackPlane side,
                   uint16_t narrow, int lead, int tail) {
  // The layout from the cursor is: lead segments, the warning object, four segments to a masked
  // flag segment, the narrowing object one segment later, ten narrowed segments, one more masked
  // segment, then tail segments. That makes 16 + lead + tail in all, which is 23 for both callers.
  const int start = c.segment;
  c.segment += lead;
  Update(planes, params, side, c.segment, ObjectBit::Object800);
  c.segment += 4;
  // 0x0FF7 keeps only the low twelve bits except bit 3, here and on the narrowed segments after
  // it.
  Update(planes, params, TrackPlane::Flags, c.segment, 0, 0x0FF7);
  c.segment += 1;
  Update(planes, params, side, c.segment, ObjectBit::Object1000);
  c.segment += 1;
  for (int n = 0; n < 10; ++n, ++c.segment)
    Update(planes, params, TrackPlane::Flags, c.segment, narrow, 0x0FF7);
  Update(planes, params, TrackPlane::Flags, c.segment, 0, 0x0FF7);
  c.segment += tail;
  // The piece does not change c.curve; that curve is handed to FillCurve over the whole span from
  // start to the cursor.
  FillCurve(planes, params, start, c.segment, c.curve);
}

void SBend(uint16_t* planes, const CourseParams& params, CourseCursor& c, uint16_t sign, int firstRun,
           int firstDelta, int secondRun) {
  // The 90 segments given to FillCurve match the cursor's advance: 7 before the runs plus firstRun
  // + secondRun, that is 40 + 43 or 35 + 48.
  FillCurve(planes, params, c.segment, c.segment + 90, c.curve);
  c.segment += 1;
  ApplyKeepMask(planes, params, c.segment);
  Update(planes, params, TrackPlane::RightObjects, c.segment, sign);
  c.segment += 6;
  Update(planes, params, TrackPlane::RightObjects, c.segment, sign);
  // Both runs step by 3, and the second runs back a few segments longer, so the bend ends away
  // from its starting curve. From curve 0, left-right writes up to 120 and back down to -6, ending
  // at -9. Right-left writes down to -105 and back up to 36, ending at 39.
  c.curve = CurveRun(planes, params, c, firstRun, firstDelta);
  c.curve = CurveRun(planes, params, c, secondRun, -firstDelta);
}

}  // namespace

bool LoadTrackVariantTable(const std::vector<uint8_t>& exe, bool secondGame) {
  const int game = secondGame ? 1 : 0;
  const int n = secondGame ? 13 : 12;
  const size_t at = kVariantTableOffset[game];
  // The image must hold all 10 rows of n words; 20 * n bytes from the offset reach the last word's
  // second byte.
  if (exe.size() < at + static_cast<size_t>(n) * 20) return false;
  // Zero-filled, so a first-game row's unread 13th entry stays 0.
  int32_t rows[kTrackVariantRows][kMaxPiecesPerRow] = {};
  for (int r = 0; r < kTrackVariantRows; ++r) {
    for (int i = 0; i < n; ++i) {
      const int v = ReadU16BEAt(exe, at + 2 * static_cast<size_t>(r * n + i));
      // A single word of 0 or above 11 rejects the whole load before anything is written.
      if (v == 0 || v > 11) return false;
      rows[r][i] = v;
    }
  }
  int16_t hill[kHillSteps] = {};
  if (secondGame) {
    // The image needs at least 122 bytes from the hill offset; each word is read as a signed step
    // and must lie in -2..2.
    if (exe.size() <= kHillTableOffset + 2 * kHillSteps - 1) return false;
    for (int g = 0; g < kHillSteps; ++g) {
      hill[g] = static_cast<int16_t>(ReadU16BEAt(exe, kHillTableOffset + 2 * static_cast<size_t>(g)));
      if (hill[g] < -2 || hill[g] > 2) return false;
    }
  }
  // Filling the working copies first keeps the other game's rows, and on a first-game load the
  // hill steps, at their current values. This runs only after every check has passed.
  EnsureTables();
  std::copy(&rows[0][0], &rows[0][0] + kTrackVariantRows * kMaxPiecesPerRow, &gVariants[game][0][0]);
  if (secondGame) std::copy(std::begin(hill), std::end(hill), gHill);
  return true;
}

void ResetTrackVariantTables() {
  gTablesSet = false;
  EnsureTables();
}

const int32_t* TrackVariantRow(int game, int row) {
  EnsureTables();
  // A game other than 1 reads game 0's rows, and the row wraps into 0..9 even when negative: row
  // -1 gives (-1 + 10) % 10 = 9, and row 23 gives 3.
  return gVariants[game == 1 ? 1 : 0][((row % kTrackVariantRows) + kTrackVariantRows) % kTrackVariantRows];
}

const int16_t* HillSteps() {
  EnsureTables();
  return gHill;
}

// Reads the constant table directly, so it ignores any load and never calls EnsureTables.
const int32_t* BuiltinTrackVariantRow(int game, int row) {
  return kBuiltInVariants[game == 1 ? 1 : 0]
                         [((row % kTrackVariantRows) + kTrackVariantRows) % kTrackVariantRows];
}

const int16_t* BuiltinHillSteps() {
  return kBuiltInHill;
}

void PrepareCourseSegment(uint16_t* planes, int s, int amigaArt) {
  // Out-of-range segments are ignored. Elevation and curve are zeroed, and only the masked flag
  // and object bits survive.
  if (s < 0 || s >= kCourseSegments) return;
  PlaneAt(planes, TrackPlane::Elevation, s) = 0;
  PlaneAt(planes, TrackPlane::Curve, s) = 0;
  // Keeps City, Sign, Side, DashW, Spr5 and the overhead bits.
  PlaneAt(planes, TrackPlane::Flags, s) &= 0xF117;
  PlaneAt(planes, TrackPlane::LeftObjects, s) &= 0xE7FF;
  PlaneAt(planes, TrackPlane::RightObjects, s) &= 0x87FF;
  // Dashes every fourth segment, or every eighth with Amiga art: with amigaArt 0 the dashes fall
  // on 383, 387 and so on; with amigaArt 1 they fall on 383, 391 and so on.
  if ((s + 1) % (4 * (amigaArt + 1)) == 0) PlaneAt(planes, TrackPlane::Flags, s) |= SF::Dash;
}

void PieceCurveLeft(uint16_t* planes, const CourseParams& params, CourseCursor& c) {
  // Marks CurveL at the start and five segments on. From eleven segments in, it raises the curve
  // by curveStep per segment for 40 segments, so the piece spans 51 segments when the course limit
  // allows.
  const int start = c.segment;
  FillCurve(planes, params, start, start + 50, c.curve);
  Update(planes, params, TrackPlane::Flags, start, SF::CurveL);
  c.segment += 5;
  ApplyKeepMask(planes, params, c.segment);
  Update(planes, params, TrackPlane::Flags, c.segment, SF::CurveL);
  c.segment += 6;
  c.curve = CurveSteps(planes, params, c, 40, 1, params.curveStep);
}

void PieceCurveRight(uint16_t* planes, const CourseParams& params, CourseCursor& c) {
  // Same shape as the left curve, with CurveR markers at 0 and 3 and a run from six segments in
  // that lowers the curve for 45 segments, again 51 segments in all.
  const int start = c.segment;
  FillCurve(planes, params, start, start + 50, c.curve);
  Update(planes, params, TrackPlane::Flags, start, SF::CurveR);
  c.segment += 3;
  Update(planes, params, TrackPlane::Flags, c.segment, SF::CurveR);
  c.segment += 3;
  c.curve = CurveSteps(planes, params, c, 45, -1, params.curveStep);
}

void PieceHill(uint16_t* planes, const CourseParams& params, CourseCursor& c, bool dip) {
  // A hill is 20 flat segments, the 22-segment profile, then 8 more; a dip moves the profile
  // earlier, with 10 before and 18 after; both take 50 segments.
  const int start = c.segment;
  c.segment += dip ? 10 : 20;
  WriteProfile(planes, params, c, kShortHill, 22, dip);
  c.segment += dip ? 18 : 8;
  FillCurve(planes, params, start, c.segment, c.curve);
}

void PieceLongHill(uint16_t* planes, const CourseParams& params, CourseCursor& c, bool dip) {
  // The long hill starts 6 segments in with 6 after; the long dip starts 8 in with 4 after; both
  // take 50 segments.
  const int start = c.segment;
  c.segment += dip ? 8 : 6;
  WriteProfile(planes, params, c, kLongHill, 38, dip);
  c.segment += dip ? 4 : 6;
  FillCurve(planes, params, start, c.segment, c.curve);
}

void PieceNarrowRight(uint16_t* planes, const CourseParams& params, CourseCursor& c) {
  NarrowOneSide(planes, params, c, TrackPlane::RightObjects, SF::NarrowR, 3, 4);
}

void PieceNarrowLeft(uint16_t* planes, const CourseParams& params, CourseCursor& c) {
  NarrowOneSide(planes, params, c, TrackPlane::LeftObjects, SF::NarrowL, 4, 3);
}

void PieceNarrowingHm2(uint16_t* planes, const CourseParams& params, CourseCursor& c, int type) {
  const int start = c.segment;
  // When the start is off the course or both ground planes are equal there, the piece returns
  // without moving the cursor, so the next piece begins on the same segment.
  if (!IsOnCourse(params, start)) return;
  if (PlaneAt(planes, TrackPlane::LeftGround, start) == PlaneAt(planes, TrackPlane::RightGround, start))
    return;
  // Any type other than 8 narrows the right side.
  const bool left = type == 8;
  const TrackPlane own = left ? TrackPlane::LeftObjects : TrackPlane::RightObjects;
  const TrackPlane other = left ? TrackPlane::RightObjects : TrackPlane::LeftObjects;
  const uint16_t narrow = left ? SF::NarrowL : SF::NarrowR;
  constexpr uint16_t kNoPostsNoRockPiles = 0xEFEE;
  c.segment += left ? 4 : 3;
  Update(planes, params, own, c.segment, ObjectBit::Object800);
  // The masked flag segment is written four ahead of the warning object without moving the cursor;
  // the cursor then jumps five, to the narrowing object.
  Update(planes, params, TrackPlane::Flags, c.segment + 4, 0, 0x0FF7);
  c.segment += 5;
  Update(planes, params, other, c.segment, 0, kNoPostsNoRockPiles);
  Update(planes, params, own, c.segment, ObjectBit::Object1000);
  c.segment += 1;
  // Up to five narrowed segments with posts and rock piles cleared from both sides; the loop also
  // stops at CourseLimit. The layout totals lead + 5 + 1 + 5 + tail = 18 segments for either side.
  for (int n = 0; n < 5 && c.segment < CourseLimit(params); ++n, ++c.segment) {
    Update(planes, params, TrackPlane::Flags, c.segment, narrow, 0x0FF5);
    Update(planes, params, TrackPlane::RightObjects, c.segment, 0, kNoPostsNoRockPiles);
    Update(planes, params, TrackPlane::LeftObjects, c.segment, 0, kNoPostsNoRockPiles);
  }
  Update(planes, params, TrackPlane::Flags, c.segment, 0, 0x0FF5);
  c.segment += left ? 3 : 4;
  FillCurve(planes, params, start, c.segment, c.curve);
}

void PieceNarrowBoth(uint16_t* planes, const CourseParams& params, CourseCursor& c) {
  // Dashes at the start and four segments on, then twenty narrowed segments from ten segments in.
  // The cursor advances 30 segments, and the masked segment is the first one after them.
  const int start = c.segment;
  Update(planes, params, TrackPlane::Flags, start, SF::Dash);
  c.segment += 4;
  ApplyKeepMask(planes, params, c.segment);
  Update(planes, params, TrackPlane::Flags, c.segment, SF::Dash);
  c.segment += 6;
  for (int n = 0; n < 20; ++n, ++c.segment)
    Update(planes, params, TrackPlane::Flags, c.segment, SF::NarrowB, 0x0FF7);
  // The original clears the overhead bits of the segment after the piece too.
  Update(planes, params, TrackPlane::Flags, c.segment, 0, 0x0FFF);
  FillCurve(planes, params, start, c.segment, c.curve);
}

void PieceSBendLeftRight(uint16_t* planes, const CourseParams& params, CourseCursor& c) {
  SBend(planes, params, c, ObjectBit::Object2000, 40, 1, 43);
}

void PieceSBendRightLeft(uint16_t* planes, const CourseParams& params, CourseCursor& c) {
  SBend(planes, params, c, ObjectBit::Object4000, 35, -1, 48);
}

// Ignores params.curveStep, which the plain curve pieces use.
int CurveRun(uint16_t* planes, const CourseParams& params, CourseCursor& c, int count, int delta) {
  // The original's S-bends step by 3 in both games.
  return CurveSteps(planes, params, c, count, delta, 3);
}

void BuildPiece(uint16_t* planes, const CourseParams& params, CourseCursor& c, int type) {
  // The second game has no hills from pieces: they become curves.
  if (params.hm2PieceRules) {
    // Types 3 and 5 become right curves, and types 4 and 6 left curves, before the switch.
    if (type == 3 || type == 5) type = 2;
    if (type == 4 || type == 6) type = 1;
  }
  switch (type) {
    case 1:
      PieceCurveLeft(planes, params, c);
      break;
    case 2:
      PieceCurveRight(planes, params, c);
      break;
    case 3:
    case 4:
      PieceHill(planes, params, c, type == 4);
      break;
    case 5:
    case 6:
      PieceLongHill(planes, params, c, type == 6);
      break;
    case 7:
      if (params.hm2PieceRules) {
        PieceNarrowingHm2(planes, params, c, 7);
      } else {
        PieceNarrowRight(planes, params, c);
      }
      break;
    case 8:
      if (params.hm2PieceRules) {
        PieceNarrowingHm2(planes, params, c, 8);
      } else {
        PieceNarrowLeft(planes, params, c);
      }
      break;
    case 9:
      PieceNarrowBoth(planes, params, c);
      break;
    case 10:
      PieceSBendLeftRight(planes, params, c);
      break;
    case 11:
      PieceSBendRightLeft(planes, params, c);
      break;
    // Type 0, as at the end of a first-game row, and any other unknown type lay nothing and leave
    // the cursor where it was.
    default:
      break;
  }
}

void ApplyHillTable(uint16_t* planes, int count) {
  EnsureTables();
  uint16_t* elevation = PlaneOf(planes, TrackPlane::Elevation);
  const uint16_t* flags = PlaneOf(planes, TrackPlane::Flags);
  for (int g = 0; g < kHillSteps; ++g) {
    // Group g covers segments 380 + 10g to 389 + 10g, so the 61 steps reach segment 989 at most.
    const int base = 380 + 10 * g;
    // Stops at the first group that would reach count or the end of the plane.
    if (count <= base + 9 || base + 9 >= kCourseSegments) break;
    const int step = gHill[g];
    // Groups based at 920 to 960 (segments 920..969) hold the previous height, and so does any
    // NarrowB segment.
    const bool flat = base >= 920 && base <= 960;
    for (int s = base; s < base + 10; ++s) {
      const int previous = s == 0 ? 0 : static_cast<int16_t>(elevation[s - 1]);
      const bool level = flat || (flags[s] & SF::NarrowB);
      // Heights accumulate: each segment is the one before plus the group's step. From a previous
      // height of -3 with step -2 the group runs -5, -7, ..., -23. This overwrites whatever
      // elevation the pieces left.
      elevation[s] = static_cast<uint16_t>(level ? previous : previous + step);
    }
  }
}

void BuildCourse(uint16_t* planes, int trackVariant, int secondGame, ArtSource art) {
  EnsureTables();
  // Any nonzero secondGame selects game 1.
  const int game = secondGame != 0 ? 1 : 0;
  const CourseParams& params = CourseParamsFor(game);
  const int row = ((trackVariant % kTrackVariantRows) + kTrackVariantRows) % kTrackVariantRows;
  // count is the lesser of the course length and the plane size; preparation begins at 380, ten
  // segments before the cursor's start at 390.
  const int count = std::min(params.courseLength, kCourseSegments);
  const int amigaArt = art == ART_AMIGA ? 1 : 0;
  for (int s = 380; s < count; ++s) PrepareCourseSegment(planes, s, amigaArt);
  // The second game's narrowings look at the ground.
  if (game == 1) BuildGroundPlanes(planes, count);
  CourseCursor cursor;
  // Pieces come from the working table, so a loaded row takes the place of the built-in one.
  for (int i = 0; i < params.pieceCount; ++i) BuildPiece(planes, params, cursor, gVariants[game][row][i]);
  // Past the last piece, the remaining on-course segments keep the final curve and get zero
  // elevation; the second game's hill pass then rewrites elevation from 380 on.
  for (; cursor.segment < count; ++cursor.segment) {
    if (!IsOnCourse(params, cursor.segment)) continue;
    PlaneAt(planes, TrackPlane::Curve, cursor.segment) = static_cast<uint16_t>(cursor.curve);
    PlaneAt(planes, TrackPlane::Elevation, cursor.segment) = 0;
  }
  if (params.hm2HillPass) ApplyHillTable(planes, count);
  // The finish line of the second game's DOS course.
  if (game == 1 && art == ART_DOS_SECOND) PlaneAt(planes, TrackPlane::Flags, 959) |= SF::DashW;
}

}  // namespace hmrace
