#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/formats/exe_table_reader.h"
#include "data/formats/track_reader.h"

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

  // Game text: message row (one or two lines; two lines make the row's type bytes 0, 2) and fixed
  // strings 0..8 of this game.
  void SetMessage(int row, const std::vector<std::string>& lines);
  void SetFixedString(int index, const std::string& text);

  // Mouse pointer: one (plane 0, plane 1) word pair per row, at the entry's offset (shifted for the
  // second game).
  void SetPointerImage(int entry, const std::vector<std::pair<uint16_t, uint16_t>>& rows);

  // Second game: the nine 32-word colour tables.
  void SetExePalettes(const std::vector<std::vector<uint16_t>>& tables);
  // Second game: the 64 part records (names into the pool).
  void SetPartTable(const std::vector<Hm2PartEntry>& parts);
  // Second game: the value block groups from a record.
  void SetValueBlock(const Hm2ExeValueBlock& block);

  // Track tables; records are given as stored (1/16 units).
  void SetTrackSegments(bool drag, const std::vector<std::array<uint16_t, 6>>& records);
  void SetRoadsideRecords(size_t offset, const std::vector<std::array<uint16_t, 4>>& records);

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
