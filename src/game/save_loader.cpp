/*
 * Parses the Amiga game's .sav bytes into a LoadedSave. ReadSavFile checks and reads the file,
 * then ParseSavBytes takes the header and calls ReadSavCarRecord for each car. Each car record
 * calls ReadSavPartList for every list it marks as present, and the spare parts and the
 * fixed-offset trailer come last. One cursor, pos, passes by reference through these readers, so
 * each starts where the last stopped and the order of calls follows the file's layout.
 */
#include "game/save_loader.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace {

constexpr size_t kHeaderSize = 46;
constexpr size_t kNameBytes = 14;
constexpr size_t kCarRecordSize = 52;
constexpr size_t kPartEntrySize = 10;

// Reads the 16 bits as two's complement: 0xFFFF gives -1, 0x0005 gives 5.
int32_t SignExtend16(uint16_t v) {
  return static_cast<int16_t>(v);
}

}  // namespace

// Big-endian: bytes 0x01 0x2C at offset give 0x012C, which is 300.
uint16_t ReadSavU16(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

uint32_t ReadSavU32(const std::vector<uint8_t>& bytes, size_t offset) {
  return uint32_t{bytes[offset]} << 24 | uint32_t{bytes[offset + 1]} << 16 |
         uint32_t{bytes[offset + 2]} << 8 | bytes[offset + 3];
}

// The chain always has at least one entry, because the do-while reads an entry before testing its
// next field. Reading stops at the first entry whose next field is zero, and the pointer values
// themselves are never followed.
std::vector<LoadedPartRecord> ReadSavPartList(const std::vector<uint8_t>& bytes, size_t& pos) {
  std::vector<LoadedPartRecord> list;
  uint32_t next = 0;
  do {
    // pos > bytes.size() is tested first so that bytes.size() - pos cannot wrap around.
    if (pos > bytes.size() || bytes.size() - pos < kPartEntrySize) {
      throw SaveLoadError("part list ran past end of file");
    }
    LoadedPartRecord part;
    part.price = ReadSavU16(bytes, pos);
    part.wear = ReadSavU16(bytes, pos + 2);
    part.part_id = bytes[pos + 5];
    next = ReadSavU32(bytes, pos + 6);
    list.push_back(part);
    pos += kPartEntrySize;
  } while (next != 0);
  return list;
}

LoadedCarRecord ReadSavCarRecord(const std::vector<uint8_t>& bytes, size_t& pos) {
  if (pos > bytes.size() || bytes.size() - pos < kCarRecordSize) {
    throw SaveLoadError("car record ran past end of file");
  }
  LoadedCarRecord car;
  car.value = ReadSavU16(bytes, pos);
  car.spec_index = bytes[pos + 3];
  car.color = bytes[pos + 4];
  car.tune = bytes[pos + 43];
  car.fuel = bytes[pos + 45];
  car.flags = bytes[pos + 46];
  std::array<uint32_t, 7> pointers{};
  for (size_t k = 0; k < pointers.size(); ++k) pointers[k] = ReadSavU32(bytes, pos + 6 + 4 * k);
  pos += kCarRecordSize;
  // The pointers are the game's memory addresses; only whether one is set matters.
  for (size_t k = 0; k < pointers.size(); ++k) {
    if (pointers[k] != 0) car.part_lists[k] = ReadSavPartList(bytes, pos);
  }
  return car;
}

LoadedSave ParseSavBytes(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < kSavMinSize) throw SaveLoadError("file too small to be a valid save");
  LoadedSave save;
  // The name ends at the first zero byte or after 14 bytes, whichever comes first; the size check
  // above keeps these reads in range.
  size_t nameLength = 0;
  while (nameLength < kNameBytes && bytes[nameLength] != 0) ++nameLength;
  save.name.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nameLength));
  save.bankroll = ReadSavU32(bytes, 16);
  save.car_count = ReadSavU16(bytes, 34);
  size_t pos = kHeaderSize;
  if (save.car_count > 0) {
    save.has_current_car = true;
    save.current_car = ReadSavCarRecord(bytes, pos);
    for (int32_t i = 1; i < save.car_count; ++i) save.other_cars.push_back(ReadSavCarRecord(bytes, pos));
  }
  // The trailer is the last 190 bytes, and kSavMinSize keeps t at least 46. Spare parts are read
  // only when bytes remain between the cars and the trailer: a 236-byte file with no cars has pos
  // = t = 46 and no spare list.
  const size_t t = bytes.size() - kSavTrailerSize;
  if (pos < t) save.spare_parts = ReadSavPartList(bytes, pos);

  save.races_completed = SignExtend16(ReadSavU16(bytes, t));
  save.road_rep = SignExtend16(ReadSavU16(bytes, t + 2));
  save.drag_rep = SignExtend16(ReadSavU16(bytes, t + 4));
  save.king_qualified = ReadSavU16(bytes, t + 6) != 0;
  // Each racer entry is 8 bytes, starting at t + 8; the last of the 22 ends at t + 183, just
  // before the ticks at t + 184.
  for (size_t k = 0; k < kSavRacerEntries; ++k) {
    save.racer_values[k] = bytes[t + 8 + 8 * k + 1];
    save.racer_known[k] = bytes[t + 8 + 8 * k + 3] == 1;
  }
  save.elapsed_ticks = ReadSavU32(bytes, t + 184);
  save.track_variant = SignExtend16(ReadSavU16(bytes, t + 188));
  return save;
}

LoadedSave ReadSavFile(const std::filesystem::path& file) {
  std::error_code ec;
  const bool regular = std::filesystem::is_regular_file(file, ec);
  const uintmax_t size = regular ? std::filesystem::file_size(file, ec) : 0;
  std::ifstream in(file, std::ios::binary);
  // ec is set if either filesystem call failed; a path that is not a regular file leaves size at 0
  // and is rejected here.
  if (!regular || ec || !in) throw SaveLoadError("could not open save file: " + file.string());
  if (size > kSavMaxSize) throw SaveLoadError("file too large to be a valid save");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseSavBytes(bytes);
}
