/*
 * Reads the looping effect tunes from unpacked DOS executables at fixed offsets past the load
 * image, whose start is the MZ header's paragraph count at byte 8 times 16. Each offset is
 * length-checked before it is read, and both readers return kLoopCount loops, left empty when the
 * checks fail.
 */
#include "audio/chips/pcspk_loops.h"

#include <algorithm>

namespace {

constexpr int kLoopCount = 6;

bool Has(size_t size, size_t offset, size_t length) {
  // Comparing against size - offset, after offset <= size, avoids the wrap that offset + length
  // could cause.
  return offset <= size && length <= size - offset;
}

uint16_t U16(const uint8_t* p, size_t offset) {
  // A little-endian word, as the x86 data stores it.
  return static_cast<uint16_t>(p[offset] | p[offset + 1] << 8);
}

// Notes run up to a note of duration 0 or the end of the data.
std::vector<std::pair<uint16_t, uint16_t>> ReadNotes(const uint8_t* exe, size_t size, size_t offset) {
  std::vector<std::pair<uint16_t, uint16_t>> notes;
  for (size_t at = offset; Has(size, at, 4); at += 4) {
    const uint16_t duration = U16(exe, at);
    if (duration == 0) break;
    notes.emplace_back(duration, U16(exe, at + 2));
  }
  return notes;
}

std::array<uint16_t, 8> ReadTable(const uint8_t* exe, size_t offset) {
  std::array<uint16_t, 8> table{};
  for (size_t i = 0; i < table.size(); ++i) table[i] = U16(exe, offset + 2 * i);
  return table;
}

}  // namespace

namespace pcspk {

uint16_t LoopSong::PitchScale(uint16_t divisor) const {
  const uint32_t s = static_cast<uint32_t>(scale);
  if (second_game) return static_cast<uint16_t>(s * (divisor / 500u));
  // For divisor 1140 and scale 30 the first game gives 34200 / 1000 = 34 and the second 30 x 2 =
  // 60; for divisor 3000 the first product 90000 wraps to 24464, giving 24.
  return static_cast<uint16_t>(static_cast<uint16_t>(divisor * s) / 1000);
}

}  // namespace pcspk

std::vector<pcspk::LoopSong> ReadHm1PcSpeakerLoops(const uint8_t* exe, size_t size) {
  std::vector<pcspk::LoopSong> loops(kLoopCount);
  if (!exe || size < 64) return loops;
  const size_t image = size_t{U16(exe, 8)} * 16;
  // This one check covers every later table read, the last of which ends at image + 278902.
  if (!Has(size, image, 278918)) return loops;
  const size_t note_offsets[] = {0, 44, 124, 160, 192};
  const int tables[] = {1, 1, 1, 0, -1};
  const int scales[] = {30, 20, 14, 10, 0};
  for (int k = 0; k < 5; ++k) {
    pcspk::LoopSong& loop = loops[static_cast<size_t>(k)];
    loop.notes = ReadNotes(exe, size, image + 194868 + note_offsets[k]);
    // Loop 4 gets its notes but no vibrato; loop 5 is never filled.
    if (tables[k] < 0) continue;
    loop.vibrato = true;
    loop.vibrato_table = ReadTable(exe, image + 278870 + 16 * static_cast<size_t>(tables[k]));
    loop.scale = scales[k];
  }
  return loops;
}

std::vector<pcspk::LoopSong> ReadHm2PcSpeakerLoops(const uint8_t* exe, size_t size) {
  std::vector<pcspk::LoopSong> loops(kLoopCount);
  if (!exe || size < 64) return loops;
  const size_t data = (size_t{U16(exe, 8)} + 15880) * 16;
  if (!Has(size, data, 22016) || U16(exe, data + 21832) != 1 || U16(exe, data + 21834) != 36488) {
    return loops;
  }
  struct Entry {
    size_t notes, parameters;
  };
  const Entry entries[kLoopCount] = {{21648, 21632}, {21692, 21636}, {21724, 21640},
                                     {21812, 21644}, {21828, 21620}, {21760, 21644}};
  for (size_t slot = 0; slot < kLoopCount; ++slot) {
    pcspk::LoopSong& loop = loops[slot];
    loop.second_game = true;
    loop.notes = ReadNotes(exe, size, data + entries[slot].notes + 4);
    // The record and table numbers come from the file: a number pointing outside the data leaves
    // the loop without vibrato rather than reading past the end.
    const size_t record = data + 21406 + 10 * size_t{U16(exe, data + entries[slot].parameters)};
    if (!Has(size, record, 8)) continue;
    const size_t table = data + 21358 + 16 * size_t{U16(exe, record + 2)};
    if (!Has(size, table, 16)) continue;
    loop.scale = U16(exe, record + 4);
    // A stored length of 0 is raised to 1.
    loop.vibrato_length = std::max<int>(1, U16(exe, record + 6));
    // A scale of 0 turns vibrato off, though the table is still read.
    loop.vibrato = loop.scale != 0;
    loop.vibrato_table = ReadTable(exe, table);
  }
  return loops;
}
