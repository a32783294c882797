#pragma once

#include <cstdint>
#include <vector>

#include "data/formats/art_source.h"
#include "race/sim/track_planes.h"

// The road-race part of the course from segment 390 on: a sequence of pieces (curves, hills and
// dips, narrowings, S-bends) chosen by the career's track variant from a per-game table, laid one
// after the other with a cursor. The second game then takes its elevation from a hill table.
// Draws no random numbers.
namespace hmrace {

constexpr int kTrackVariantRows = 10;
constexpr int kMaxPiecesPerRow = 13;
constexpr int kHillSteps = 61;

// Where the next piece begins and the road direction reached so far.
struct CourseCursor {
  int32_t segment = 390;
  int32_t curve = 0;
};

// Replaces that game's piece table (and the second game's hill steps) from its Amiga executable
// image; false and nothing changed when the image is short or any value is out of range.
bool LoadTrackVariantTable(const std::vector<uint8_t>& exe, bool secondGame);
// Back to the built-in tables of both games.
void ResetTrackVariantTables();
// The piece types of a variant row of game 0 or 1 (kMaxPiecesPerRow entries; the first game's
// 13th is 0).
const int32_t* TrackVariantRow(int game, int row);
// The second game's hill steps (kHillSteps entries, each -2..2).
const int16_t* HillSteps();
// The built-in rows and hill steps, whatever has been loaded since.
const int32_t* BuiltinTrackVariantRow(int game, int row);
const int16_t* BuiltinHillSteps();

// Lays the pieces of the variant (wrapped into 0..9) over the road built by BuildRoadSegments.
void BuildCourse(uint16_t* planes, int trackVariant, int secondGame, ArtSource art);

// Internal steps of BuildCourse, open for the tests.
void PrepareCourseSegment(uint16_t* planes, int segment, int amigaArt);
void BuildPiece(uint16_t* planes, const CourseParams& params, CourseCursor& cursor, int type);
void PieceCurveLeft(uint16_t* planes, const CourseParams& params, CourseCursor& cursor);
void PieceCurveRight(uint16_t* planes, const CourseParams& params, CourseCursor& cursor);
void PieceHill(uint16_t* planes, const CourseParams& params, CourseCursor& cursor, bool dip);
void PieceLongHill(uint16_t* planes, const CourseParams& params, CourseCursor& cursor, bool dip);
void PieceNarrowRight(uint16_t* planes, const CourseParams& params, CourseCursor& cursor);
void PieceNarrowLeft(uint16_t* planes, const CourseParams& params, CourseCursor& cursor);
// Type 7 narrows the right side, type 8 the left; skipped where the ground is level.
void PieceNarrowingHm2(uint16_t* planes, const CourseParams& params, CourseCursor& cursor, int type);
void PieceNarrowBoth(uint16_t* planes, const CourseParams& params, CourseCursor& cursor);
void PieceSBendLeftRight(uint16_t* planes, const CourseParams& params, CourseCursor& cursor);
void PieceSBendRightLeft(uint16_t* planes, const CourseParams& params, CourseCursor& cursor);
// Up to count segments of steadily changing curve in steps of 3; returns the curve reached.
int CurveRun(uint16_t* planes, const CourseParams& params, CourseCursor& cursor, int count, int delta);
void ApplyHillTable(uint16_t* planes, int count);

}  // namespace hmrace
