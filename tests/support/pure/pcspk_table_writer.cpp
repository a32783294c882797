/*
 * Writes PC-speaker music tables into a DosExeBuilder at fixed load-module offsets. Each table is
 * first laid out in a local byte vector of little-endian words, then placed in one piece. The
 * first game gets separate pieces: driver bytes, note table, loop block and vibrato block. The
 * second gets a single block spanning its data segment from the vibrato tables to the end of the
 * song notes. Overrunning any fixed area throws std::logic_error instead of spilling into the next
 * table.
 */
#include "support/pure/pcspk_table_writer.h"

#include <stdexcept>

namespace {

// The low byte goes first. The bound check turns any write past the buffer into a logic_error.
void PutU16At(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  if (at + 2 > out.size()) throw std::logic_error("PC-speaker table past its room");
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Notes from `at`, then a note of duration 0; `room` bytes at most.
void PutNotes(std::vector<uint8_t>& out, size_t at, const PcSpeakerLoopNotes& notes, size_t room) {
  // The terminator takes 4 bytes too, hence size() + 1; a room of 44 bytes holds at most 10 notes
  // plus the ending.
  if ((notes.size() + 1) * 4 > room) throw std::logic_error("too many PC-speaker loop notes");
  for (const auto& [duration, divisor] : notes) {
    PutU16At(out, at, duration);
    PutU16At(out, at + 2, divisor);
    at += 4;
  }
  PutU16At(out, at, 0);
  PutU16At(out, at + 2, 0);
}

// Places `bytes`, which stand for load-module offset `start` onwards.
void PlaceAt(DosExeBuilder& exe, size_t start, const std::vector<uint8_t>& bytes) {
  // The offset is split into a 16-byte paragraph and a remainder; start 4023 gives Place(251, 7).
  exe.Place(static_cast<int>(start / 16), static_cast<int>(start % 16), bytes);
}

constexpr size_t kHm1Driver = 4023;
constexpr size_t kHm1NoteTable = 190128;
constexpr size_t kHm1NoteTableSize = 4736;
constexpr size_t kHm1Loops = 194868;
constexpr size_t kHm1Vibrato = 278870;

constexpr size_t kHm2Segment = 15880 * 16;
constexpr size_t kHm2Tables = 21358;
constexpr size_t kHm2Records = 21406;
constexpr size_t kHm2Order = 21516;
constexpr size_t kHm2Notes = 21912;
constexpr size_t kHm2End = 28232;

}  // namespace

void PlaceHm1PcSpeakerMusic(DosExeBuilder& exe, const std::vector<PcSpeakerSong>& segments,
                            const std::array<PcSpeakerLoopNotes, 5>& loops,
                            const std::array<PcSpeakerVibrato, 2>& tables) {
  PlaceAt(exe, kHm1Driver, {0xFA, 0xB8, 0x36, 0x00, 0xE6, 0x43, 0x2B, 0xC0, 0xE6, 0x40, 0xE6, 0x40});
  // The table's first 4 bytes stay zero and segments start at byte 4. Each segment's zero
  // terminator is never written; it is skipped and keeps the buffer's initial zeros.
  std::vector<uint8_t> table(kHm1NoteTableSize, 0);
  size_t at = 4;
  for (const PcSpeakerSong& segment : segments) {
    for (const HmNote& n : segment) {
      PutU16At(table, at, n.duration);
      PutU16At(table, at + 2, n.pitch);
      at += 4;
    }
    at += 4;  // the ending note of duration 0
  }
  // PutU16At already throws if a note itself overruns; this also catches a final terminator that
  // would not fit.
  if (at > kHm1NoteTableSize) throw std::logic_error("PC-speaker segments past the note table");
  PlaceAt(exe, kHm1NoteTable, table);
  // Loop k owns the bytes from offsets[k] to offsets[k+1], and the last runs to the end of the
  // 256-byte block. So loop 0 has 44 bytes (10 notes) and loop 4 has 64 (15 notes).
  const size_t offsets[5] = {0, 44, 124, 160, 192};
  std::vector<uint8_t> loopBlock(256, 0);
  for (size_t k = 0; k < 5; ++k) {
    const size_t room = k < 4 ? offsets[k + 1] - offsets[k] : loopBlock.size() - offsets[k];
    PutNotes(loopBlock, offsets[k], loops[k], room);
  }
  PlaceAt(exe, kHm1Loops, loopBlock);
  // The two eight-word tables fill bytes 0 to 31, table t at 16 * t; the last 16 of the 48 placed
  // bytes stay zero.
  std::vector<uint8_t> vibrato(48, 0);
  for (size_t t = 0; t < 2; ++t) {
    for (size_t i = 0; i < 8; ++i) PutU16At(vibrato, 16 * t + 2 * i, tables[t][i]);
  }
  PlaceAt(exe, kHm1Vibrato, vibrato);
}

void PlaceHm2PcSpeakerMusic(DosExeBuilder& exe, const std::vector<PcSpeakerSong>& segments,
                            const std::vector<int16_t>& order, const std::array<PcSpeakerLoopNotes, 6>& loops,
                            const std::array<Hm2LoopParameters, 5>& parameters,
                            const std::array<PcSpeakerVibrato, 3>& tables) {
  // One block from the vibrato tables to the end of the song notes.
  std::vector<uint8_t> block(kHm2End - kHm2Tables, 0);
  // put takes data-segment offsets and subtracts kHm2Tables. For example, kHm2Records lands at
  // block byte 21406 - 21358 = 48, just after the three 16-byte vibrato tables.
  auto put = [&block](size_t offset, uint16_t v) { PutU16At(block, offset - kHm2Tables, v); };
  for (size_t t = 0; t < 3; ++t) {
    for (size_t i = 0; i < 8; ++i) put(kHm2Tables + 16 * t + 2 * i, tables[t][i]);
  }
  // Records are 10 bytes apart; only the words at +2, +4 and +6 are written, and the rest stay
  // zero.
  for (size_t p = 0; p < 5; ++p) {
    put(kHm2Records + 10 * p + 2, parameters[p].table);
    put(kHm2Records + 10 * p + 4, parameters[p].scale);
    put(kHm2Records + 10 * p + 6, parameters[p].length);
  }
  // The order and its 0xFFFF terminator must end by 21620, the place of loop 4's parameter word:
  // 104 bytes, so at most 51 entries.
  if (2 * (order.size() + 1) > 21620 - kHm2Order) throw std::logic_error("PC-speaker play order too long");
  for (size_t i = 0; i < order.size(); ++i) put(kHm2Order + 2 * i, static_cast<uint16_t>(order[i]));
  put(kHm2Order + 2 * order.size(), 0xFFFF);
  // The parameter words of loops 0..4 name records 0..4 (loop 5 reads loop 3's word).
  const size_t parameterAt[5] = {21632, 21636, 21640, 21644, 21620};
  for (size_t slot = 0; slot < 5; ++slot) put(parameterAt[slot], static_cast<uint16_t>(slot));
  // Each loop's notes start 4 bytes after its place; loop 4's place holds the signature.
  const size_t notesAt[6] = {21648, 21692, 21724, 21812, 21832, 21760};
  // Each room ends where the next loop's place begins in memory, not in array order. Loop 5's
  // notes at 21760 sit between loops 2 and 3, so loop 2 stops at 21760 and loop 5 at 21812. Loop 0
  // gets 21692 - 21652 = 40 bytes, which is 9 notes and its ending.
  const size_t roomTo[6] = {21692, 21724, 21760, 21832, 21912, 21812};
  for (size_t slot = 0; slot < 6; ++slot) {
    const size_t start = notesAt[slot] + 4;
    PutNotes(block, start - kHm2Tables, loops[slot], roomTo[slot] - start);
  }
  // The signature words at loop 4's place; the caller's loop 4 notes start 4 bytes later, at
  // 21836.
  put(21832, 1);
  put(21834, 36488);
  // Songs fill from kHm2Notes. The at + 8 test keeps at least 4 zero bytes after the last note
  // inside the block, since no terminator is written.
  size_t at = kHm2Notes;
  for (size_t s = 0; s < segments.size(); ++s) {
    if (s > 0) {
      put(at, 0);
      put(at + 2, 1);  // a new segment
      at += 4;
    }
    for (const HmNote& n : segments[s]) {
      if (at + 8 > kHm2End) throw std::logic_error("PC-speaker songs past the data segment");
      put(at, n.duration);
      put(at + 2, n.pitch);
      at += 4;
    }
  }
  // Block byte 0 lands at data-segment offset kHm2Tables.
  PlaceAt(exe, kHm2Segment + kHm2Tables, block);
}

namespace {

// A rising or falling run of `count` notes of `ticks` each from divisor `from`, `step` apart.
PcSpeakerSong Run(uint16_t from, int step, int count, uint16_t ticks) {
  // Divisors advance by step per note and wrap as uint16_t; Run(1200, 100, 6, 3) gives 1200 to
  // 1700, 3 ticks each.
  PcSpeakerSong song;
  for (int i = 0; i < count; ++i) song.push_back({ticks, static_cast<uint16_t>(from + step * i)});
  return song;
}

}  // namespace

void PlaceSyntheticPcSpeakerMusic(DosExeBuilder& exe, int game) {
  if (game == 0) {
    std::vector<PcSpeakerSong> segments;
    segments.push_back({{5, 1140}, {5, 1355}, {5, 1521}, {10, 0}});
    segments.push_back({{3, 2280}, {3, 0}, {3, 2280}, {6, 1140}});
    // Direction alternates with k and the count is 4 to 6. For example, k = 2 starts at 1300 and
    // falls by 120 over 6 notes.
    for (int k = 2; k < 18; ++k) {
      segments.push_back(Run(static_cast<uint16_t>(1000 + 150 * k), k % 2 ? 120 : -120, 4 + k % 3, 4));
    }
    const std::array<PcSpeakerLoopNotes, 5> loops = {
        PcSpeakerLoopNotes{{6, 3000}, {6, 3400}}, PcSpeakerLoopNotes{{2, 4000}, {2, 5000}, {2, 6000}},
        PcSpeakerLoopNotes{{3, 2000}, {1, 0}, {3, 2500}}, PcSpeakerLoopNotes{{8, 1500}},
        PcSpeakerLoopNotes{{2, 7000}, {2, 0}}};
    PlaceHm1PcSpeakerMusic(exe, segments, loops,
                           {PcSpeakerVibrato{0, 1, 2, 1, 0, 65535, 65534, 65535},
                            PcSpeakerVibrato{0, 2, 4, 2, 0, 65534, 65532, 65534}});
    return;
  }
  // Two songs: a segment with the notes of the first starts a song, so the intro opens the first song
  // with one phrase after it and the second with two.
  const PcSpeakerSong intro = {{4, 2280}, {4, 1810}, {4, 1521}};
  const std::vector<PcSpeakerSong> segments = {intro, Run(1200, 100, 6, 3), intro, Run(2400, -150, 8, 2),
                                               Run(3000, 200, 5, 5)};
  const std::array<PcSpeakerLoopNotes, 6> loops = {
      PcSpeakerLoopNotes{{6, 3000}, {6, 3300}}, PcSpeakerLoopNotes{{3, 4500}, {3, 5500}},
      PcSpeakerLoopNotes{{2, 2000}, {2, 2600}}, PcSpeakerLoopNotes{{5, 1700}, {5, 1900}},
      PcSpeakerLoopNotes{{2, 30000}},           PcSpeakerLoopNotes{{4, 6000}, {4, 0}}};
  const std::array<Hm2LoopParameters, 5> parameters = {Hm2LoopParameters{1, 3, 8}, Hm2LoopParameters{0, 0, 8},
                                                       Hm2LoopParameters{2, 2, 4}, Hm2LoopParameters{1, 1, 8},
                                                       Hm2LoopParameters{0, 0, 8}};
  // Play order entries 1, 2, 1, 2, 3 are written, then 0xFFFF.
  PlaceHm2PcSpeakerMusic(
      exe, segments, {1, 2, 1, 2, 3}, loops, parameters,
      {PcSpeakerVibrato{0, 1, 2, 3, 2, 1, 0, 65535}, PcSpeakerVibrato{0, 2, 4, 2, 0, 65534, 65532, 65534},
       PcSpeakerVibrato{1, 1, 0, 65535, 65535, 0, 1, 1}});
}
