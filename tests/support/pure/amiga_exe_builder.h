#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/formats/exe_table_reader.h"
#include "data/formats/track_reader.h"
#include "race/sim/aqueduct_tables.h"
#include "race/sim/car_performance.h"
#include "race/sim/race_view_tables.h"

// Builds a synthetic Amiga game executable with the game's tables at their file offsets, for the
// first game (game 0) or the second (game 1). Every placement claims its byte range; a placement
// that overlaps an earlier one throws std::logic_error, so a test cannot silently corrupt a table.
// Texts that tables point to go into a string pool beyond every fixed table.
class AmigaExeBuilder {
 public:
  explicit AmigaExeBuilder(int game);

  int game() const { return game_; }

  // Raw placement of bytes at a file offset.
  void Place(size_t offset, const std::vector<uint8_t>& bytes);
  void PlaceU16(size_t offset, uint16_t value);
  void PlaceU32(size_t offset, uint32_t value);
  // A NUL-terminated text at a fixed offset.
  void PlaceText(size_t offset, const std::string& text);
  // A NUL-terminated text in the pool; returns its file offset.
  size_t AddPoolText(const std::string& text);
  // Bytes in the pool; returns their file offset.
  size_t AddPoolBytes(const std::vector<uint8_t>& bytes);

  // Game text: message row (one or two lines; two lines make the row's type bytes 0, 2) and fixed
  // strings 0..8 of this game.
  void SetMessage(int row, const std::vector<std::string>& lines);
  // Rows of this game's message table: 96 in the first game, 122 in the second.
  int messageRows() const;
  void SetFixedString(int index, const std::string& text);

  // Mouse pointer: one (plane 0, plane 1) word pair per row, at the entry's offset (shifted for the
  // second game).
  void SetPointerImage(int entry, const std::vector<std::pair<uint16_t, uint16_t>>& rows);

  // Text font: 8 glyph rows of 52 bytes (most significant bit leftmost), the location table (first
  // column, width) and the advances, each for the characters from the space on (at most 92 and 91
  // entries), at the font's offsets (shifted for the second game).
  void SetFont(const std::vector<uint8_t>& glyphRows,
               const std::vector<std::pair<uint16_t, uint16_t>>& locations,
               const std::vector<int16_t>& advances);

  // Second game: the nine 32-word colour tables.
  void SetExePalettes(const std::vector<std::vector<uint16_t>>& tables);
  // Second game: the 64 part records (names into the pool).
  void SetPartTable(const std::vector<Hm2PartEntry>& parts);
  // Second game: the value block groups from a record.
  void SetValueBlock(const Hm2ExeValueBlock& block);

  // Track tables; records are given as stored (1/16 units).
  void SetTrackSegments(bool drag, const std::vector<std::array<uint16_t, 6>>& records);
  void SetRoadsideRecords(size_t offset, const std::vector<std::array<uint16_t, 4>>& records);

  // Race tables at this game's offsets: physics (gear spreads, gains, bands, gear counts, tire grip
  // and drift) and scoring (the matrix with this game's width, 5 or 9, then the two score rows and
  // the weight scores).
  void SetPhysicsTables(const hmrace::PhysicsTables& t);
  void SetScoringTables(const hmrace::ScoringTables& t);
  // Ten rows of piece types (12 words each for the first game, 13 for the second).
  void SetTrackVariantTable(const std::vector<std::vector<int>>& rows);
  // Second game: the 61 hill steps and the 91-byte sine quarter.
  void SetHillSteps(const std::vector<int>& steps);
  void SetSineTable(const std::vector<uint8_t>& entries);
  // A 54-byte record of this game's roadside table (picture id plus one, then the rectangles of the
  // distance rows, x y w h each).
  void SetRoadsideShapeRecord(int record, uint16_t storedId,
                              const std::vector<std::array<uint8_t, 4>>& rects);

  // First game: the 82 needle lines of the gauges (x1 y1 x2 y2, signed bytes).
  void SetNeedleTable(const std::vector<NeedleLine>& lines);
  // Second game: the six dials, each a pivot, the path's start offset and its run bytes (direction in
  // bits 7..5, run length - 1 in bits 4..0); the step count is the runs' sum and the bytes go to the pool.
  struct Hm2Dial {
    int16_t pivotX = 0;
    int16_t pivotY = 0;
    int16_t startDX = 0;
    int16_t startDY = 0;
    std::vector<uint8_t> path;
  };
  void SetHm2Dials(const std::vector<Hm2Dial>& dials);

  // Second game: the Aqueduct's nine shape records (stored id, 8 unread bytes, 7 rectangles) and its
  // four lists of sky points (big-endian x, y).
  void SetAqueductShapeTable(const hmrace::AqueductShapeTable& table);
  void SetAqueductSkyPoints(const hmrace::AqueductSkyPoints& sky);

  // The image, zero-filled and at least minimumSize() long.
  std::vector<uint8_t> Build() const;
  size_t minimumSize() const { return minimumSize_; }
  void SetMinimumSize(size_t size) { minimumSize_ = size; }

  // Where this game's text pool starts; pointers to it are offsets minus a base.
  size_t poolStart() const { return poolStart_; }

 private:
  void Claim(size_t offset, size_t size);

  int game_;
  std::vector<uint8_t> image_;
  std::vector<std::pair<size_t, size_t>> claimed_;  // [begin, end)
  size_t poolStart_;
  size_t poolNext_;
  size_t minimumSize_;
};
