#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "career/save_load_error.h"

// The Amiga game's save files (".sav", read only): a header with the name and money, the cars each
// followed by its part lists, the spare parts, and a 190-byte trailer at the end. Big-endian.

// One part entry (10 bytes): price at 0, wear at 2, the game's part id at 5, next pointer at 6.
struct LoadedPartRecord {
  uint32_t price = 0;
  uint32_t wear = 0;
  uint32_t part_id = 0;
};

// One car record (52 bytes) with its lists: 0 transmission, 1 engine, 2 manifold, 3..5 the
// carburettor slots, 6 tires; a list whose pointer was zero stays empty.
struct LoadedCarRecord {
  uint32_t value = 0;
  uint32_t spec_index = 0;
  uint32_t color = 0;
  uint8_t tune = 0;   // signed: the tune level is tune + 8
  uint8_t fuel = 0;   // tenths of a gallon
  uint8_t flags = 0;  // the looks byte
  std::array<std::vector<LoadedPartRecord>, 7> part_lists;
};

constexpr int kSavRacerEntries = 22;

struct LoadedSave {
  std::string name;  // up to 14 bytes, to the first zero byte
  uint32_t bankroll = 0;
  int32_t car_count = 0;
  bool has_current_car = false;
  LoadedCarRecord current_car;
  std::vector<LoadedCarRecord> other_cars;
  std::vector<LoadedPartRecord> spare_parts;
  int32_t races_completed = 0;
  int32_t road_rep = 0;
  int32_t drag_rep = 0;
  bool king_qualified = false;
  std::array<int32_t, kSavRacerEntries> racer_values{};
  std::array<bool, kSavRacerEntries> racer_known{};
  uint32_t elapsed_ticks = 0;
  int32_t track_variant = 0;
};

// The smallest save: a header of 46 bytes and the trailer of 190.
constexpr size_t kSavMinSize = 236;
constexpr size_t kSavTrailerSize = 190;
// The game's saves are a few kilobytes; a bigger file is not one of them.
constexpr uintmax_t kSavMaxSize = 1 << 20;

// Reads a regular file of at most kSavMaxSize bytes and parses it. Throws SaveLoadError.
LoadedSave ReadSavFile(const std::filesystem::path& file);
// Throws SaveLoadError ("file too small to be a valid save", "car record ran past end of file",
// "part list ran past end of file"). Only the end of the bytes bounds the car and part reads.
LoadedSave ParseSavBytes(const std::vector<uint8_t>& bytes);
// One car record and its lists from pos; pos moves past them.
LoadedCarRecord ReadSavCarRecord(const std::vector<uint8_t>& bytes, size_t& pos);
// One chain of part entries from pos; pos moves past it.
std::vector<LoadedPartRecord> ReadSavPartList(const std::vector<uint8_t>& bytes, size_t& pos);
// Big-endian numbers at offset; the caller makes sure the bytes exist.
uint16_t ReadSavU16(const std::vector<uint8_t>& bytes, size_t offset);
uint32_t ReadSavU32(const std::vector<uint8_t>& bytes, size_t offset);
